#pragma once

// The RTMP tunnel over HTTP: each session is a byte channel whose client
// speaks in POST bodies and hears in the replies, since a server can only
// answer. Sessions that stop polling expire.

#include "ByteChannel.h"

#include "platform/device/Scheduler.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

namespace service {

class Misbehaviour;
class TunnelChannel;

class TunnelGateway : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };

    static constexpr int kDefaultExpiryMs = 30'000;
    static constexpr int kMaxSessions = 256;

    TunnelGateway(device::Scheduler &scheduler, Misbehaviour &misbehaviour, QObject *parent = nullptr,
                  int expiryMs = kDefaultExpiryMs);
    ~TunnelGateway() override;

    Reply open();
    Reply send(const QString &id, const QByteArray &bytes);
    Reply idle(const QString &id);
    Reply close(const QString &id);

    int sessionCount() const { return int(m_sessions.size()); }

Q_SIGNALS:
    // A new session's channel; it belongs to the gateway and goes after closed().
    void channelOpened(service::ByteChannel *channel);

private:
    Reply poll(const QString &id, const QByteArray *bytes);
    void expire();
    void forget(const QString &id);

    device::Scheduler &m_scheduler;
    Misbehaviour &m_misbehaviour;
    int m_expiryMs;
    QHash<QString, TunnelChannel *> m_sessions;
};

// The server's end of one tunnel session.
class TunnelChannel final : public ByteChannel
{
    Q_OBJECT
public:
    TunnelChannel(QString id, qint64 now, QObject *parent);

    void write(const QByteArray &bytes) override;
    void close() override;
    void setReading(bool reading) override;
    QString peerName() const override;

    // More than this waiting in either direction ends the session.
    static constexpr qsizetype kMaxBufferedBytes = 16 << 20;

    // The client's bytes of one request.
    void deliver(const QByteArray &bytes);
    // What waits for the client; empties the queue.
    QByteArray takePending() { return std::exchange(m_pending, {}); }
    bool isClosed() const { return m_closed; }
    qint64 lastPoll() const { return m_lastPoll; }
    void polled(qint64 now) { m_lastPoll = now; }

private:
    QString m_id;
    QByteArray m_pending; // for the client
    QByteArray m_unread;  // from the client, held while reading is stopped
    qint64 m_lastPoll;
    bool m_reading = true;
    bool m_closed = false;
};

} // namespace service
