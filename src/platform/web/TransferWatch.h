#pragma once

// Watches one transfer for HttpClient: gathers the reply within its size cap,
// stops it after a quiet spell, and hands the outcome to the caller's handlers
// while their context object lives. It is a child of the reply, so it goes
// when the reply goes.

#include "platform/device/Scheduler.h"
#include "platform/web/HttpClient.h"

#include <QPointer>
#include <QStringList>

namespace web {

class TransferWatch : public QObject
{
public:
    // `reply` may be null for a transfer that fails before it starts (see
    // failSoon). `onProgress` hears of the bytes sent, or with
    // `reportsReceived` of the bytes received.
    TransferWatch(QNetworkReply *reply, QObject *context, device::Scheduler &scheduler, HttpClient::Limits limits,
                  HttpProgressHandler onProgress, HttpDoneHandler onDone, bool reportsReceived = false);

    // Reports `error` on the next turn of the event loop; for a watch without a reply.
    void failSoon(const QString &error);
    // Stops the transfer; no handler runs after this.
    void cancel();
    bool isRunning() const { return !m_done; }

private:
    void watchIdle(qint64 ms);
    void noteActivity() { m_lastActivity = m_scheduler.now(); }
    void stop(const QString &why);
    void checkLength();
    void readBody();
    void finish();
    void deliver(const HttpReply &reply);

    QPointer<QNetworkReply> m_reply;
    QPointer<QObject> m_context;
    device::Scheduler &m_scheduler;
    HttpClient::Limits m_limits;
    HttpProgressHandler m_onProgress;
    HttpDoneHandler m_onDone;

    QByteArray m_body;
    QString m_failure; // why the transfer was stopped here: too large, too quiet
    QStringList m_tlsErrors;
    qint64 m_lastActivity = 0;
    bool m_done = false;
};

} // namespace web
