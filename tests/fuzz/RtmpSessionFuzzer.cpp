// Plays the server to a real client connection over loopback. Once the
// handshake and the connect answer are through, the input after its first
// byte goes to the client as its raw chunk stream, in writes of the size that
// byte says, while the client follows the shared objects "so" and "other"
// and answers the server's calls. So every message on the way in passes the
// client's chunk reader, its dispatch and, for shared objects, the local
// copy of their slots, which must stay an object whatever comes.

#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Endpoint.h"
#include "platform/rtmp/SharedObject.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Loopback
{
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<device::QtScheduler> scheduler;
    std::unique_ptr<QTcpServer> server;
};

// Lives as long as the process: Qt's own statics are gone before ours would be destroyed.
Loopback &loopback()
{
    static Loopback *const l = new Loopback;
    return *l;
}

// Runs the event loop until `done` holds or a second has passed.
template <typename Done>
bool spinUntil(Done done)
{
    const QDeadlineTimer deadline(1000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The server side of one session: the handshake and the connect answer over
// the wire core, then whatever raw bytes the input holds.
class Server : public QObject
{
public:
    explicit Server(QTcpSocket *socket) : m_socket(socket), m_endpoint(rtmp::Endpoint::Role::Server)
    {
        QObject::connect(&m_endpoint, &rtmp::Endpoint::outgoing, this, [this](const QByteArray &b) {
            if (m_socket)
                m_socket->write(b);
        });
        QObject::connect(&m_endpoint, &rtmp::Endpoint::messageReceived, this, [this](const rtmp::Message &m) {
            const auto command = rtmp::decodeCommand(m);
            if (!command || command->name != u"connect")
                return;
            const amf::Value info = rtmp::statusInfo(u"status"_s, u"NetConnection.Connect.Success"_s, {});
            m_endpoint.send(rtmp::encodeCommand({u"_result"_s, command->transactionId, amf::Value::null(), {info}},
                                                rtmp::ValueEncoding::Amf0));
        });
        QObject::connect(socket, &QIODevice::readyRead, this, &Server::read);
        read(); // the client may have spoken before the socket was taken
    }
    ~Server() override { delete m_socket.data(); }

    void writeRaw(QByteArrayView bytes, qsizetype piece)
    {
        m_raw = true;
        for (qsizetype at = 0; at < bytes.size() && m_socket; at += piece) {
            m_socket->write(bytes.sliced(at, std::min(piece, bytes.size() - at)).toByteArray());
            m_socket->flush();
        }
    }
    bool drained() const { return !m_socket || m_socket->bytesToWrite() == 0; }

private:
    void read()
    {
        if (!m_socket)
            return;
        const QByteArray bytes = m_socket->readAll();
        if (!m_raw)
            m_endpoint.receive(bytes); // once the input flows, the client's answers go unheard
    }

    QPointer<QTcpSocket> m_socket;
    rtmp::Endpoint m_endpoint;
    bool m_raw = false;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Loopback &l = loopback();
    l.app = std::make_unique<QCoreApplication>(*argc, *argv);
    l.scheduler = std::make_unique<device::QtScheduler>();
    l.server = std::make_unique<QTcpServer>();
    if (!l.server->listen(QHostAddress::LocalHost, 0))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    Loopback &l = loopback();
    if (!l.app) {
        // Run outside libFuzzer, which calls the initialisation itself.
        static int argc = 1;
        static char name[] = "fuzz-rtmp-session";
        static char *args[] = {name, nullptr};
        static char **argv = args;
        LLVMFuzzerInitialize(&argc, &argv);
    }
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    auto connection = std::make_unique<rtmp::Connection>(*l.scheduler);
    connection->setProxyType(rtmp::Connection::ProxyType::None);
    QObject context;
    rtmp::ClientMethods methods;
    methods.on(u"who"_s, &context, [](const std::vector<amf::Value> &arguments) {
        return amf::Value(arguments.empty() ? QString() : arguments.front().toString());
    });
    connection->setClient(&context, &methods);
    connection->connectTo(QUrl(u"rtmp://127.0.0.1:%1/app"_s.arg(l.server->serverPort())));

    if (!spinUntil([&] { return l.server->hasPendingConnections(); }))
        std::abort();
    Server server(l.server->nextPendingConnection());
    if (!spinUntil([&] { return connection->connected(); }))
        std::abort();

    auto so = std::make_unique<rtmp::SharedObject>(*connection, u"so"_s);
    auto other = std::make_unique<rtmp::SharedObject>(*connection, u"other"_s, true);
    for (rtmp::SharedObject *object : {so.get(), other.get()}) {
        object->setClient(&context, &methods);
        object->connect();
        QObject::connect(object, &rtmp::SharedObject::sync, object, [object] {
            if (!object->data().isObject())
                std::abort();
            // A write of our own on top of whatever came, as the features do.
            object->setProperty(u"n"_s, object->property(u"n"_s));
        });
    }
    spinUntil([&] { return server.drained(); });

    server.writeRaw(bytes, piece);
    spinUntil([&] { return server.drained(); });
    // The bytes are in the client's socket; a few more turns and it has read them.
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);

    so.reset();
    other.reset();
    connection->close();
    connection.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
