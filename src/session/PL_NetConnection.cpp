/*
 * Drives one RTMP link from the first attempt through later reconnects, with the reported status
 * codes deciding each step. A status enters at onStatus, goes to handleOutcome, which moves
 * m_state, switches the statistics timer and emits an outcome signal, and then leaves as
 * netStatus. After an unrequested close, two timers in a row lead back to connectToServer.
 * m_handleCloseEvent tells such a close from a requested one, and m_retries picks the proxy of the
 * next attempt. Statistics replies gather in the model, where their averages are stored too.
 */
#include "session/PL_NetConnection.h"

#include "session/Constants.h"
#include "session/FunctionHandlers.h"
#include "session/KissMetrics.h"
#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace session {

namespace {

void log(const QString &message) { LogManager::infoLog(message, PL_NetConnection::className.toString()); }

// A text of the launch parameters as a connect argument: none stays none.
amf::Value textArgument(const QString &text) { return text.isNull() ? amf::Value::null() : amf::Value(text); }

// A half goes up for negative values too: -2.5 gives -2, where std::round would give -3.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

} // namespace

PL_NetConnection::PL_NetConnection(device::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_connection(scheduler),
      m_client(std::make_unique<FunctionHandlers>(*this))
{
    m_connection.setClient(m_client.get(), m_client.get());
    // Registered first, so that every listener of netStatus sees the status after this handling.
    QObject::connect(&m_connection, &rtmp::Connection::status, this, &PL_NetConnection::onStatus);
}

PL_NetConnection::~PL_NetConnection()
{
    // Nothing the connection reports while it goes down reaches this half-destroyed object.
    QObject::disconnect(&m_connection, nullptr, this, nullptr);
    // m_client is declared after m_connection and so is destroyed before it; a pointer left here
    // would dangle while the connection is torn down.
    m_connection.setClient(nullptr, nullptr);
}

// A null or empty part adds nothing, but its slash stays, so the number of path segments does not
// change. versionFramework is glued to the application name: "7" gives the segment VelmoraV7.
QString PL_NetConnection::composeUri()
{
    const PL_RootVariableVO &p = *PL_ModelLocator::getInstance()->rootVariableVO();
    return u"rtmp://"_s + p.srv() + u'/' + FMS_APPLICATION_NAME + p.versionFramework() + u'/' + p.eventKey() + u'/' +
        p.presentationSessionId();
}

// A run of attempts without a success goes CONNECT, CONNECT, HTTP; from the fourth on the result
// is empty and the caller leaves the proxy as it was.
QString PL_NetConnection::proxySettingForAttempt(int attempt)
{
    switch (attempt) {
    case 1:
    case 2:
        return u"CONNECT"_s;
    case 3:
        return u"HTTP"_s;
    default:
        return {};
    }
}

void PL_NetConnection::connectToServer()
{
    PL_ModelLocator *model = PL_ModelLocator::getInstance();
    device::cancelTimer(m_scheduler, m_reconnectTimer);
    setState(Connecting);
    // An earlier close() cleared this; if it stayed false, a close reported before the success
    // status would be ignored.
    m_handleCloseEvent = true;
    ++m_retries;
    m_uri = composeUri();

    const QString setting = proxySettingForAttempt(m_retries);
    if (!setting.isEmpty()) {
        m_proxySetting = setting;
        m_connection.setProxyType(setting == u"HTTP" ? rtmp::Connection::ProxyType::Http
                                                     : rtmp::Connection::ProxyType::Connect);
    }

    const PL_RootVariableVO &p = *model->rootVariableVO();
    const User &user = *model->currentUser();
    log(u"connection #"_s + QString::number(m_retries) + u" url:"_s + m_uri + u", proxyType: "_s + m_proxySetting);
    log(u"connection name: "_s + user.name());
    log(u"connection email: "_s + p.em());

    m_connection.connectTo(QUrl(m_uri),
                           {
                               textArgument(user.name()),
                               textArgument(p.em()),
                               amf::Value(p.pl_al()),
                               amf::Value(user.userType()),
                               amf::Value(true),
                               textArgument(p.websrv()),
                               textArgument(user.deviceType()),
                           });
}

void PL_NetConnection::reconnect()
{
    if (m_state == Connected)
        return;
    log(u"reconnect url:"_s + m_uri);
    log(u"reconnect userType:"_s + amf::numberToString(PL_ModelLocator::getInstance()->currentUser()->userType()));
    device::cancelTimer(m_scheduler, m_reconnectTimer);
    // After an unexpected close this wait of 10 follows the one of 2000, so the attempt starts
    // about 2010 after the close, in the scheduler's unit.
    m_reconnectTimer = m_scheduler.after(this, RECONNECT_ATTEMPT_DELAY, [this] {
        m_reconnectTimer = 0;
        connectToServer();
    });
}

void PL_NetConnection::close()
{
    setState(NotConnected);
    // Must be false before m_connection.close(), as a closed status would otherwise schedule a
    // reconnect. It stays false until the next attempt.
    m_handleCloseEvent = false;
    // A reconnect already scheduled would undo the close.
    device::cancelTimer(m_scheduler, m_reconnectTimer);
    m_connection.close();
}

void PL_NetConnection::call(const QString &method, QObject *context, ResultHandler onResult, FaultHandler onFault,
                            amf::Elements args)
{
    m_connection.call(method, context, std::move(onResult), std::move(onFault), std::move(args));
}

void PL_NetConnection::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT currentStateChanged();
}

void PL_NetConnection::onStatus(const amf::Value &info)
{
    const QString code = info[u"code"].toString();
    log(u"netStatusEventHandler - code:"_s + code);
    log(u"netStatusEventHandler - uri:"_s + m_uri);
    log(u"netStatusEventHandler - connected:"_s + (m_connection.connected() ? u"true"_s : u"false"_s));
    QPointer<PL_NetConnection> alive(this);
    if (m_uri.isEmpty())
        log(u"netStatusEventHandler - URI is NULL, returning"_s);
    else
        handleOutcome(code, info);
    // The application object follows every status, after this connection's own handling.
    if (alive)
        Q_EMIT netStatus(info);
}

void PL_NetConnection::handleOutcome(const QString &code, const amf::Value &info)
{
    QPointer<PL_NetConnection> alive(this);
    if (code == NetConnectionCodes::CONNECT_SUCCESS) {
        m_retries = 0;
        m_handleCloseEvent = true;
        setState(Connected);
        startStatsPoll();
        Q_EMIT connectResult(info);
    } else if (code == NetConnectionCodes::CONNECT_REJECTED) {
        stopStatsPoll();
        // The count jumps to 3 before the signal, so a listener reads the maximum even after a
        // first attempt. The next attempt is then number 4, which keeps the current proxy.
        m_retries = MAX_CONNECTION_RETRIES;
        Q_EMIT connectRejected(info);
        if (alive)
            setState(NotConnected);
    } else if (code == NetConnectionCodes::CONNECT_FAILED) {
        stopStatsPoll();
        setState(NotConnected);
        KissMetrics::recordEvent(KissMetricsEvents::COULD_NOT_CONNECT_TO_MEETING);
        // A device never retries a failed attempt.
        Q_EMIT connectFail(info);
    } else if (code == NetConnectionCodes::CONNECT_CLOSED) {
        stopStatsPoll();
        if (!m_handleCloseEvent)
            return;
        Q_EMIT disconnectResult(info);
        // A listener may have closed the connection itself (the meeting is over).
        if (!alive || !m_handleCloseEvent)
            return;
        // Has to come before the timer fires: reconnect() does nothing while the state is
        // Connected.
        setState(NotConnected);
        device::cancelTimer(m_scheduler, m_reconnectTimer);
        m_reconnectTimer = m_scheduler.after(this, RECONNECT_DELAY, [this] {
            m_reconnectTimer = 0;
            reconnect();
        });
    }
}

void PL_NetConnection::startStatsPoll()
{
    // A second success status would otherwise leave two polls running and fill the window twice as
    // fast.
    stopStatsPoll();
    m_statsTimer = m_scheduler.every(this, STATS_TIMER, [this] {
        m_connection.call(u"getStats"_s, this, [this](const amf::Value &stats) { onStats(stats); }, {});
    });
}

void PL_NetConnection::stopStatsPoll() { device::cancelTimer(m_scheduler, m_statsTimer); }

void PL_NetConnection::onStats(const amf::Value &stats)
{
    // The window lives in the model, so a reset starts an empty one.
    PL_ModelLocator *model = PL_ModelLocator::getInstance();
    amf::Value &window = model->clientStatsArrayInPlace();
    if (!window.isArray())
        window = amf::Value::array();
    // With 13 records held, the newest 12 are kept and the append below makes 13 again. The new
    // array is built before the assignment replaces the one that is read.
    if (window.size() >= STATS_WINDOW) {
        const amf::Elements &held = window.elements();
        window = amf::Value::array(amf::Elements(held.end() - (STATS_WINDOW - 1), held.end()));
    }
    window.append(stats);

    double ping = 0, dropped = 0, out = 0, in = 0;
    for (const amf::Value &record : window.elements()) {
        ping += record[u"ping_rtt"].toNumber();
        dropped += record[u"msg_dropped"].toNumber();
        out += record[u"bw_out"].toNumber();
        in += record[u"bw_in"].toNumber();
    }
    // At least 1, because a record was just appended, so the divisions below are defined. Pings of
    // 40 and 45 average 42.5 and are stored as 43.
    const double count = double(window.size());
    model->setAvgPing(roundHalfUp(ping / count));
    model->setAvgMsgDropped(roundHalfUp(dropped / count));
    model->setAvgBWOut(roundHalfUp(out / count));
    model->setAvgBWIn(roundHalfUp(in / count));
}

} // namespace session
