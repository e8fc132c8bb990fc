// The two proxy settings of a connection: the HTTP tunnel and CONNECT through the system's proxy.

#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/TunnelTransport.h"

#include "ManualScheduler.h"
#include "QtPrinters.h"
#include "Wait.h"
#include "rtmp/ServerPeer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using amf::Value;
using testing_support::ServerPeer;
using testing_support::waitUntil;

TEST(Tunnel, ConnectsCallsAndHearsTheServerThroughPolling)
{
    device::QtScheduler scheduler;
    ServerPeer peer;
    const quint16 tunnelPort = peer.listenTunnel();
    rtmp::Connection connection(scheduler);
    connection.setProxyType(rtmp::Connection::ProxyType::Http);
    std::vector<QString> codes;
    QObject::connect(
        &connection, &rtmp::Connection::status, [&](const Value &i) { codes.push_back(i[u"code"].toString()); });
    rtmp::ClientMethods client;
    QObject context;
    std::vector<Value> pushed;
    client.on(u"push"_s, &context, [&](const std::vector<Value> &args) {
        pushed = args;
        return Value(u"thanks"_s);
    });
    connection.setClient(&context, &client);

    // The URL keeps the plain rtmp scheme; it is the proxy type set above that selects the tunnel,
    // which protocol() then reports as rtmpt.
    connection.connectTo(QUrl(u"rtmp://127.0.0.1:%1/app/inst"_s.arg(tunnelPort)), {Value(u"Ann"_s)});
    ASSERT_TRUE(waitUntil([&] { return connection.connected(); }));
    EXPECT_EQ(connection.protocol(), u"rtmpt"_s);
    EXPECT_EQ(peer.connectCommand()->arguments, std::vector<Value>{Value(u"Ann"_s)});

    Value answer;
    connection.call(u"echo"_s, &context, [&](const Value &v) { answer = v; }, {}, {Value(5)});
    const auto echo = peer.expectCall(u"echo"_s);
    ASSERT_TRUE(echo);
    // The result has to carry the transaction id of the call it answers, so the call is taken from
    // the peer first.
    peer.injectResult(echo->transactionId, Value(u"five"_s));
    ASSERT_TRUE(waitUntil([&] { return answer.isString(); }));
    EXPECT_EQ(answer, Value(u"five"_s));

    // The server cannot speak first: its call waits for the next poll.
    peer.injectCall(u"push"_s, 7, {Value(u"news"_s)});
    // What the push handler returned travels back as a _result with the id of the server's call,
    // 7. The longer wait leaves room for the poll that has to fetch the call first.
    const auto thanks = peer.expectCall(u"_result"_s, 3000);
    ASSERT_TRUE(thanks);
    EXPECT_EQ(thanks->transactionId, 7);
    EXPECT_EQ(pushed, std::vector<Value>{Value(u"news"_s)});

    connection.close();
    ASSERT_TRUE(peer.waitForDisconnect());
    const QList<QByteArray> &paths = peer.tunnelRequests();
    ASSERT_GE(paths.size(), 4);
    // The open request stands outside the counter checked below: paths[1] carries 0, paths[2]
    // carries 1. Splitting "/send/s1/0" at the slashes gives an empty part first, so the number is
    // part 3.
    EXPECT_EQ(paths.front(), "/open/1");
    EXPECT_TRUE(paths.back().startsWith("/close/s1/"));
    // One counter over send, idle and close, rising by one.
    for (qsizetype i = 1; i < paths.size(); ++i)
        EXPECT_EQ(paths[i].split('/').value(3).toInt(), i - 1) << paths[i].toStdString();
    // The idle requests are the polls that gave the server its chance to speak.
    EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [](const QByteArray &p) { return p.startsWith("/idle/"); }));
}

TEST(Tunnel, ABrokenTunnelEndsTheConnection)
{
    device::QtScheduler scheduler;
    ServerPeer peer;
    const quint16 tunnelPort = peer.listenTunnel();
    rtmp::Connection connection(scheduler);
    connection.setProxyType(rtmp::Connection::ProxyType::Http);
    std::vector<QString> codes;
    QObject::connect(
        &connection, &rtmp::Connection::status, [&](const Value &i) { codes.push_back(i[u"code"].toString()); });
    connection.connectTo(QUrl(u"rtmp://127.0.0.1:%1/app"_s.arg(tunnelPort)));
    ASSERT_TRUE(waitUntil([&] { return connection.connected(); }));
    peer.drop();
    // One status is expected from connecting and one from the drop, so the last code is the one
    // that reports the broken tunnel.
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 2; }, 3000));
    EXPECT_EQ(codes.back(), u"NetConnection.Connect.Closed"_s);
}

TEST(Tunnel, AServerThatStopsAnsweringEndsTheTunnel)
{
    // Opens the session, then answers nothing more.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // Bytes not yet searched for a request, gathered over all sockets, because a request line may
    // arrive in pieces.
    QByteArray received;
    QList<QByteArray> requests; // the paths, in order
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QIODevice::readyRead, socket, [&received, &requests, socket] {
            received += socket->readAll();
            // Takes the path between "POST " and the next space: "POST /open/1 HTTP/1.1" gives
            // "/open/1". Removing everything up to that space keeps a request from being counted
            // twice; leftover headers and bodies are passed over by the next search.
            for (qsizetype at; (at = received.indexOf("POST ")) >= 0;) {
                const qsizetype end = received.indexOf(' ', at + 5);
                // The path has not fully arrived; it stays in the buffer for the next read.
                if (end < 0)
                    break;
                requests.push_back(received.mid(at + 5, end - at - 5));
                received.remove(0, end);
                // Answering the open request hands out the session id s1, which the tunnel must
                // use in its later paths. The three bytes of Content-Length are "s1" and the
                // newline.
                if (requests.size() == 1)
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: application/x-fcs\r\nContent-Length: 3\r\n\r\ns1\n");
            }
        });
    });
    // The tunnel's timers move by advance() alone, while the sockets run in real time. The timeout
    // can thus be checked to the millisecond without sleeping through it.
    testing_support::ManualScheduler scheduler;
    rtmp::TunnelTransport tunnel(scheduler);
    bool opened = false;
    std::optional<QString> closed;
    QObject::connect(&tunnel, &rtmp::Transport::opened, [&] { opened = true; });
    QObject::connect(&tunnel, &rtmp::Transport::closed, [&](const QString &error) { closed = error; });
    tunnel.open(u"127.0.0.1"_s, server.serverPort());
    // Written before the open request is answered, so the bytes have to be kept until the session
    // id is known. They then go out as the second request.
    tunnel.write("rtmp bytes");
    ASSERT_TRUE(waitUntil([&] { return requests.size() == 2; }));
    EXPECT_TRUE(opened);
    EXPECT_EQ(requests.back(), "/send/s1/0");

    // One millisecond short of the limit nothing may happen; the next one must close the tunnel.
    // The manual clock has stood still since the request was sent, so the full timeout is still
    // ahead here.
    scheduler.advance(rtmp::TunnelTransport::kReplyTimeoutMs - 1);
    EXPECT_FALSE(closed);
    scheduler.advance(1);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->contains(u"stopped answering"_s)) << closed->toStdString();
}

namespace {

// An HTTP proxy that only knows CONNECT, and remembers where it was asked to go.
class ConnectProxy : public QObject
{
public:
    ConnectProxy()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *client = m_server.nextPendingConnection();
            // As a child of the client socket, the upstream socket is deleted together with it.
            auto *upstream = new QTcpSocket(client);
            connect(client, &QIODevice::readyRead, client, [this, client, upstream] {
                // The upstream's state tells the two phases apart: while unconnected, the client's
                // bytes belong to the CONNECT request; afterwards they are passed on unread.
                if (upstream->state() != QAbstractSocket::UnconnectedState) {
                    upstream->write(client->readAll());
                    return;
                }
                m_head += client->readAll();
                if (!m_head.contains("\r\n\r\n"))
                    return;
                const QByteArray target = m_head.split(' ').value(1);
                targets.push_back(target);
                upstream->connectToHost(QString::fromLatin1(target.split(':').value(0)),
                                        target.split(':').value(1).toUShort());
                // The client hears of success once the upstream is really connected, since it
                // starts its own protocol on that answer.
                connect(upstream, &QAbstractSocket::connected, client, [client] {
                    client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                });
                connect(upstream, &QIODevice::readyRead, client, [client, upstream] {
                    client->write(upstream->readAll());
                });
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QList<QByteArray> targets;

private:
    QTcpServer m_server;
    QByteArray m_head;
};

} // namespace

TEST(Proxy, ConnectGoesThroughTheSystemsHttpProxyWhenThereIsOne)
{
    device::QtScheduler scheduler;
    ServerPeer peer;
    ConnectProxy proxy;
    const QByteArray previous = qgetenv("http_proxy");
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.port()));
    qunsetenv("no_proxy");
    rtmp::Connection connection(scheduler);
    connection.setProxyType(rtmp::Connection::ProxyType::Connect);
    connection.connectTo(peer.url());
    const bool connected = waitUntil([&] { return connection.connected(); });
    // The environment belongs to the whole process, so this comes before the assertion, which
    // would leave the test on failure.
    qputenv("http_proxy", previous);
    ASSERT_TRUE(connected);
    EXPECT_EQ(connection.protocol(), u"rtmp"_s);
    // A direct connection would also have reached the peer; the recorded target is what shows the
    // way through the proxy.
    ASSERT_EQ(proxy.targets.size(), 1);
    EXPECT_EQ(proxy.targets.front(), "127.0.0.1:" + QByteArray::number(peer.port()));
}
