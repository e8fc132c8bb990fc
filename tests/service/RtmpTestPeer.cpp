/*
 * Plays the client's side of one RTMP session. Bytes from the socket, or from a transport given to
 * attach(), go into the endpoint, and the messages it decodes queue up in the inbox; what the
 * endpoint wants sent leaves through the write function. Waits for particular messages all rest on
 * await(), which takes the first match out of the inbox and leaves the others for later waits. A
 * session starts with connectTcp() or attach(), then connectApp(), and only then come calls and
 * streams.
 */
#include "RtmpTestPeer.h"

#include "ServiceProcess.h"

using namespace Qt::StringLiterals;

namespace testing_support {

RtmpTestPeer::RtmpTestPeer(bool amf3, QObject *parent)
    : QObject(parent), m_amf3(amf3), m_endpoint(rtmp::Endpoint::Role::Client)
{
    // Bytes produced while no write function is set are dropped, so it has to be in place before
    // the endpoint starts.
    connect(&m_endpoint, &rtmp::Endpoint::outgoing, this, [this](const QByteArray &bytes) {
        if (m_write)
            m_write(bytes);
    });
    connect(&m_endpoint, &rtmp::Endpoint::messageReceived, this, [this](const rtmp::Message &message) {
        // Housekeeping has been acted on by the endpoint; tests wait for the rest.
        switch (message.type) {
        case rtmp::MessageType::SetChunkSize:
        case rtmp::MessageType::WindowAckSize:
        case rtmp::MessageType::SetPeerBandwidth:
        case rtmp::MessageType::Acknowledgement:
            return;
        default:
            m_inbox.push_back(message);
        }
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { m_endpoint.receive(m_socket.readAll()); });
    // What the server said last is taken before the line counts as closed.
    const auto closed = [this] {
        if (m_socket.bytesAvailable() > 0)
            m_endpoint.receive(m_socket.readAll());
        m_closed = true;
    };
    connect(&m_socket, &QTcpSocket::disconnected, this, closed);
    // A refused connection reports an error without ever having been connected, so disconnected
    // alone would miss it. When both signals come, the second run merely sets the flag again.
    connect(&m_socket, &QTcpSocket::errorOccurred, this, closed);
}

bool RtmpTestPeer::connectTcp(quint16 port)
{
    m_socket.connectToHost(u"127.0.0.1"_s, port);
    // Watching the closed flag as well ends the wait at once when the connection is refused.
    if (!waitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState || m_closed; }))
        return false;
    attach([this](const QByteArray &bytes) { m_socket.write(bytes); });
    // The wait also ends on an error, so getting here does not yet mean that the line is up.
    return !m_closed;
}

void RtmpTestPeer::attach(std::function<void(const QByteArray &)> write)
{
    m_write = std::move(write);
    m_endpoint.start();
}

// The arguments go by position: join() replaces the third one, 42 here, when the test supplies its
// own attendee id.
std::vector<amf::Value> RtmpTestPeer::identity(const QString &name, int userType)
{
    return {name, QString(name + u"@example.org"_s), 42.0, double(userType), true, u"127.0.0.1"_s, u"android_tablet"_s};
}

std::optional<rtmp::Command> RtmpTestPeer::connectApp(const QString &app, std::vector<amf::Value> arguments)
{
    const amf::Value object = amf::Value::object({{u"app"_s, app},
                                                  {u"tcUrl"_s, QString(u"rtmp://127.0.0.1/"_s + app)},
                                                  {u"objectEncoding"_s, m_amf3 ? 3.0 : 0.0}});
    // Connect is sent in AMF0 even by an AMF3 client, because objectEncoding in this very command
    // is what announces AMF3. It uses id 1; call() counts on from there, so its first id is 2.
    send(rtmp::encodeCommand({u"connect"_s, 1, object, std::move(arguments)}, rtmp::ValueEncoding::Amf0));
    return awaitResult(1);
}

bool RtmpTestPeer::join(quint16 port, const QString &name, const QString &app, std::optional<double> id)
{
    if (!connectTcp(port))
        return false;
    std::vector<amf::Value> arguments = identity(name);
    if (id)
        arguments[2] = amf::Value(*id);
    const auto reply = connectApp(app, std::move(arguments));
    // An _error reply is an answer too, so the name has to be checked as well as the arrival.
    return reply && reply->name == u"_result";
}

double RtmpTestPeer::call(const QString &method, std::vector<amf::Value> arguments, quint32 streamId)
{
    const double id = ++m_lastId;
    send(rtmp::encodeCommand({method, id, amf::Value::null(), std::move(arguments)},
                             m_amf3 ? rtmp::ValueEncoding::Amf3 : rtmp::ValueEncoding::Amf0,
                             streamId));
    return id;
}

// Id 0 asks for no answer. A test that must know the command was handled can follow it with a call
// and await that result.
void RtmpTestPeer::notify(const QString &method, std::vector<amf::Value> arguments, quint32 streamId)
{
    send(rtmp::encodeCommand(
        {method, 0, amf::Value::null(), std::move(arguments)}, rtmp::ValueEncoding::Amf0Scalars, streamId));
}

std::optional<rtmp::Message> RtmpTestPeer::await(const std::function<bool(const rtmp::Message &)> &match, int timeoutMs)
{
    std::optional<rtmp::Message> found;
    waitFor(
        [&] {
            // Every check starts again at the oldest message, so a predicate may see the same
            // message many times and should change nothing when it refuses. With sound, picture,
            // sound in the inbox, a wait for a picture takes the second and keeps both sounds.
            for (auto it = m_inbox.begin(); it != m_inbox.end(); ++it) {
                if (match(*it)) {
                    found = std::move(*it);
                    // Erasing invalidates the iterator, so the search returns at once.
                    m_inbox.erase(it);
                    return true;
                }
            }
            // Closed, and nothing that came matches: nothing more will come.
            return m_closed;
        },
        timeoutMs);
    return found;
}

// Accepts success and failure alike, and the caller tells them apart by name. The predicate keeps
// the decoded command, which saves decoding it again.
std::optional<rtmp::Command> RtmpTestPeer::awaitResult(double id, int timeoutMs)
{
    std::optional<rtmp::Command> result;
    await(
        [&](const rtmp::Message &m) {
            const auto command = rtmp::decodeCommand(m);
            if (!command || command->transactionId != id || (command->name != u"_result" && command->name != u"_error"))
                return false;
            result = command;
            return true;
        },
        timeoutMs);
    return result;
}

// The id is not looked at, so one-way calls of the server match as well as those that await an
// answer.
std::optional<rtmp::Command> RtmpTestPeer::awaitCall(const QString &method, int timeoutMs)
{
    std::optional<rtmp::Command> result;
    await(
        [&](const rtmp::Message &m) {
            const auto command = rtmp::decodeCommand(m);
            if (!command || command->name != method)
                return false;
            result = command;
            return true;
        },
        timeoutMs);
    return result;
}

// The id must be the transaction id of the server's call, as found in the command from
// awaitCall().
void RtmpTestPeer::answer(double id, const amf::Value &value)
{
    send(rtmp::encodeCommand({u"_result"_s, id, amf::Value::null(), {value}},
                             m_amf3 ? rtmp::ValueEncoding::Amf3 : rtmp::ValueEncoding::Amf0));
}

quint32 RtmpTestPeer::createStream()
{
    const auto reply = awaitResult(call(u"createStream"_s));
    // No answer, an _error and a result without arguments all end as 0.
    if (!reply || reply->name != u"_result" || reply->arguments.empty())
        return 0;
    return quint32(reply->arguments.front().toNumber());
}

// Statuses with another code stay in the inbox, where a later wait for that code can still find
// them, even if they came long before it.
std::optional<rtmp::Command> RtmpTestPeer::awaitStatus(quint32 streamId, const QString &code, int timeoutMs)
{
    std::optional<rtmp::Command> result;
    await(
        [&](const rtmp::Message &m) {
            if (m.streamId != streamId)
                return false;
            const auto command = rtmp::decodeCommand(m);
            if (!command || command->name != u"onStatus" || command->arguments.empty() ||
                command->arguments.front()[u"code"].toString() != code)
                return false;
            result = command;
            return true;
        },
        timeoutMs);
    return result;
}

std::optional<rtmp::SharedObjectMessage> RtmpTestPeer::awaitSharedObject(const QString &name, quint8 *type,
                                                                         int timeoutMs)
{
    std::optional<rtmp::SharedObjectMessage> result;
    await(
        [&](const rtmp::Message &m) {
            if (m.type != rtmp::MessageType::SharedObject && m.type != rtmp::MessageType::SharedObjectAmf3)
                return false;
            const auto so = rtmp::decodeSharedObject(m);
            if (!so || so->name != name)
                return false;
            result = so;
            // Written only on a match, so after a timeout the caller's variable is unchanged.
            if (type)
                *type = m.type;
            return true;
        },
        timeoutMs);
    return result;
}

void RtmpTestPeer::send(const rtmp::Message &message) { m_endpoint.send(message); }

void RtmpTestPeer::sendSharedObject(const QString &name, std::vector<rtmp::SharedObjectEvent> events, bool persistent)
{
    send(rtmp::encodeSharedObject({name, 0, persistent, std::move(events)}, m_amf3));
}

rtmp::SharedObjectEvent RtmpTestPeer::event(quint8 type, const QString &key, const amf::Value &value)
{
    rtmp::SharedObjectEvent e;
    e.type = type;
    // Only these two types carry a key with its value. For the others the value is ignored, and an
    // empty key gives an event with no key at all.
    if (type == rtmp::SharedObjectEventType::RequestChange || type == rtmp::SharedObjectEventType::Change)
        e.changes.emplace_back(key, value);
    else if (!key.isEmpty())
        e.keys.push_back(key);
    return e;
}

bool RtmpTestPeer::waitClosed(int timeoutMs)
{
    // A failed endpoint counts as closed too. With attach() no socket signal sets the closed flag,
    // so that failure is the only thing that can end this wait early.
    return waitFor([this] { return m_closed || m_endpoint.hasFailed(); }, timeoutMs);
}

} // namespace testing_support
