/*
 * Runs the life of a client connection. connectTo() picks a transport and builds the connect
 * command, onOpened() puts an endpoint on top and sends it, and onConnectAnswer() decides between
 * connected and rejected. Teardown goes through end(), which drops transport and endpoint, faults
 * the waiting calls, tells streams and shared objects and then reports a status. Calls wait in
 * m_pending under their transaction id until an answer, a timeout or end() takes them out.
 * Handlers run in the middle of this and may close or delete the connection, hence the QPointer
 * checks.
 */
#include "platform/rtmp/Connection.h"

#include "platform/rtmp/Logging.h"
#include "platform/rtmp/SharedObject.h"
#include "platform/rtmp/SharedObjectMessage.h"
#include "platform/rtmp/SocketTransport.h"
#include "platform/rtmp/Stream.h"
#include "platform/rtmp/TunnelTransport.h"

#include <QNetworkProxyFactory>

using namespace Qt::StringLiterals;

namespace rtmp {

namespace {

constexpr quint32 kOwnChunkSize = 4096;
constexpr double kConnectTransaction = 1;

// Deletes a transport or endpoint later: it may be emitting right now.
template <typename T>
void dispose(std::unique_ptr<T> &object)
{
    if (!object)
        return;
    // Disconnected first, so that nothing it emits before its deletion reaches the connection. The
    // released pointer is null at once, which the checks on m_transport and m_endpoint rely on.
    object->disconnect();
    object.release()->deleteLater();
}

} // namespace

amf::Value statusInfo(const QString &level, const QString &code, const QString &description)
{
    return amf::Value::object({{u"level"_s, level}, {u"code"_s, code}, {u"description"_s, description}});
}

Connection::Connection(device::Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) {}

Connection::~Connection()
{
    if (m_transport)
        m_transport->abort();
}

void Connection::setClient(QObject *context, ClientObject *client)
{
    // The client is kept as a bare pointer and used while the context lives, so it must not be
    // destroyed before the context.
    m_clientContext = context;
    m_client = client;
}

void Connection::connectTo(const QUrl &url, std::vector<amf::Value> arguments)
{
    if (m_state == State::Connecting || m_state == State::Connected) {
        qCInfo(lcRtmp) << "a new connect ends the connection to" << m_uri;
        end({}, u"replaced by a new connection"_s, false);
    }
    ++m_generation;
    m_uri = url.toString();
    m_state = State::Connecting;
    const QString scheme = url.scheme().toLower();
    const bool tls = scheme == u"rtmps";
    // Proxy type Http turns an rtmp address into a tunnel as well; with rtmps it sets both flags,
    // and the check below refuses that pair.
    const bool tunnel = m_proxyType == ProxyType::Http || scheme == u"rtmpt";
    m_protocol = tunnel ? u"rtmpt"_s : tls ? u"rtmps"_s : u"rtmp"_s;

    // A path of /live/room gives the app live/room. A query is not part of the path and goes out
    // only in tcUrl.
    QString app = url.path(QUrl::FullyEncoded);
    if (app.startsWith(u'/'))
        app.remove(0, 1);
    m_connectCommand = Command{u"connect"_s,
                               kConnectTransaction,
                               amf::Value::object({
                                   {u"app"_s, app},
                                   {u"flashVer"_s, u"LNX 11,2,202,0"_s},
                                   {u"tcUrl"_s, m_uri},
                                   {u"fpad"_s, false},
                                   {u"capabilities"_s, 15.0},
                                   {u"audioCodecs"_s, 3575.0},
                                   {u"videoCodecs"_s, 252.0},
                                   {u"videoFunction"_s, 1.0},
                                   {u"objectEncoding"_s, 3.0},
                               }),
                               std::move(arguments)};

    const bool validScheme = scheme == u"rtmp" || tls || scheme == u"rtmpt";
    if (!validScheme || url.host().isEmpty() || (tls && tunnel)) {
        // A close() or another connectTo() before the post runs raises the generation, and the
        // stale failure is dropped.
        const quint64 generation = m_generation;
        // Reported later, as every outcome is, so that callers see one order.
        m_scheduler.after(this, 0, [this, generation] {
            if (generation == m_generation)
                end(StatusCode::ConnectFailed, u"not an address this connection can reach"_s, true);
        });
        return;
    }
    // Covers the whole way to the connect answer, opening and handshake included. The id is zeroed
    // when the timer fires, so that end() does not cancel one that is spent.
    m_connectTimer = m_scheduler.after(this, m_connectTimeoutMs, [this] {
        m_connectTimer = 0;
        end(StatusCode::ConnectFailed, u"the server did not answer in time"_s, true);
    });
    const quint16 port = quint16(url.port(tunnel ? 80 : tls ? 443 : kDefaultPort));
    startTransport(url.host(), port, tls);
}

void Connection::startTransport(const QString &host, quint16 port, bool tls)
{
    if (m_protocol == u"rtmpt") {
        m_transport = std::make_unique<TunnelTransport>(m_scheduler);
    } else {
        QNetworkProxy proxy(QNetworkProxy::NoProxy);
        if (m_proxyType == ProxyType::Connect) {
            // Just the first proxy counts: if it is not an HTTP one, the socket goes straight to
            // the host, even when an HTTP proxy comes later in the list.
            const auto proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(m_uri)));
            if (!proxies.isEmpty() && proxies.first().type() == QNetworkProxy::HttpProxy)
                proxy = proxies.first();
        }
        m_transport = std::make_unique<SocketTransport>(tls, proxy);
    }
    connect(m_transport.get(), &Transport::opened, this, &Connection::onOpened);
    connect(m_transport.get(), &Transport::received, this, [this](QByteArrayView bytes) {
        if (m_endpoint)
            m_endpoint->receive(bytes);
    });
    connect(m_transport.get(), &Transport::closed, this, [this](const QString &error) {
        const bool wasConnected = m_state == State::Connected;
        const QString reason = error.isEmpty() ? u"the server closed the connection"_s : error;
        end(wasConnected ? StatusCode::ConnectClosed : StatusCode::ConnectFailed, reason, !wasConnected);
    });
    m_transport->open(host, port);
}

void Connection::onOpened()
{
    m_endpoint = std::make_unique<Endpoint>(Endpoint::Role::Client);
    connect(m_endpoint.get(), &Endpoint::outgoing, this, [this](const QByteArray &bytes) {
        if (m_transport)
            m_transport->write(bytes);
    });
    connect(m_endpoint.get(), &Endpoint::messageReceived, this, &Connection::onMessage);
    connect(m_endpoint.get(), &Endpoint::failed, this, [this](const QString &reason) {
        const bool wasConnected = m_state == State::Connected;
        end(wasConnected ? StatusCode::ConnectClosed : StatusCode::ConnectFailed, reason, true);
    });
    m_endpoint->start();
    m_endpoint->setChunkSize(kOwnChunkSize);
    // Entered before sending, so that the answer finds it. It has no timer of its own, as
    // m_connectTimer covers it.
    PendingCall pending;
    pending.internal = [this](const Command &answer) { onConnectAnswer(answer); };
    m_pending[kConnectTransaction] = std::move(pending);
    // Sent on the endpoint itself, because sendMessage() drops everything until the state is
    // Connected.
    m_endpoint->send(encodeCommand(m_connectCommand, ValueEncoding::Amf0, 0));
}

// Reached through m_pending, like the answer to an internal call. Any name but _result counts as a
// rejection, and details that are missing or no container become an empty object, so that the
// status carries at least a code.
void Connection::onConnectAnswer(const Command &command)
{
    device::cancelTimer(m_scheduler, m_connectTimer);
    amf::Value details = command.arguments.empty() ? amf::Value::object() : command.arguments.front();
    if (!details.isContainer())
        details = amf::Value::object();
    if (command.name == u"_result") {
        if (!details[u"code"].isString())
            details.set(u"code"_s, QString::fromUtf16(StatusCode::ConnectSuccess));
        // Set before the status goes out, so that a handler can make calls right away.
        m_state = State::Connected;
        emitStatus(details);
        return;
    }
    if (!details[u"code"].isString())
        details.set(u"code"_s, QString::fromUtf16(StatusCode::ConnectRejected));
    if (!details[u"level"].isString())
        details.set(u"level"_s, u"error"_s);
    m_state = State::Closed; // the rejection is the outcome; the close after it is reported too
    QPointer<Connection> alive(this);
    const quint64 generation = m_generation;
    emitStatus(details);
    // The handler may have deleted the connection or started another attempt, which must not be
    // ended here. The state goes back to Connected just to pass the guard in end(), which then
    // tears down and reports Closed as a second status.
    if (alive && generation == m_generation) {
        m_state = State::Connected;
        end(StatusCode::ConnectClosed, u"the server rejected the connection"_s, false);
    }
}

// Closing during an attempt passes no code, so no status follows; when idle or already closed
// nothing happens.
void Connection::close()
{
    if (m_state == State::Connected) {
        end(StatusCode::ConnectClosed, u"closed by the client"_s, false);
    } else if (m_state == State::Connecting) {
        end({}, u"closed by the client"_s, false);
    }
}

// An empty `code` ends without a status. State and generation change before anything else, so that
// a close() from a handler, or a closed signal during abort(), returns at the guard.
void Connection::end(QStringView code, const QString &description, bool error)
{
    if (m_state == State::Idle || m_state == State::Closed)
        return;
    m_state = State::Closed;
    ++m_generation;
    device::cancelTimer(m_scheduler, m_connectTimer);
    if (m_transport)
        m_transport->abort();
    dispose(m_endpoint);
    dispose(m_transport);
    m_pending.erase(kConnectTransaction); // the status below is the connect's outcome
    QPointer<Connection> alive(this);
    faultAll(description);
    if (!alive)
        return;
    // The map is emptied first, so that a stream that unregisters itself meanwhile does not
    // disturb the loop.
    for (auto &[id, stream] : std::exchange(m_streams, {})) {
        if (stream)
            stream->connectionLost();
    }
    for (auto &[name, so] : std::exchange(m_sharedObjects, {})) {
        if (so)
            so->connectionLost();
    }
    if (!alive || code.isEmpty())
        return;
    emitStatus(statusInfo(error ? u"error"_s : u"status"_s, code.toString(), description));
}

void Connection::faultAll(const QString &description)
{
    QPointer<Connection> alive(this);
    // Taken out as a whole, so that handlers can touch m_pending; the map is ordered by id, so
    // calls fault in the order they were made.
    for (auto &[id, call] : std::exchange(m_pending, {})) {
        device::cancelTimer(m_scheduler, call.timer);
        if (!alive)
            return;
        if (call.internal) {
            call.internal(Command{u"_error"_s,
                                  id,
                                  amf::Value::null(),
                                  {statusInfo(u"error"_s, QString::fromUtf16(StatusCode::CallFailed), description)}});
        } else if (call.context && call.onFault) {
            call.onFault(statusInfo(u"error"_s, QString::fromUtf16(StatusCode::CallFailed), description));
        }
    }
}

void Connection::emitStatus(const amf::Value &info)
{
    qCInfo(lcRtmp) << "status" << info[u"code"].toString() << info[u"description"].toString();
    Q_EMIT status(info);
}

void Connection::call(const QString &method, QObject *context, ResultHandler onResult, FaultHandler onFault,
                      std::vector<amf::Value> arguments)
{
    const bool wantsAnswer = onResult || onFault;
    if (m_state != State::Connected || !m_endpoint) {
        qCWarning(lcRtmp) << "call" << method << "while not connected";
        if (onFault) {
            QPointer<QObject> guard(context);
            m_scheduler.after(this, 0, [guard, onFault = std::move(onFault)] {
                if (guard)
                    onFault(statusInfo(u"error"_s, QString::fromUtf16(StatusCode::CallFailed), u"not connected"_s));
            });
        }
        return;
    }
    const double id = wantsAnswer ? m_nextTransaction++ : 0;
    if (wantsAnswer) {
        PendingCall pending{context, std::move(onResult), std::move(onFault), 0, {}};
        pending.timer = m_scheduler.after(this, m_callTimeoutMs, [this, id, method] {
            const auto found = m_pending.find(id);
            if (found == m_pending.end())
                return;
            // Removed before the handler runs: an answer that comes later finds no entry and is
            // dropped.
            PendingCall call = std::move(found->second);
            m_pending.erase(found);
            qCWarning(lcRtmp) << "call" << method << "timed out";
            if (call.context && call.onFault)
                call.onFault(
                    statusInfo(u"error"_s, QString::fromUtf16(StatusCode::CallFailed), u"the call timed out"_s));
        });
        m_pending[id] = std::move(pending);
    }
    sendCommand(Command{method, id, amf::Value::null(), std::move(arguments)}, ValueEncoding::Amf3, 0);
}

// `onAnswer` must be callable, as it is invoked unchecked. A timeout or a close hands it a made-up
// _error, so the caller handles one kind of outcome. Outside the Connected state nothing is sent,
// and the caller hears of that by the same _error.
double Connection::sendInternalCall(const QString &method, std::vector<amf::Value> arguments,
                                    std::function<void(const Command &)> onAnswer)
{
    const double id = m_nextTransaction++;
    PendingCall pending;
    pending.internal = std::move(onAnswer);
    pending.timer = m_scheduler.after(this, m_callTimeoutMs, [this, id] {
        const auto found = m_pending.find(id);
        if (found == m_pending.end())
            return;
        PendingCall call = std::move(found->second);
        m_pending.erase(found);
        call.internal(
            Command{u"_error"_s,
                    id,
                    amf::Value::null(),
                    {statusInfo(u"error"_s, QString::fromUtf16(StatusCode::CallFailed), u"the call timed out"_s)}});
    });
    m_pending[id] = std::move(pending);
    sendCommand(Command{method, id, amf::Value::null(), std::move(arguments)}, ValueEncoding::Amf0Scalars, 0);
    return id;
}

void Connection::sendCommand(const Command &command, ValueEncoding encoding, quint32 streamId)
{
    sendMessage(encodeCommand(command, encoding, streamId, MessageType::CommandAmf3));
}

qint64 Connection::pendingBytes() const { return m_transport ? m_transport->pendingBytes() : 0; }

void Connection::sendMessage(const Message &message)
{
    // Drops what comes too late, such as the answer of a client method that closed the connection.
    if (m_endpoint && m_state == State::Connected)
        m_endpoint->send(message);
}

} // namespace rtmp
