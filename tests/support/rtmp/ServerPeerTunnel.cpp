// The server peer's HTTP tunnel: each request carries the client's bytes in,
// and each reply carries what the server has said since the last one.

#include "rtmp/ServerPeer.h"

namespace testing_support {

// Can be called repeatedly: listening and connecting happen once, so acceptTunnel() is not
// attached twice.
quint16 ServerPeer::listenTunnel()
{
    if (!m_tunnelServer.isListening()) {
        m_tunnelServer.listen(QHostAddress::LocalHost, 0);
        connect(&m_tunnelServer, &QTcpServer::newConnection, this, &ServerPeer::acceptTunnel);
    }
    return m_tunnelServer.serverPort();
}

// A new TCP connection replaces the socket and any half-read request but not the RTMP session,
// which only an open request starts.
void ServerPeer::acceptTunnel()
{
    while (QTcpSocket *incoming = m_tunnelServer.nextPendingConnection()) {
        m_tunnelSocket.reset(incoming);
        m_tunnelSocket->setParent(nullptr);
        m_tunnelBuffer.clear();
        connect(incoming, &QIODevice::readyRead, this, [this, incoming] { serveTunnel(incoming); });
    }
}

// One request at a time: the client waits for each reply.
void ServerPeer::serveTunnel(QTcpSocket *socket)
{
    // A request may arrive in pieces, so bytes collect here until the headers and the whole body
    // are present.
    m_tunnelBuffer += socket->readAll();
    for (;;) {
        const qsizetype end = m_tunnelBuffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = m_tunnelBuffer.left(end).split('\n');
        qsizetype length = 0;
        for (const QByteArray &line : lines) {
            // The name is 15 characters long with its colon; trimming also removes the carriage
            // return left by the split. Without this header the length is 0.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (m_tunnelBuffer.size() < end + 4 + length)
            return;
        const QByteArray body = m_tunnelBuffer.mid(end + 4, length);
        // "POST /send/s1/3 HTTP/1.1" gives "/send/s1/3"; value() turns a malformed line into an
        // empty path, which ends in 404.
        const QByteArray path = lines.value(0).split(' ').value(1);
        m_tunnelBuffer.remove(0, end + 4 + length);
        m_tunnelRequests.push_back(path);

        QByteArray reply;
        int status = 200;
        if (path == "/open/1") {
            m_tunnelOpen = true;
            m_tunnelPending.clear();
            // The server cannot speak first over HTTP, so its bytes wait for the next reply.
            startSession([this](const QByteArray &b) { m_tunnelPending += b; });
            reply = "s1\n";
        } else if (!m_tunnelOpen || !path.contains("/s1/")) {
            status = 404;
        } else if (path.startsWith("/close/")) {
            m_tunnelOpen = false;
            m_endpoint.reset();
            reply = QByteArray(1, '\0');
        } else {
            // The body is handled before the reply is built, so answers it triggers at once travel
            // in that reply. Three pending bytes make a reply of four.
            if (path.startsWith("/send/") && m_endpoint)
                m_endpoint->receive(body);
            reply = QByteArray(1, '\x01') + std::exchange(m_tunnelPending, {});
        }
        socket->write("HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") +
                      "\r\nContent-Type: application/x-fcs\r\nContent-Length: " + QByteArray::number(reply.size()) +
                      "\r\nConnection: Keep-Alive\r\n\r\n" + reply);
    }
}

} // namespace testing_support
