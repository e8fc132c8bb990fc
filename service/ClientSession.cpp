/*
 * Turns one channel's bytes into RTMP messages and carries the answers back. Received bytes feed
 * m_endpoint, whose messages arrive in onMessage; what the endpoint sends leaves through write(),
 * which holds it while stalled. The state moves from Handshaking through AwaitingConnect to
 * Connected, and only there do calls, shared-object and media messages reach the host. Calls made
 * to the client wait in m_pending for an answer, a timeout or the end of the session. Closed is
 * final: messages and writes that come later are dropped.
 */
#include "ClientSession.h"

#include "ByteChannel.h"
#include "Misbehaviour.h"
#include "ServiceLog.h"

#include "platform/rtmp/Protocol.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace service {
namespace {

constexpr quint32 kWindowSize = 2'500'000;
constexpr quint32 kChunkSize = 4096;
constexpr quint8 kDynamicLimit = 2;
constexpr int kMaxStreams = 64;
// 16 << 20 is 16,777,216 bytes, the most that may wait in m_held before the session is closed.
constexpr qsizetype kMaxHeldBytes = 16 << 20;
constexpr int kMaxPendingCalls = 1024;
// Ping intervals in a row in which nothing was heard before a client counts as gone.
constexpr int kSilentTicks = 3;

amf::Value info(const QString &level, const QString &code, const QString &description)
{
    return amf::Value::object({{u"level"_s, level}, {u"code"_s, code}, {u"description"_s, description}});
}

} // namespace

// All seven arguments must be present, although the one at index 4 is not read. The name has to be
// a real string with more than white space in it; the other fields are taken as they convert.
std::optional<ClientIdentity> ClientIdentity::fromConnectArguments(const std::vector<amf::Value> &arguments)
{
    if (arguments.size() < size_t(kArgumentCount))
        return std::nullopt;
    ClientIdentity identity;
    identity.screenName = arguments[0].toString();
    identity.email = arguments[1].toString();
    identity.attendeeId = arguments[2].toNumber();
    identity.userType = arguments[3].toInt32();
    identity.webHost = arguments[5].toString();
    identity.deviceType = arguments[6].toString();
    if (!arguments[0].isString() || identity.screenName.trimmed().isEmpty())
        return std::nullopt;
    return identity;
}

ClientSession::ClientSession(ByteChannel *channel, SessionHost &host, device::Scheduler &scheduler, Settings settings,
                             QObject *parent)
    : QObject(parent), m_channel(channel), m_host(host), m_scheduler(scheduler), m_settings(settings),
      m_endpoint(rtmp::Endpoint::Role::Server), m_peerName(channel->peerName())
{
    connect(channel, &ByteChannel::received, this, [this](const QByteArray &bytes) {
        // Any bytes count as a sign of life, not just ping answers, so a client that is busy
        // sending media is never taken for silent.
        m_silentTicks = 0;
        m_counters.bytesIn += bytes.size();
        m_endpoint.receive(bytes);
    });
    connect(channel, &ByteChannel::closed, this, [this] { close(u"the client went away"_s); });
    connect(&m_endpoint, &rtmp::Endpoint::outgoing, this, &ClientSession::write);
    connect(&m_endpoint, &rtmp::Endpoint::ready, this, [this] { m_state = State::AwaitingConnect; });
    connect(&m_endpoint, &rtmp::Endpoint::messageReceived, this, &ClientSession::onMessage);
    connect(&m_endpoint, &rtmp::Endpoint::failed, this, [this](const QString &reason) {
        close(u"protocol error: "_s + reason);
    });
    // Ticking starts with the session, not with the accepted connect, so a client that never
    // finishes its handshake is dropped as silent as well.
    m_scheduler.every(this, m_settings.pingIntervalMs, [this] { onTick(); });
}

ClientSession::~ClientSession()
{
    // Disconnecting comes first: closing the channel may emit closed() at once, which would
    // otherwise run close() on a session already being destroyed. The session's own closed signal
    // is therefore not emitted from here.
    if (m_channel) {
        m_channel->disconnect(this);
        m_channel->close();
    }
}

void ClientSession::write(const QByteArray &bytes)
{
    if (m_state == State::Closed || !m_channel)
        return;
    // Counted when the endpoint hands the bytes over, so held bytes are included before they have
    // left.
    m_counters.bytesOut += bytes.size();
    if (!m_stalled) {
        m_channel->write(bytes);
        return;
    }
    m_held += bytes;
    if (m_held.size() > kMaxHeldBytes)
        close(u"too much waits while stalled"_s);
}

// Messages may still arrive from the endpoint after close(), hence the check at the top.
// Shared-object and media messages that come before the connect is accepted are dropped without an
// answer, and media also needs a stream this session has created.
void ClientSession::onMessage(const rtmp::Message &message)
{
    if (m_state == State::Closed)
        return;
    switch (message.type) {
    case rtmp::MessageType::Command:
    case rtmp::MessageType::CommandAmf3: {
        QString error;
        const auto command = rtmp::decodeCommand(message, &error);
        if (!command) {
            qCInfo(lcServiceRtmp) << m_peerName << "sent an unreadable command:" << error;
            return;
        }
        onCommand(*command, message.streamId);
        return;
    }
    case rtmp::MessageType::SharedObject:
    case rtmp::MessageType::SharedObjectAmf3:
        if (m_state == State::Connected)
            m_host.sharedObjectMessage(*this, message);
        return;
    case rtmp::MessageType::Audio:
    case rtmp::MessageType::Video:
    case rtmp::MessageType::Data:
    case rtmp::MessageType::DataAmf3:
        if (m_state == State::Connected && hasStream(message.streamId))
            m_host.mediaMessage(*this, message);
        return;
    case rtmp::MessageType::Aggregate: {
        if (m_state != State::Connected || !hasStream(message.streamId))
            return;
        std::vector<rtmp::Message> parts;
        if (!rtmp::splitAggregate(message, parts))
            qCInfo(lcServiceRtmp) << m_peerName << "sent a cut aggregate; its whole parts are kept";
        // The host may delete the session while handling a part, so the guard is checked before
        // each one and nothing of this object is touched once it is null.
        QPointer<ClientSession> alive(this);
        for (const rtmp::Message &part : parts) {
            if (!alive)
                return;
            m_host.mediaMessage(*this, part);
        }
        return;
    }
    case rtmp::MessageType::UserControl:
        onUserControl(message);
        return;
    default:
        return; // housekeeping, already acted on by the endpoint
    }
}

// Before the connect is accepted, connect is the one command allowed, and any other ends the
// session. Afterwards, answers to our own calls are taken out first, so a _result or _error never
// reaches the registry.
void ClientSession::onCommand(const rtmp::Command &command, quint32 streamId)
{
    if (m_state == State::AwaitingConnect) {
        if (command.name == u"connect")
            onConnect(command);
        else
            close(u"called %1 before connect"_s.arg(command.name));
        return;
    }
    if (m_state != State::Connected)
        return;
    if (command.name == u"_result" || command.name == u"_error") {
        onResult(command);
        return;
    }
    const IncomingCall call{command, streamId};
    if (m_host.calls().dispatch(*this, call))
        return;
    qCInfo(lcServiceRtmp) << m_peerName << "called an unknown method" << command.name;
    fail(call, u"Method not found (%1)."_s.arg(command.name));
}

void ClientSession::onConnect(const rtmp::Command &command)
{
    m_app = command.object[u"app"].toString();
    // Noted before admission, but the answer to connect goes out in AMF0 either way; encoding()
    // applies to what follows.
    m_amf3 = command.object[u"objectEncoding"].toNumber() == 3;
    const auto identity = ClientIdentity::fromConnectArguments(command.arguments);

    SessionHost::Admission admission;
    if (!identity && m_host.admitsWithoutIdentity(m_app))
        admission = m_host.admit(*this, m_app);
    else if (!identity)
        admission.description =
            u"The connect call needs the participant's %1 arguments."_s.arg(ClientIdentity::kArgumentCount);
    else {
        // Set before admit(), because the host is handed the session and can read the identity
        // from it. When an application admits without one, the defaults stay: an empty name and
        // NaN as the attendee id.
        m_identity = *identity;
        admission = m_host.admit(*this, m_app);
    }

    const double id = command.transactionId;
    if (!admission.accepted) {
        qCInfo(lcServiceRtmp) << m_peerName << "rejected for" << m_app << ":" << admission.description;
        amf::Value status = info(u"error"_s, u"NetConnection.Connect.Rejected"_s, admission.description);
        status.set(u"application"_s, amf::Value::object({{u"message"_s, admission.description}}));
        // Has to be sent before close(), since write() drops everything once the state is Closed.
        m_endpoint.send(
            rtmp::encodeCommand({u"_error"_s, id, amf::Value::null(), {status}}, rtmp::ValueEncoding::Amf0));
        close(u"rejected"_s);
        return;
    }

    qCInfo(lcServiceRtmp) << m_peerName << "connected to" << m_app << "as" << m_identity.screenName << "type"
                          << m_identity.userType << (m_amf3 ? "(AMF3)" : "(AMF0)");
    // The state changes before connected is emitted, because call() does nothing in any other
    // state. The _result is sent before the signal too, so whatever a slot calls on the client
    // follows the answer to its connect.
    m_state = State::Connected;
    m_counters.connectedAt = m_scheduler.now();
    m_endpoint.setWindowAckSize(kWindowSize);
    m_endpoint.setPeerBandwidth(kWindowSize, kDynamicLimit);
    m_endpoint.setChunkSize(kChunkSize);
    m_endpoint.sendUserControl(rtmp::UserControl::StreamBegin, 0);

    const amf::Value properties = amf::Value::object({{u"capabilities"_s, 31.0}, {u"mode"_s, 1.0}});
    amf::Value status = info(u"status"_s, u"NetConnection.Connect.Success"_s, u"Connection succeeded."_s);
    status.set(u"objectEncoding"_s, m_amf3 ? 3.0 : 0.0);
    m_endpoint.send(rtmp::encodeCommand({u"_result"_s, id, properties, {status}}, rtmp::ValueEncoding::Amf0));
    Q_EMIT connected(this);
}

void ClientSession::onResult(const rtmp::Command &command)
{
    const auto it = m_pending.find(command.transactionId);
    if (it == m_pending.end())
        return; // not ours, or answered after its timeout
    // Taken out of the map before the handler runs: the handler may make further calls or close
    // the session, and both change m_pending. An answer without arguments gives the handler a
    // default Value.
    PendingCall pending = std::move(it->second);
    m_pending.erase(it);
    device::cancelTimer(m_scheduler, pending.timeout);
    if (pending.context && pending.onResult) {
        const amf::Value value = command.arguments.empty() ? amf::Value() : command.arguments.front();
        pending.onResult(command.name == u"_result", value);
    }
}

void ClientSession::reply(const IncomingCall &call, const amf::Value &value)
{
    if (call.command.transactionId == 0)
        return;
    send(rtmp::encodeCommand(
        {u"_result"_s, call.command.transactionId, amf::Value::null(), {value}}, encoding(), call.streamId));
}

void ClientSession::fail(const IncomingCall &call, const QString &description)
{
    if (call.command.transactionId == 0)
        return;
    send(rtmp::encodeCommand({u"_error"_s,
                              call.command.transactionId,
                              amf::Value::null(),
                              {info(u"error"_s, u"NetConnection.Call.Failed"_s, description)}},
                             encoding(),
                             call.streamId));
}

void ClientSession::sendStatus(quint32 streamId, const QString &code, const QString &description, const QString &level)
{
    // Transaction id 0 tells the client that no answer is expected.
    send(rtmp::encodeCommand(
        {u"onStatus"_s, 0, amf::Value::null(), {info(level, code, description)}}, encoding(), streamId));
}

// Outside Connected the call is dropped and the handler never runs. Without a handler the id is 0
// and nothing is remembered; with one, ids count up from 1 and are not reused, so a late answer
// cannot be matched to a newer call.
void ClientSession::call(const QString &method, std::vector<amf::Value> arguments, QObject *context,
                         ResultHandler onResult)
{
    if (m_state != State::Connected)
        return;
    double id = 0;
    if (onResult) {
        if (m_pending.size() >= size_t(kMaxPendingCalls)) {
            // The handler runs at once, inside call(), so callers must be ready for a result
            // before this function returns.
            onResult(false, info(u"error"_s, u"NetConnection.Call.Failed"_s, u"too many calls waiting"_s));
            return;
        }
        id = ++m_lastCallId;
        PendingCall &pending = m_pending[id];
        // Without a context the session itself stands in. A null pointer here later means that the
        // context has gone, not that none was given.
        pending.context = context ? context : this;
        pending.onResult = std::move(onResult);
        pending.timeout = m_scheduler.after(this, m_settings.callTimeoutMs, [this, id] {
            const auto it = m_pending.find(id);
            if (it == m_pending.end())
                return;
            // Moved out and erased before the handler runs, as in onResult, so an answer that
            // arrives afterwards finds no entry and is ignored.
            PendingCall timedOut = std::move(it->second);
            m_pending.erase(it);
            if (timedOut.context)
                timedOut.onResult(false, info(u"error"_s, u"NetConnection.Call.Failed"_s, u"no answer"_s));
        });
    }
    send(rtmp::encodeCommand({method, id, amf::Value::null(), std::move(arguments)}, encoding()));
}

void ClientSession::send(const rtmp::Message &message)
{
    if (m_state != State::Closed)
        m_endpoint.send(message);
}

void ClientSession::sendUserControl(quint16 event, quint32 value)
{
    if (m_state != State::Closed)
        m_endpoint.sendUserControl(event, value);
}

quint32 ClientSession::createStream()
{
    if (m_streams.size() >= size_t(kMaxStreams))
        return 0;
    // Ids run 1, 2, 3 and so on. Streams are not removed from the list, so the limit of 64 covers
    // the session's whole life and the last entry is the highest id. The 0 returned at the limit
    // can't be mistaken for a stream.
    const quint32 id = m_streams.empty() ? 1 : m_streams.back() + 1;
    m_streams.push_back(id);
    return id;
}

bool ClientSession::hasStream(quint32 streamId) const
{
    return std::find(m_streams.begin(), m_streams.end(), streamId) != m_streams.end();
}

void ClientSession::close(const QString &reason)
{
    if (m_state == State::Closed)
        return;
    qCInfo(lcServiceRtmp) << m_peerName << "closed:" << reason;
    // Set before anything else happens, because the channel may emit closed() from within its
    // close() and lead back here; the check above then returns, and closed is emitted once.
    m_state = State::Closed;
    for (auto &[id, pending] : m_pending)
        device::cancelTimer(m_scheduler, pending.timeout);
    // The waiting handlers are dropped without being called, so whoever needs to know must listen
    // for closed.
    m_pending.clear();
    if (m_channel) {
        // Written straight to the channel, since write() refuses in the Closed state. Without
        // this, the reason for a rejection or the last calls held by a stall would be lost.
        if (m_stalled)
            m_channel->write(std::exchange(m_held, {}));
        m_channel->close();
    }
    Q_EMIT closed(this);
}

void ClientSession::closeLater(int delayMs, const QString &reason)
{
    // If the session has been closed by then, close() returns at once and the first reason stands.
    m_scheduler.after(this, delayMs, [this, reason] { close(reason); });
}

void ClientSession::setStalled(bool stalled)
{
    if (m_stalled == stalled || m_state == State::Closed)
        return;
    m_stalled = stalled;
    // Silence while stalled is ours, not the client's.
    m_silentTicks = 0;
    if (m_channel)
        m_channel->setReading(!stalled);
    if (!stalled && m_channel && !m_held.isEmpty())
        m_channel->write(std::exchange(m_held, {}));
}

void ClientSession::sendRubbish()
{
    // Goes past the endpoint, the stall and the byte counters, so it is sent even while other
    // output is held.
    if (m_channel && m_state != State::Closed)
        m_channel->write(Misbehaviour::rubbish());
}

void ClientSession::onTick()
{
    if (m_state == State::Closed || m_stalled)
        return;
    // Silence is counted in ticks, not read off the clock: when the server itself
    // has not run for a while (a long call, a busy machine), the client's bytes
    // wait unread, and that time is not the client's.
    if (++m_silentTicks >= kSilentTicks) {
        close(u"silent for too long"_s);
        return;
    }
    if (m_state == State::Connected)
        m_endpoint.sendUserControl(rtmp::UserControl::PingRequest, quint32(m_scheduler.now()));
}

void ClientSession::onUserControl(const rtmp::Message &message)
{
    // Our pings carry the low 32 bits of the time they left; the answer echoes them.
    const auto event = rtmp::UserControl::decode(message.payload);
    if (!event || event->event != rtmp::UserControl::PingResponse)
        return;
    // Unsigned subtraction survives the wrap of the 32-bit time: a ping sent at 4,294,967,290 and
    // answered at 4 gives 10 ms. Results of three ping intervals or more, 30,000 ms by default,
    // are ignored, which also discards echoes of a time we never sent that lies far off.
    const quint32 elapsed = quint32(m_scheduler.now()) - event->value;
    if (elapsed < quint32(3 * m_settings.pingIntervalMs))
        m_counters.roundTripMs = elapsed;
}

rtmp::ValueEncoding ClientSession::encoding() const
{
    // Scalars stay in AMF0 for every peer; records go behind a switch only for AMF3 clients.
    return m_amf3 ? rtmp::ValueEncoding::Amf0Scalars : rtmp::ValueEncoding::Amf0;
}

} // namespace service
