/*
 * Carries a byte stream in both directions over HTTP requests and their replies. open() makes a
 * channel under a random id and announces it; send() and idle() meet in poll(), which notes the
 * time, hands the request's bytes to the channel's listener and returns what write() has queued.
 * Whether the client, the expiry timer or a full buffer ends a session, it goes through the
 * channel's close(), whose signal takes it out of the table.
 */
#include "TunnelGateway.h"

#include "Misbehaviour.h"
#include "ServiceLog.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace service {
namespace {

// The client's next poll may come this soon, in the protocol's unit (a hint only).
constexpr char kPollInterval = 1;
constexpr qsizetype kMaxRequestBytes = 1 << 20;

QString newSessionId()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString id;
    // Padding each word to eight digits keeps the id at 32 hex digits: 0x1f becomes "0000001f".
    for (quint32 w : words)
        id += QString::number(w, 16).rightJustified(8, u'0');
    return id;
}

} // namespace

TunnelGateway::TunnelGateway(device::Scheduler &scheduler, Misbehaviour &misbehaviour, QObject *parent, int expiryMs)
    : QObject(parent), m_scheduler(scheduler), m_misbehaviour(misbehaviour), m_expiryMs(expiryMs)
{
    // With the default of 30 s the check runs each 7.5 s, so a silent session can last up to about
    // 37.5 s.
    m_scheduler.every(this, std::max(m_expiryMs / 4, 50), [this] { expire(); });
}

TunnelGateway::~TunnelGateway() = default;

TunnelGateway::Reply TunnelGateway::open()
{
    switch (m_misbehaviour.mode()) {
    case Misbehaviour::Mode::Refuse:
        return {503, {}};
    case Misbehaviour::Mode::Rubbish:
        return {200, Misbehaviour::rubbish()}; // no session id a client could read
    // Stalling does not apply to opening a session, which goes on as in normal mode.
    case Misbehaviour::Mode::Stall:
    case Misbehaviour::Mode::Normal:
        break;
    }
    if (m_sessions.size() >= kMaxSessions)
        return {503, {}};
    const QString id = newSessionId();
    auto *channel = new TunnelChannel(id, m_scheduler.now(), this);
    m_sessions.insert(id, channel);
    // Connected before the channel is announced, so that a listener that closes it at once still
    // gets it removed.
    connect(channel, &ByteChannel::closed, this, [this, id] { forget(id); });
    qCInfo(lcServiceRtmp) << "tunnel session" << id << "opened";
    Q_EMIT channelOpened(channel);
    return {200, id.toLatin1() + '\n'};
}

TunnelGateway::Reply TunnelGateway::send(const QString &id, const QByteArray &bytes) { return poll(id, &bytes); }

TunnelGateway::Reply TunnelGateway::idle(const QString &id) { return poll(id, nullptr); }

// Bytes still queued for the client are dropped, and the reply is a single zero byte. The channel
// leaves the table during close() but is deleted later.
TunnelGateway::Reply TunnelGateway::close(const QString &id)
{
    TunnelChannel *channel = m_sessions.value(id);
    if (!channel)
        return {404, {}};
    qCInfo(lcServiceRtmp) << "tunnel session" << id << "closed by the client";
    channel->close();
    return {200, QByteArray(1, '\0')};
}

TunnelGateway::Reply TunnelGateway::poll(const QString &id, const QByteArray *bytes)
{
    TunnelChannel *channel = m_sessions.value(id);
    if (!channel || channel->isClosed())
        return {404, {}};
    // Refused before the poll is noted, so an oversized request does not extend the session's
    // life.
    if (bytes && bytes->size() > kMaxRequestBytes)
        return {413, {}};
    // The order matters: what a listener writes while it handles the delivered bytes goes out in
    // this same reply. Delivery may also close the channel, and the pointer stays valid because
    // forget() only schedules the deletion.
    channel->polled(m_scheduler.now());
    if (bytes)
        channel->deliver(*bytes);
    // The interval is a char, so it is put in front as one byte; with nothing queued the body is
    // that byte alone.
    return {200, kPollInterval + channel->takePending()};
}

void TunnelGateway::expire()
{
    const qint64 now = m_scheduler.now();
    // A copy, because close() removes the channel from m_sessions while the loop runs.
    const QList<TunnelChannel *> channels = m_sessions.values();
    for (TunnelChannel *channel : channels) {
        if (now - channel->lastPoll() >= m_expiryMs) {
            qCInfo(lcServiceRtmp) << channel->peerName() << "expired";
            channel->close();
        }
    }
}

void TunnelGateway::forget(const QString &id)
{
    // This runs inside the channel's own closed() signal, so deleting it here would destroy an
    // object whose methods are still on the stack.
    if (TunnelChannel *channel = m_sessions.take(id))
        channel->deleteLater();
}

TunnelChannel::TunnelChannel(QString id, qint64 now, QObject *parent)
    : ByteChannel(parent), m_id(std::move(id)), m_lastPoll(now)
{}

QString TunnelChannel::peerName() const { return u"tunnel "_s + m_id; }

void TunnelChannel::write(const QByteArray &bytes)
{
    if (m_closed)
        return;
    m_pending += bytes;
    if (m_pending.size() > kMaxBufferedBytes) {
        qCWarning(lcServiceRtmp) << peerName() << "is not collecting its bytes; closing it";
        close();
    }
}

void TunnelChannel::close()
{
    // The flag is set before the signal goes out, so closed() is emitted once even when a listener
    // calls close() again.
    if (std::exchange(m_closed, true))
        return;
    Q_EMIT closed();
}

// Bytes held back come out as one block, in the order they arrived, and the store is emptied
// before the listener sees them.
void TunnelChannel::setReading(bool reading)
{
    m_reading = reading;
    if (reading && !m_unread.isEmpty())
        Q_EMIT received(std::exchange(m_unread, {}));
}

void TunnelChannel::deliver(const QByteArray &bytes)
{
    // The protocol wants a byte in every body; a lone zero of idle or open carries nothing.
    if (bytes.isEmpty() || m_closed)
        return;
    if (!m_reading) {
        m_unread += bytes;
        if (m_unread.size() > kMaxBufferedBytes)
            close();
        return;
    }
    Q_EMIT received(bytes);
}

} // namespace service
