#pragma once

// One presentation on its way to the service's upload handler. It belongs to
// the meeting's model, not to the library dialog that started it, so that a
// dialog closed meanwhile (by Cancel, or by a change of the shown content)
// neither stops the transfer nor loses its outcome: the list is refreshed
// after a completed transfer and a failed one is told, either way, and a
// library opened meanwhile shows the transfer that is still running.

#include "platform/web/HttpClient.h"

#include <QObject>
#include <QPointer>

namespace slides {

class DocumentUpload : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRefreshDelayMs = 2000;

    // Starts sending the file at `path` to `url`; the meeting's model owns the transfer.
    static DocumentUpload *start(device::Scheduler &scheduler, const QUrl &url, const QString &path);
    // The transfer that has not ended yet, or null: there is one at a time.
    static DocumentUpload *running();

    QString fileName() const { return m_fileName; }
    // Whether a progress report has come, and the latest one.
    bool isSending() const { return m_total > 0; }
    qint64 sent() const { return m_sent; }
    qint64 total() const { return m_total; }

Q_SIGNALS:
    void progressed(qint64 sent, qint64 total);
    // The transfer has ended, completed or failed; the upload goes right after.
    void finished();

private:
    DocumentUpload(device::Scheduler &scheduler, QString fileName, QObject *parent);
    void completed();
    void failed(const QString &error);
    void end();

    device::Scheduler &m_scheduler;
    web::HttpClient m_http;
    web::Transfer m_transfer;
    QString m_fileName;
    qint64 m_sent = 0;
    qint64 m_total = 0;

    static QPointer<DocumentUpload> s_running;
};

} // namespace slides
