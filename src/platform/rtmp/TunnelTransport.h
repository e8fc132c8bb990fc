#pragma once

// RTMP through the HTTP tunnel: the ordinary byte stream carried in POST
// requests on one kept-alive connection, one request at a time. The server
// only speaks in replies, so the tunnel keeps polling, as often as the
// interval byte of each reply suggests.

#include "platform/rtmp/Transport.h"

#include "platform/device/Scheduler.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <memory>

namespace rtmp {

class TunnelTransport final : public Transport
{
    Q_OBJECT
public:
    explicit TunnelTransport(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~TunnelTransport() override;

    void open(const QString &host, quint16 port) override;
    void write(const QByteArray &bytes) override;
    void abort() override;
    qint64 pendingBytes() const override { return m_outgoing.size(); }

    // Replies larger than this end the tunnel as broken.
    static constexpr qsizetype kMaxReply = 16 << 20;
    // A request unanswered this long ends the tunnel: the server only speaks
    // in replies, so one that stops answering has gone for good.
    static constexpr int kReplyTimeoutMs = 30000;

private:
    enum class Phase { Idle, Opening, Running, Closing, Done };

    void request(const QByteArray &path, const QByteArray &body);
    void readReply();
    void handleReply(int status, const QByteArray &body);
    void pump();
    void fail(const QString &error);

    device::Scheduler &m_scheduler;
    std::unique_ptr<QTcpSocket> m_socket;
    QString m_host;
    Phase m_phase = Phase::Idle;
    QByteArray m_session;
    quint64 m_sequence = 0;
    QByteArray m_outgoing;  // RTMP bytes waiting for the next request
    QByteArray m_reply;     // the reply being read
    bool m_waiting = false; // a request is out
    device::Scheduler::TimerId m_poll = 0;
    device::Scheduler::TimerId m_replyTimer = 0;
    int m_emptyReplies = 0;
};

} // namespace rtmp
