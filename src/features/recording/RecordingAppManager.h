#pragma once

// The recorder instance's relay of recording notices: the server's start and
// stop reach the page that hosts the recorder as host commands, and the page's
// session events become the recorder's server calls. One callback object at
// most, made on first use; only a recorder instance with a host page has one,
// and it registers its two page callbacks with the host bridge.

#include <QObject>
#include <QString>

namespace recording {

class RecordingAppManager : public QObject
{
    Q_OBJECT
public:
    // Host commands of the recorder instance; any other client passes nothing on.
    static void onRecordingStart(bool flag);
    static void onRecordingStop();
    static void onRecordingAppInit();

    // The one callback object, made at the first call.
    static RecordingAppManager *getInstance();
    // The callback object of a recorder instance that has a host page; none for any other client.
    static RecordingAppManager *forRecorderWithHost();
    // Forgets the callback object (tests; a new meeting process makes its own).
    static void reset();

    // The page's callbacks: a session event by name ("connected", "started",
    // "stopped", "error", in any letter case), and an update, which is only logged.
    void onDVRSessionEvent(const QString &name);
    void onDVRSessionUpdate(const QString &text);

private:
    RecordingAppManager();
};

} // namespace recording
