#pragma once

// A client's connection to an RTMP application: connect with arguments,
// status reports as information objects, calls to the server with result and
// fault handlers, and a client object for the server's calls. Streams and
// shared objects ride on it. Everything is asynchronous on the caller's thread.

#include "platform/amf/Value.h"
#include "platform/device/Scheduler.h"
#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/Endpoint.h"
#include "platform/rtmp/Protocol.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

namespace rtmp {

class SharedObject;
class Stream;
class Transport;

namespace StatusCode {
inline constexpr char16_t ConnectSuccess[] = u"NetConnection.Connect.Success";
inline constexpr char16_t ConnectRejected[] = u"NetConnection.Connect.Rejected";
inline constexpr char16_t ConnectFailed[] = u"NetConnection.Connect.Failed";
inline constexpr char16_t ConnectClosed[] = u"NetConnection.Connect.Closed";
inline constexpr char16_t CallFailed[] = u"NetConnection.Call.Failed";
} // namespace StatusCode

// An information object as status and faults carry it.
amf::Value statusInfo(const QString &level, const QString &code, const QString &description);

class Connection : public QObject
{
    Q_OBJECT
public:
    // How the next attempt reaches the server.
    enum class ProxyType {
        None,    // straight to the host
        Connect, // through the system's HTTP proxy when it names one, else straight
        Http,    // the HTTP tunnel
    };

    using ResultHandler = std::function<void(const amf::Value &result)>;
    using FaultHandler = std::function<void(const amf::Value &info)>;

    static constexpr quint16 kDefaultPort = 1935;

    explicit Connection(device::Scheduler &scheduler, QObject *parent = nullptr);
    ~Connection() override;

    void setProxyType(ProxyType type) { m_proxyType = type; }
    ProxyType proxyType() const { return m_proxyType; }
    // Connect attempts that get no answer fail after this long.
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    // Calls that get no answer fault after this long.
    void setCallTimeout(int ms) { m_callTimeoutMs = ms; }
    // The object the server's calls land on, used while `context` lives.
    void setClient(QObject *context, ClientObject *client);

    // Connects to rtmp://host[:port]/app[/instance] (or rtmps://) with the
    // extra arguments after the command object. Ends an earlier connection.
    void connectTo(const QUrl &url, std::vector<amf::Value> arguments = {});
    // Ends the connection; a Closed status follows when it was connected.
    void close();

    bool connected() const { return m_state == State::Connected; }
    // What waits to be sent on to the server.
    qint64 pendingBytes() const;
    QString uri() const { return m_uri; }
    // "rtmp", "rtmps" or "rtmpt"; empty before the first attempt.
    QString protocol() const { return m_protocol; }

    // Calls a method of the server. Without handlers no answer is asked for.
    // A call that cannot be sent, times out or meets a close gets a fault.
    void call(const QString &method, QObject *context, ResultHandler onResult, FaultHandler onFault,
              std::vector<amf::Value> arguments = {});

    device::Scheduler &scheduler() const { return m_scheduler; }

Q_SIGNALS:
    // Every status of the connection: {level, code, description} and, from
    // the server, whatever else it put in (a rejection's `application`).
    void status(const amf::Value &info);

private:
    friend class SharedObject;
    friend class Stream;

    enum class State { Idle, Connecting, Connected, Closed };

    struct PendingCall
    {
        QPointer<QObject> context;
        ResultHandler onResult;
        FaultHandler onFault;
        device::Scheduler::TimerId timer = 0;
        std::function<void(const Command &)> internal; // answers the connection itself waits for
    };

    void startTransport(const QString &host, quint16 port, bool tls);
    void onOpened();
    void onMessage(const Message &message);
    void onCommand(const Command &command, const Message &message);
    void onDataMessage(const DataMessage &data, const Message &message);
    void onConnectAnswer(const Command &command);
    void answerServerCall(const Command &command, quint32 streamId);
    void end(QStringView code, const QString &description, bool error);
    void faultAll(const QString &description);
    void emitStatus(const amf::Value &info);

    // For streams and shared objects.
    void sendCommand(const Command &command, ValueEncoding encoding, quint32 streamId);
    void sendMessage(const Message &message);
    double sendInternalCall(const QString &method, std::vector<amf::Value> arguments,
                            std::function<void(const Command &)> onAnswer);
    void registerStream(quint32 id, Stream *stream);
    void unregisterStream(quint32 id, const Stream *stream);
    void registerSharedObject(SharedObject *so);
    void unregisterSharedObject(const SharedObject *so);

    device::Scheduler &m_scheduler;
    ProxyType m_proxyType = ProxyType::Connect;
    int m_connectTimeoutMs = 10000;
    int m_callTimeoutMs = 30000;
    QPointer<QObject> m_clientContext;
    ClientObject *m_client = nullptr;

    State m_state = State::Idle;
    QString m_uri;
    QString m_protocol;
    std::unique_ptr<Transport> m_transport;
    std::unique_ptr<Endpoint> m_endpoint;
    Command m_connectCommand;
    device::Scheduler::TimerId m_connectTimer = 0;
    double m_nextTransaction = 2; // 1 is connect
    std::map<double, PendingCall> m_pending;
    std::unordered_map<quint32, QPointer<Stream>> m_streams;
    std::unordered_map<QString, QPointer<SharedObject>> m_sharedObjects;
    quint64 m_generation = 0; // counts attempts, so that late posts of an old one are dropped
};

} // namespace rtmp
