#pragma once

// The server's side of one client's RTMP session: it admits or rejects the
// connect, hands calls to the registry, shared-object and media messages to
// the host, answers, calls the client in turn, pings it and drops it when it
// falls silent. Its bytes travel over a ByteChannel, direct or tunnelled.

#include "CallRegistry.h"

#include "platform/amf/Value.h"
#include "platform/device/Scheduler.h"
#include "platform/rtmp/Endpoint.h"

#include <QPointer>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace service {

class ByteChannel;
class ClientSession;

// Who a client says it is: the connect call's arguments, in their order.
struct ClientIdentity
{
    QString screenName;
    QString email;
    double attendeeId = std::nan("");
    int userType = 0;
    QString webHost;
    QString deviceType;

    static constexpr int kArgumentCount = 7;
    // std::nullopt when there are too few arguments or the name is empty.
    static std::optional<ClientIdentity> fromConnectArguments(const std::vector<amf::Value> &arguments);
};

// What a session needs from the server around it.
class SessionHost
{
public:
    struct Admission
    {
        bool accepted = false;
        QString description; // why, when rejected
    };

    virtual ~SessionHost() = default;
    virtual Admission admit(ClientSession &session, const QString &app) = 0;
    // Applications that anybody may connect to without a participant's arguments.
    virtual bool admitsWithoutIdentity(const QString &) const { return false; }
    virtual const CallRegistry &calls() const = 0;
    virtual void sharedObjectMessage(ClientSession &session, const rtmp::Message &message) = 0;
    virtual void mediaMessage(ClientSession &session, const rtmp::Message &message) = 0;
};

class ClientSession : public QObject
{
    Q_OBJECT
public:
    enum class State { Handshaking, AwaitingConnect, Connected, Closed };

    struct Settings
    {
        int pingIntervalMs = 10'000;
        int callTimeoutMs = 30'000;
    };

    // The result of a call to the client: ok, and the value (or the error object).
    using ResultHandler = std::function<void(bool ok, const amf::Value &value)>;

    ClientSession(ByteChannel *channel, SessionHost &host, device::Scheduler &scheduler, Settings settings,
                  QObject *parent = nullptr);
    ~ClientSession() override;

    State state() const { return m_state; }
    QString peerName() const { return m_peerName; }
    const ClientIdentity &identity() const { return m_identity; }
    const QString &app() const { return m_app; }
    // The client's objectEncoding is 3: shared objects and calls go to it in AMF3.
    bool usesAmf3() const { return m_amf3; }

    // The participant's id in its meeting's attendee list; 0 until it has one.
    double uniqueId() const { return m_uniqueId; }
    void setUniqueId(double id) { m_uniqueId = id; }
    // Signed in as a presenter of the meeting it joined, as the sign-in said (not the client).
    bool isPresenter() const { return m_presenter; }
    void setPresenter(bool presenter) { m_presenter = presenter; }

    // What the session has measured of its line.
    struct Counters
    {
        qint64 bytesIn = 0;
        qint64 bytesOut = 0;
        double roundTripMs = -1; // the last ping's, or one given by the speed test; -1: none yet
        qint64 connectedAt = 0;  // the scheduler's time of the accepted connect
    };
    const Counters &counters() const { return m_counters; }
    void noteRoundTrip(double ms) { m_counters.roundTripMs = ms; }

    // Answers a call that wants one (id not 0); `_result` with one value, or `_error`.
    void reply(const IncomingCall &call, const amf::Value &value);
    void fail(const IncomingCall &call, const QString &description);
    // onStatus on a message stream.
    void sendStatus(quint32 streamId, const QString &code, const QString &description,
                    const QString &level = QStringLiteral("status"));
    // Calls a method of the client. With a handler the call awaits its result,
    // which is dropped once `context` has gone.
    void call(const QString &method, std::vector<amf::Value> arguments, QObject *context = nullptr,
              ResultHandler onResult = {});
    void send(const rtmp::Message &message);
    void sendUserControl(quint16 event, quint32 value);

    // A new message stream of this connection (createStream).
    quint32 createStream();
    bool hasStream(quint32 streamId) const;

    void close(const QString &reason);
    // Closes after `delayMs`, so that what was last sent (a call that ends the
    // meeting for this client) has reached it first.
    void closeLater(int delayMs, const QString &reason);
    // Stops reading and answering (bytes wait until it resumes).
    void setStalled(bool stalled);
    void sendRubbish();

Q_SIGNALS:
    // Once, when the connect has been accepted and answered.
    void connected(service::ClientSession *session);
    // Once, when the session has ended for whatever reason.
    void closed(service::ClientSession *session);

private:
    struct PendingCall
    {
        QPointer<QObject> context;
        ResultHandler onResult;
        device::Scheduler::TimerId timeout = 0;
    };

    void onMessage(const rtmp::Message &message);
    void onCommand(const rtmp::Command &command, quint32 streamId);
    void onConnect(const rtmp::Command &command);
    void onResult(const rtmp::Command &command);
    void onTick();
    void onUserControl(const rtmp::Message &message);
    void write(const QByteArray &bytes);
    rtmp::ValueEncoding encoding() const;

    QPointer<ByteChannel> m_channel;
    SessionHost &m_host;
    device::Scheduler &m_scheduler;
    Settings m_settings;
    rtmp::Endpoint m_endpoint;
    QString m_peerName;
    State m_state = State::Handshaking;
    ClientIdentity m_identity;
    QString m_app;
    bool m_amf3 = false;
    double m_uniqueId = 0;
    bool m_presenter = false;
    Counters m_counters;
    bool m_stalled = false;
    QByteArray m_held;     // written while stalled
    int m_silentTicks = 0; // ping intervals since the client was last heard
    double m_lastCallId = 0;
    std::map<double, PendingCall> m_pending;
    std::vector<quint32> m_streams;
};

} // namespace service
