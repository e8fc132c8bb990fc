/*
 * Joins the transport to the message layer. The peer's bytes enter receive(), pass through the
 * handshake and then the chunk reader, which hands each whole message to handle(). Outgoing
 * messages go through send() and write() into m_out, and flush() emits that buffer. A client needs
 * start() first, since that produces its opening bytes. A failure sets m_failed for good, after
 * which receive() and send() return at once. A slot may delete the endpoint during an emit, so
 * receive() and handle() watch it through a QPointer.
 */
#include "platform/rtmp/Endpoint.h"

#include "platform/rtmp/Logging.h"
#include "platform/rtmp/Protocol.h"

#include <QPointer>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace rtmp {

Endpoint::Endpoint(Role role, QObject *parent, ChunkReader::Limits limits)
    : QObject(parent), m_handshake(role), m_reader(limits)
{}

void Endpoint::start()
{
    const QByteArray hello = m_handshake.start();
    if (!hello.isEmpty())
        Q_EMIT outgoing(hello);
}

void Endpoint::fail(const QString &reason)
{
    if (m_failed)
        return;
    // Set before the signal, so a slot of failed() that calls send() or receive() already finds
    // the endpoint closed.
    m_failed = true;
    qCWarning(lcRtmp) << "protocol error:" << reason;
    Q_EMIT failed(reason);
}

void Endpoint::flush()
{
    // The buffer is emptied before the emit, so a slot that sends again starts a new one and the
    // same bytes do not go out twice.
    if (!m_out.isEmpty())
        Q_EMIT outgoing(std::exchange(m_out, {}));
}

void Endpoint::receive(QByteArrayView bytes)
{
    if (m_failed)
        return;
    QPointer<Endpoint> alive(this);
    if (!m_handshake.isDone()) {
        QByteArray reply;
        const qsizetype used = m_handshake.feed(bytes, reply);
        if (!reply.isEmpty())
            Q_EMIT outgoing(reply);
        if (!alive)
            return;
        if (m_handshake.state() == Handshake::State::Failed) {
            fail(QString::fromLatin1(m_handshake.error()));
            return;
        }
        bytes = bytes.sliced(used);
        if (!m_handshake.isDone())
            return;
        // Held messages are written before ready(), so they precede whatever its slots send.
        for (const Message &waiting : std::exchange(m_waiting, {}))
            write(waiting);
        flush();
        Q_EMIT ready();
        if (!alive || m_failed)
            return;
    }
    if (bytes.isEmpty())
        return;
    // Bytes used by the handshake are already cut off here and do not count towards the
    // acknowledgement window.
    countReceived(bytes.size());
    const bool ok = m_reader.feed(bytes, [&](Message &&message) { return alive && handle(std::move(message)); });
    if (!alive)
        return;
    // handle() can stop the reading too and reports its own errors, so failed() singles out those
    // of the chunk layer.
    if (!ok && m_reader.failed())
        fail(QString::fromLatin1(m_reader.error()));
    flush();
}

void Endpoint::countReceived(qsizetype n)
{
    m_received += quint32(n);
    // Unsigned subtraction survives the counter's wrap: with 4294967000 last acknowledged and 200
    // now, the difference is 496.
    if (m_window > 0 && quint32(m_received - m_lastAcknowledged) >= m_window) {
        m_lastAcknowledged = m_received;
        Message ack{MessageType::Acknowledgement, 0, 0, 0, {}};
        ack.payload.resize(4);
        qToBigEndian<quint32>(m_received, ack.payload.data());
        m_writer.write(ack, m_out);
    }
}

bool Endpoint::handle(Message &&message)
{
    const QByteArray &body = message.payload;
    switch (message.type) {
    case MessageType::SetChunkSize:
        // The top bit is masked off, so 0x80001000 is taken as 4096. A short body or a size the
        // reader refuses ends the session.
        if (body.size() < 4 || !m_reader.setChunkSize(qFromBigEndian<quint32>(body.constData()) & 0x7FFFFFFF)) {
            fail(u"bad chunk size"_s);
            return false;
        }
        break;
    case MessageType::Abort:
        if (body.size() >= 4)
            m_reader.abort(qFromBigEndian<quint32>(body.constData()));
        break;
    case MessageType::WindowAckSize:
        if (body.size() >= 4)
            m_window = qFromBigEndian<quint32>(body.constData());
        break;
    case MessageType::UserControl: {
        const auto event = UserControl::decode(body);
        if (event && event->event == UserControl::PingRequest) {
            Message pong = UserControl::encode({UserControl::PingResponse, event->value, std::nullopt});
            m_writer.write(pong, m_out);
        }
        break;
    }
    default:
        break;
    }
    // Replies to housekeeping go out before the layer above reacts.
    flush();
    QPointer<Endpoint> alive(this);
    Q_EMIT messageReceived(message);
    // False tells the reader to stop, because a slot deleted the endpoint or made it fail.
    return alive && !m_failed;
}

void Endpoint::send(const Message &message)
{
    if (m_failed)
        return;
    if (!m_handshake.isDone()) {
        m_waiting.push_back(message);
        return;
    }
    write(message);
    flush();
}

void Endpoint::write(const Message &message)
{
    m_writer.write(message, m_out);
    // Our own size change applies to the messages after it.
    if (message.type == MessageType::SetChunkSize && message.payload.size() >= 4)
        m_writer.setChunkSize(qFromBigEndian<quint32>(message.payload.constData()));
}

// Going through send() means the writer changes size in write(), after the announcement itself has
// gone out at the old size, even if it had to wait for the handshake. A size of 0 becomes 1.
void Endpoint::setChunkSize(quint32 size)
{
    size = std::clamp<quint32>(size, 1, ChunkReader::kMaxChunkSize);
    Message m{MessageType::SetChunkSize, 0, 0, 0, QByteArray(4, Qt::Uninitialized)};
    qToBigEndian<quint32>(size, m.payload.data());
    send(m);
}

void Endpoint::setWindowAckSize(quint32 size)
{
    Message m{MessageType::WindowAckSize, 0, 0, 0, QByteArray(4, Qt::Uninitialized)};
    qToBigEndian<quint32>(size, m.payload.data());
    send(m);
}

void Endpoint::setPeerBandwidth(quint32 size, quint8 limitType)
{
    Message m{MessageType::SetPeerBandwidth, 0, 0, 0, QByteArray(5, Qt::Uninitialized)};
    qToBigEndian<quint32>(size, m.payload.data());
    m.payload[4] = char(limitType);
    send(m);
}

void Endpoint::sendUserControl(quint16 event, quint32 value, std::optional<quint32> extra)
{
    send(UserControl::encode({event, value, extra}));
}

} // namespace rtmp
