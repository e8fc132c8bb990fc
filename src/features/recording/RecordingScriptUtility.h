#pragma once

// Fetches a recorded meeting's command script from the script server: the
// customised script first, the script as recorded when that cannot be had or
// is no command script, and reads it. It asks for two documents at most and
// then holds the list. When neither can be had it tells the participant, so
// that playback never waits on an empty screen.

#include "features/recording/RecordingCommand.h"

#include <QObject>
#include <QUrl>

namespace web {
class HttpClient;
}

namespace recording {

class RecordingScriptUtility : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxScriptBytes = 64 << 20;
    static constexpr QStringView FAILURE_TITLE = u"Cannot play the recording";

    // Starts loading at once, with `http`, which must outlive the loader.
    RecordingScriptUtility(const QString &host, const QString &eventKey, double sessionId, web::HttpClient &http,
                           QObject *parent = nullptr);

    const RecordingScript &recordingScriptArray() const { return m_script; }

Q_SIGNALS:
    // "onRecordingScriptLoad": a script has been read into the list.
    void onRecordingScriptLoad(bool loaded);
    // Neither script could be had; the message box has said so.
    void failed(const QString &reason);

private:
    void request(int which);
    void fail(const QString &reason);

    web::HttpClient &m_http;
    QUrl m_addresses[2];
    RecordingScript m_script;
};

} // namespace recording
