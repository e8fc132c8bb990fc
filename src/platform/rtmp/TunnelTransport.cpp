/*
 * Carries a two-way byte stream over HTTP POST requests, with a new request normally sent only
 * after the last reply is complete. After the TCP connection, an open request fetches a session
 * id; from then on each reply leads to a send request if bytes are queued, or an idle one, at once
 * or after a delay. Writes collect in a buffer that the next send request takes whole. Errors and
 * timeouts end in one function that reports the close a single time.
 */
#include "platform/rtmp/TunnelTransport.h"

#include "platform/rtmp/Logging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace rtmp {

namespace {

// Bounds of the wait between idle polls, in milliseconds.
constexpr int kMinPollMs = 10;
constexpr int kMaxPollMs = 500;

} // namespace

TunnelTransport::TunnelTransport(device::Scheduler &scheduler, QObject *parent)
    : Transport(parent), m_scheduler(scheduler), m_socket(std::make_unique<QTcpSocket>())
{
    // Keeps the socket from picking up a proxy set for the whole application.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket.get(), &QAbstractSocket::connected, this, [this] {
        m_phase = Phase::Opening;
        request("/open/1", QByteArray(1, '\0'));
    });
    connect(m_socket.get(), &QIODevice::readyRead, this, &TunnelTransport::readReply);
    connect(m_socket.get(), &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        fail(m_socket->errorString());
    });
}

TunnelTransport::~TunnelTransport()
{
    m_socket->disconnect(this);
    m_socket->abort();
}

void TunnelTransport::open(const QString &host, quint16 port)
{
    m_host = host + u':' + QString::number(port);
    m_socket->connectToHost(host, port);
}

void TunnelTransport::write(const QByteArray &bytes)
{
    if (m_phase == Phase::Done || m_phase == Phase::Closing)
        return;
    // Before the session runs, or while a reply is due, bytes only pile up here and leave with a
    // later request.
    m_outgoing += bytes;
    if (m_phase == Phase::Running && !m_waiting) {
        // The request sent now takes the place of the scheduled poll.
        device::cancelTimer(m_scheduler, m_poll);
        pump();
    }
}

void TunnelTransport::abort()
{
    device::cancelTimer(m_scheduler, m_poll);
    // Only a running session has an id to close. The request goes out even if another is still
    // unanswered.
    if (m_phase == Phase::Running && m_socket->state() == QAbstractSocket::ConnectedState) {
        // A courtesy close; the reply is not awaited.
        m_phase = Phase::Closing;
        request("/close/" + m_session + '/' + QByteArray::number(m_sequence++), QByteArray(1, '\0'));
        m_socket->flush();
    }
    m_phase = Phase::Done;
    device::cancelTimer(m_scheduler, m_replyTimer);
    // From here no socket signal reaches this object, so closed() is not emitted.
    // disconnectFromHost() still lets bytes already written go out first, which the socket's
    // abort() would not.
    m_socket->disconnect(this);
    m_socket->disconnectFromHost();
}

void TunnelTransport::request(const QByteArray &path, const QByteArray &body)
{
    // Set before anything is written; it holds back pump() until the whole reply is in. Each
    // request starts the reply timeout anew.
    m_waiting = true;
    device::cancelTimer(m_scheduler, m_replyTimer);
    m_replyTimer = m_scheduler.after(this, kReplyTimeoutMs, [this] {
        m_replyTimer = 0;
        fail(u"HTTP tunnel: the server stopped answering"_s);
    });
    QByteArray head = "POST " + path + " HTTP/1.1\r\nHost: " + m_host.toUtf8() +
        "\r\nContent-Type: application/x-fcs\r\nConnection: Keep-Alive\r\nUser-Agent: Velmora\r\nContent-Length: " +
        QByteArray::number(body.size()) + "\r\n\r\n";
    m_socket->write(head + body);
}

void TunnelTransport::readReply()
{
    // A reply can arrive in pieces, so they are gathered until the header and the body are
    // complete. Bytes left over stay for the next round.
    m_reply += m_socket->readAll();
    while (m_waiting) {
        const qsizetype headerEnd = m_reply.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            if (m_reply.size() > 64 * 1024)
                fail(u"HTTP tunnel reply header too long"_s);
            return;
        }
        const QList<QByteArray> lines = m_reply.left(headerEnd).split('\n');
        const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
        bool statusOk = false;
        // For "HTTP/1.1 200 OK" the second word gives 200; a missing or non-numeric word clears
        // statusOk.
        const int status = statusLine.value(1).toInt(&statusOk);
        if (!lines.value(0).startsWith("HTTP/1.") || !statusOk) {
            fail(u"HTTP tunnel: not an HTTP reply"_s);
            return;
        }
        // Stays -1 if no such header is found. The length is the only way to find the end of a
        // body here, so a reply without one ends the tunnel.
        qint64 length = -1;
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0) {
                bool ok = false;
                length = line.mid(colon + 1).trimmed().toLongLong(&ok);
                if (!ok || length < 0 || length > kMaxReply) {
                    fail(u"HTTP tunnel: bad content length"_s);
                    return;
                }
            }
        }
        if (length < 0) {
            fail(u"HTTP tunnel: reply without a content length"_s);
            return;
        }
        // With the header's end at 40 and a length of 5, 49 bytes are needed: 40, the 4 of the
        // blank line, and 5.
        if (m_reply.size() < headerEnd + 4 + length)
            return;
        QByteArray body = m_reply.mid(headerEnd + 4, length);
        m_reply.remove(0, headerEnd + 4 + length);
        // Cleared before the reply is handled, so that the handler can send the next request. If
        // it does, the loop goes on to look for that reply.
        m_waiting = false;
        device::cancelTimer(m_scheduler, m_replyTimer);
        QPointer<TunnelTransport> alive(this);
        handleReply(status, body);
        if (!alive)
            return;
    }
}

void TunnelTransport::handleReply(int status, const QByteArray &body)
{
    if (status != 200) {
        fail(u"HTTP tunnel: the server answered %1"_s.arg(status));
        return;
    }
    if (m_phase == Phase::Opening) {
        m_session = body.trimmed();
        // The id becomes part of every later request path, where a slash would add a segment.
        if (m_session.isEmpty() || m_session.contains('/') || m_session.size() > 256) {
            fail(u"HTTP tunnel: no usable session id"_s);
            return;
        }
        // Set before opened() is emitted, so that a write from its handler goes out at once.
        m_phase = Phase::Running;
        QPointer<TunnelTransport> alive(this);
        Q_EMIT opened();
        if (alive && m_phase == Phase::Running && !m_waiting)
            pump();
        return;
    }
    if (m_phase != Phase::Running)
        return;
    if (body.isEmpty()) {
        fail(u"HTTP tunnel: empty reply"_s);
        return;
    }
    // The first byte of a reply is the server's polling hint, and the rest is stream data. A reply
    // of one byte therefore carries no data.
    const int interval = quint8(body.at(0));
    const bool hadData = body.size() > 1;
    if (hadData) {
        m_emptyReplies = 0;
        QPointer<TunnelTransport> alive(this);
        Q_EMIT received(QByteArrayView(body).sliced(1));
        if (!alive || m_phase != Phase::Running)
            return;
    } else {
        ++m_emptyReplies;
    }
    if (m_waiting)
        return; // a write from the handler sent a request already
    if (!m_outgoing.isEmpty() || hadData) {
        pump();
        return;
    }
    // Nothing moved: poll again after a while that grows with the server's hint
    // and with the number of empty replies in a row.
    const int delay = std::clamp(std::max(interval, 1) * 10 * std::min(m_emptyReplies, 10), kMinPollMs, kMaxPollMs);
    m_poll = m_scheduler.after(this, delay, [this] {
        m_poll = 0;
        pump();
    });
}

void TunnelTransport::pump()
{
    if (m_waiting || m_phase != Phase::Running)
        return;
    // Send, idle and close requests share this counter. It moves only after the check above, so a
    // call that sends nothing uses up no number.
    const QByteArray counter = QByteArray::number(m_sequence++);
    if (m_outgoing.isEmpty())
        request("/idle/" + m_session + '/' + counter, QByteArray(1, '\0'));
    else
        request("/send/" + m_session + '/' + counter, std::exchange(m_outgoing, {}));
}

void TunnelTransport::fail(const QString &error)
{
    if (m_phase == Phase::Done)
        return;
    // Read before the socket is aborted. An end by the peer is reported with an empty error, the
    // text going only to the log.
    const bool remoteClosed = m_socket->error() == QAbstractSocket::RemoteHostClosedError;
    m_phase = Phase::Done;
    device::cancelTimer(m_scheduler, m_poll);
    device::cancelTimer(m_scheduler, m_replyTimer);
    m_socket->disconnect(this);
    m_socket->abort();
    qCInfo(lcRtmp) << "HTTP tunnel ended:" << error;
    // Emitted last, because a handler may delete this object.
    Q_EMIT closed(remoteClosed ? QString() : error);
}

} // namespace rtmp
