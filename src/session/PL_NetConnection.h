#pragma once

// The client's one connection to the meeting's application on the media
// server. It composes the meeting's address and the connect arguments from
// the launch parameters and the participant, picks the proxy setting by
// attempt, turns the RTMP status codes into four outcome signals of its own,
// reconnects after an unexpected close and polls the server's statistics
// while connected. It lives for the whole run: model resets keep it, so its
// attempt counter, client object and timers survive reconnections.

#include "platform/rtmp/Connection.h"
#include "session/ServerCalls.h"

#include <QObject>

#include <memory>

namespace session {

class FunctionHandlers;

class PL_NetConnection : public QObject, public ServerCalls
{
    Q_OBJECT
    Q_INTERFACES(session::ServerCalls)
    Q_PROPERTY(int currentState READ currentState NOTIFY currentStateChanged)
    Q_PROPERTY(int numConnectionRetries READ numConnectionRetries WRITE setNumConnectionRetries)
    Q_PROPERTY(QString uri READ uri)
    Q_PROPERTY(bool connected READ connected)
    Q_PROPERTY(QString protocol READ protocol)

public:
    enum State { NotConnected = 0, Connecting = 1, Connected = 2 };
    Q_ENUM(State)

    // The names of the four outcomes, as the signals below carry them.
    static constexpr QStringView ON_CONNECT_SUCCESS = u"connectResult";
    static constexpr QStringView ON_CONNECT_REJECTED = u"connectRejected";
    static constexpr QStringView ON_CONNECT_FAIL = u"connectFail";
    static constexpr QStringView ON_DISCONNECTED = u"disconnectResult";

    static constexpr int MAX_CONNECTION_RETRIES = 3;
    static constexpr int STATS_TIMER = 5000;
    static constexpr int RECONNECT_DELAY = 2000;
    static constexpr int RECONNECT_ATTEMPT_DELAY = 10;
    static constexpr int STATS_WINDOW = 13;
    static constexpr QStringView FMS_APPLICATION_NAME = u"VelmoraV";
    static constexpr QStringView className = u"PL_NetConnection";

    explicit PL_NetConnection(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~PL_NetConnection() override;

    // One connect attempt with the current launch parameters and participant.
    void connectToServer();
    // Unless connected, a new attempt shortly.
    void reconnect();
    // A close the client asks for: no unexpected-close handling and no reconnect follow.
    void close();

    void call(const QString &method, QObject *context, ResultHandler onResult, FaultHandler onFault,
              amf::Elements args) override;

    int currentState() const { return m_state; }
    int numConnectionRetries() const { return m_retries; }
    void setNumConnectionRetries(int count) { m_retries = count; }
    // The address of the last attempt; empty before the first.
    QString uri() const { return m_uri; }
    bool connected() const { return m_connection.connected(); }
    QString protocol() const { return m_connection.protocol(); }

    // The address that connectToServer composes from the current launch parameters.
    static QString composeUri();
    // The proxy setting of an attempt ("CONNECT", "HTTP"); empty where the previous one stays.
    static QString proxySettingForAttempt(int attempt);

    FunctionHandlers &client() const { return *m_client; }
    // The RTMP connection underneath, for shared objects and streams.
    rtmp::Connection &rtmpConnection() { return m_connection; }

Q_SIGNALS:
    void connectResult(const amf::Value &info);
    void connectRejected(const amf::Value &info);
    void connectFail(const amf::Value &info);
    void disconnectResult(const amf::Value &info);
    // Every status of the connection, after the connection's own handling.
    void netStatus(const amf::Value &info);
    void currentStateChanged();

private:
    void onStatus(const amf::Value &info);
    void handleOutcome(const QString &code, const amf::Value &info);
    void setState(State state);
    void startStatsPoll();
    void stopStatsPoll();
    void onStats(const amf::Value &stats);

    device::Scheduler &m_scheduler;
    rtmp::Connection m_connection;
    std::unique_ptr<FunctionHandlers> m_client;
    State m_state = NotConnected;
    int m_retries = 0;
    bool m_handleCloseEvent = true;
    QString m_uri;
    QString m_proxySetting;
    device::Scheduler::TimerId m_statsTimer = 0;
    device::Scheduler::TimerId m_reconnectTimer = 0;
};

} // namespace session
