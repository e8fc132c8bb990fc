/*
 * Plays the server side of RTMP for one client at a time. accept() takes a plain socket, and
 * startSession() gives each session a fresh endpoint whose outgoing bytes go through m_write, so
 * the same code serves TCP and the HTTP tunnel. onMessage() records each message, answers connect
 * and createStream itself and queues the rest, which the expect methods take out through next().
 * Everything runs on the event loop, so messages arrive only while a test waits or otherwise
 * processes events.
 */
#include "rtmp/ServerPeer.h"

#include "Wait.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using amf::Value;
namespace Type = rtmp::MessageType;

namespace testing_support {

namespace {

// Decides what the strict expectations see: commands, data and shared objects in either AMF form.
// Other types, such as audio, are passed over by expectCall(), expectSharedObject() and
// expectNothing().
bool isConversation(const rtmp::Message &m)
{
    return m.type == Type::Command || m.type == Type::CommandAmf3 || m.type == Type::Data || m.type == Type::DataAmf3 ||
        m.type == Type::SharedObject || m.type == Type::SharedObjectAmf3;
}

// Used for failure texts only; a message that neither decoder accepts is still named by its type
// number.
QString describe(const rtmp::Message &m)
{
    if (const auto command = rtmp::decodeCommand(m))
        return u"command "_s + command->name;
    if (const auto so = rtmp::decodeSharedObject(m))
        return u"shared object "_s + so->name;
    return u"message of type %1"_s.arg(m.type);
}

} // namespace

ServerPeer::ServerPeer(QObject *parent) : QObject(parent)
{
    // Port 0 lets the system pick a free port, which port() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &ServerPeer::accept);
}

ServerPeer::~ServerPeer()
{
    if (m_tunnelSocket) {
        // Disconnected first because abort() can emit disconnected at once, and no handler may run
        // on a peer that is being destroyed.
        m_tunnelSocket->disconnect(this);
        m_tunnelSocket->abort();
    }
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QUrl ServerPeer::url(const QString &path) const { return QUrl(u"rtmp://127.0.0.1:%1/%2"_s.arg(port()).arg(path)); }

// The system picks a free port and the probe gives it up again, so connecting is refused for as
// long as no other process takes it.
quint16 ServerPeer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void ServerPeer::accept()
{
    while (QTcpSocket *incoming = m_server.nextPendingConnection()) {
        // A newer client replaces the current one. The old socket's signals are cut first so that
        // its disconnected handler does not run during the swap.
        if (m_socket) {
            m_socket->disconnect(this);
            m_socket->abort();
        }
        m_socket.reset(incoming);
        // The server is the parent of its pending sockets; clearing that leaves m_socket as the
        // only owner.
        m_socket->setParent(nullptr);
        m_connect.reset();
        m_queue.clear();
        m_all.clear();
        // Without a writer, write() discards its bytes. CloseOnAccept and Silent leave it that
        // way, as they never reach startSession().
        m_write = {};
        if (m_behaviour == Behaviour::CloseOnAccept) {
            m_socket->abort();
            m_socket.reset();
            continue;
        }
        if (m_behaviour == Behaviour::Silent)
            continue;
        QTcpSocket *socket = m_socket.get();
        startSession([socket](const QByteArray &b) { socket->write(b); });
        connect(socket, &QIODevice::readyRead, this, [this, socket] {
            if (m_endpoint)
                m_endpoint->receive(socket->readAll());
        });
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            // Only the current socket may clear the session. It is released to deleteLater()
            // because it is still emitting this signal, and deleting it here would destroy it in
            // the middle of its own call. The queue stays, so a test can still read what the
            // client sent before leaving.
            if (m_socket.get() == socket) {
                m_write = {};
                m_socket.release()->deleteLater();
            }
        });
    }
}

// Begins a session with empty records and a new endpoint, so no protocol state leaks from the
// previous client. m_nextStreamId is not reset: if one client was given stream 1, the next
// client's first createStream gets 2.
void ServerPeer::startSession(std::function<void(const QByteArray &)> write)
{
    m_write = std::move(write);
    m_connect.reset();
    m_queue.clear();
    m_all.clear();
    m_endpoint = std::make_unique<rtmp::Endpoint>(rtmp::Endpoint::Role::Server);
    connect(m_endpoint.get(), &rtmp::Endpoint::outgoing, this, &ServerPeer::write);
    connect(m_endpoint.get(), &rtmp::Endpoint::messageReceived, this, &ServerPeer::onMessage);
}

void ServerPeer::write(const QByteArray &bytes)
{
    if (m_write)
        m_write(bytes);
}

void ServerPeer::onMessage(const rtmp::Message &message)
{
    // Recorded before any handling, so received() also holds the connect and createStream messages
    // that never reach the queue.
    m_all.push_back(message);
    if (message.type == Type::Command || message.type == Type::CommandAmf3) {
        const auto command = rtmp::decodeCommand(message);
        if (command && command->name == u"connect" && m_answerConnect) {
            // Set before the answer is chosen, so waitForConnect() succeeds for a rejected connect
            // too. With answering switched off it stays empty and the connect is queued instead.
            m_connect = command;
            m_endpoint->setWindowAckSize(2500000);
            m_endpoint->setPeerBandwidth(2500000, 2);
            m_endpoint->setChunkSize(4096);
            if (m_reject) {
                // The exchange empties m_reject, so one rejection serves one connect: the first
                // gets _error, a retry gets _result.
                injectError(command->transactionId, *std::exchange(m_reject, std::nullopt));
                return;
            }
            injectResult(command->transactionId,
                         Value::object({{u"level"_s, u"status"_s},
                                        {u"code"_s, u"NetConnection.Connect.Success"_s},
                                        {u"description"_s, u"Connection succeeded."_s},
                                        {u"objectEncoding"_s, 3.0}}));
            return;
        }
        if (command && command->name == u"createStream") {
            inject(rtmp::encodeCommand({u"_result"_s, command->transactionId, Value::null(), {m_nextStreamId++}},
                                       rtmp::ValueEncoding::Amf0));
            return;
        }
    }
    m_queue.push_back(message);
}

// m_connect outlives its client until the next session or accepted socket clears it, so after a
// disconnect this can return at once with the old connect.
bool ServerPeer::waitForConnect(int timeoutMs)
{
    return waitUntil([this] { return m_connect.has_value(); }, timeoutMs);
}

bool ServerPeer::waitForDisconnect(int timeoutMs)
{
    return waitUntil([this] { return !m_socket && !m_tunnelOpen; }, timeoutMs);
}

// Without an endpoint the message is silently discarded; the other inject methods, except
// injectBytes(), end here.
void ServerPeer::inject(const rtmp::Message &message)
{
    if (m_endpoint)
        m_endpoint->send(message);
}

void ServerPeer::injectCall(const QString &method, double transactionId, std::vector<Value> arguments,
                            rtmp::ValueEncoding encoding, quint32 streamId)
{
    inject(rtmp::encodeCommand({method, transactionId, Value::null(), std::move(arguments)}, encoding, streamId));
}

// Goes out as a data message, which has no transaction id and so cannot be answered.
void ServerPeer::injectOneWay(const QString &method, std::vector<Value> arguments)
{
    inject(rtmp::encodeData({method, std::move(arguments)}, rtmp::ValueEncoding::Amf3, 0));
}

void ServerPeer::injectResult(double transactionId, const Value &value, quint32 streamId)
{
    injectCall(u"_result"_s, transactionId, {value}, rtmp::ValueEncoding::Amf0, streamId);
}

void ServerPeer::injectError(double transactionId, const Value &info, quint32 streamId)
{
    injectCall(u"_error"_s, transactionId, {info}, rtmp::ValueEncoding::Amf0, streamId);
}

void ServerPeer::injectStatus(quint32 streamId, const QString &code, const QString &level)
{
    injectCall(u"onStatus"_s,
               0,
               {Value::object({{u"level"_s, level}, {u"code"_s, code}, {u"description"_s, code}})},
               rtmp::ValueEncoding::Amf0,
               streamId);
}

void ServerPeer::injectSharedObject(const rtmp::SharedObjectMessage &message, quint8 type)
{
    rtmp::Message m = rtmp::encodeSharedObject(message);
    if (type == Type::SharedObject) {
        m.type = Type::SharedObject;
        // The encoder produces the AMF3 form, which has one extra byte in front; the AMF0 form is
        // the same payload without it.
        m.payload.remove(0, 1);
    }
    inject(m);
}

// Bypasses the endpoint, so the bytes go out with no chunk framing, on whichever transport is in
// use.
void ServerPeer::injectBytes(const QByteArray &bytes) { write(bytes); }

void ServerPeer::drop()
{
    if (m_tunnelSocket) {
        m_tunnelSocket->disconnect(this);
        m_tunnelSocket->abort();
        m_tunnelSocket.reset();
        m_tunnelOpen = false;
    }
    if (!m_socket)
        return;
    // Cleared before the socket is deleted, because the writer holds a raw pointer to it.
    m_write = {};
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket.reset();
    m_endpoint.reset();
}

// Takes messages from the front until one is wanted; those it passes over are lost to later calls.
// With audio, command, data queued, expectCall() discards the audio, returns the command and
// leaves the data.
std::optional<rtmp::Message> ServerPeer::next(int timeoutMs, const std::function<bool(const rtmp::Message &)> &wanted)
{
    std::optional<rtmp::Message> found;
    waitUntil(
        [&] {
            while (!m_queue.empty() && !found) {
                rtmp::Message m = std::move(m_queue.front());
                m_queue.pop_front();
                if (wanted(m))
                    found = std::move(m);
            }
            return found.has_value();
        },
        timeoutMs);
    return found;
}

// Order is strict: the next conversation message is consumed even when it does not match, and that
// adds a failure.
std::optional<rtmp::Command> ServerPeer::expectCall(const QString &method, int timeoutMs)
{
    std::optional<rtmp::Message> m = next(timeoutMs, isConversation);
    if (!m) {
        ADD_FAILURE() << "no call of " << method.toStdString() << " came";
        return std::nullopt;
    }
    auto command = rtmp::decodeCommand(*m);
    // A data message is presented as a command with transaction id 0 and a null object, so one-way
    // calls are checked the same way.
    if (!command && (m->type == Type::Data || m->type == Type::DataAmf3)) {
        if (auto data = rtmp::decodeData(*m))
            command = rtmp::Command{data->name, 0, Value::null(), data->arguments};
    }
    if (!command || command->name != method) {
        ADD_FAILURE() << "expected a call of " << method.toStdString() << ", got " << describe(*m).toStdString();
        return std::nullopt;
    }
    return command;
}

std::optional<rtmp::SharedObjectMessage> ServerPeer::expectSharedObject(const QString &name, int timeoutMs)
{
    std::optional<rtmp::Message> m = next(timeoutMs, isConversation);
    if (!m) {
        ADD_FAILURE() << "no message on shared object " << name.toStdString() << " came";
        return std::nullopt;
    }
    QString error;
    auto so = (m->type == Type::SharedObject || m->type == Type::SharedObjectAmf3)
        ? rtmp::decodeSharedObject(*m, &error)
        : std::nullopt;
    if (!so || so->name != name) {
        ADD_FAILURE() << "expected shared object " << name.toStdString() << ", got " << describe(*m).toStdString()
                      << " " << error.toStdString();
        return std::nullopt;
    }
    return so;
}

// Skips every other type, commands included, so a later expectCall() no longer finds what was
// passed over.
std::optional<rtmp::Message> ServerPeer::expectMessage(quint8 type, int timeoutMs)
{
    auto m = next(timeoutMs, [type](const rtmp::Message &m) { return m.type == type; });
    if (!m)
        ADD_FAILURE() << "no message of type " << int(type) << " came";
    return m;
}

// Returns early once a conversation message is queued, even one that came before the call. Nothing
// is removed, so the next expect call still sees it.
bool ServerPeer::expectNothing(int ms)
{
    waitUntil([this] { return std::any_of(m_queue.begin(), m_queue.end(), isConversation); }, ms);
    for (const rtmp::Message &m : m_queue) {
        if (isConversation(m)) {
            ADD_FAILURE() << "unexpected " << describe(m).toStdString();
            return false;
        }
    }
    return true;
}

} // namespace testing_support
