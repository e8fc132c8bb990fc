#pragma once

// A client of the service's media server for tests: a real RTMP session over
// TCP (or any transport that hands it bytes), with calls to make and waits
// for what the server says, so that a test reads as a conversation.

#include "platform/rtmp/Endpoint.h"
#include "platform/rtmp/Protocol.h"
#include "platform/rtmp/SharedObjectMessage.h"

#include <QObject>
#include <QTcpSocket>

#include <deque>
#include <functional>
#include <optional>

namespace testing_support {

class RtmpTestPeer : public QObject
{
    Q_OBJECT
public:
    explicit RtmpTestPeer(bool amf3 = true, QObject *parent = nullptr);

    // Over TCP: connects the socket and starts the handshake.
    bool connectTcp(quint16 port);
    // Over anything else: `write` carries our bytes, receive() takes the server's.
    void attach(std::function<void(const QByteArray &)> write);
    void receive(const QByteArray &bytes) { m_endpoint.receive(bytes); }

    // The seven connect arguments of a participant.
    static std::vector<amf::Value> identity(const QString &name, int userType = 3);
    // Sends connect and waits for its answer (_result or _error).
    std::optional<rtmp::Command> connectApp(const QString &app, std::vector<amf::Value> arguments);
    // Connects to a meeting of the default service as a participant, signed in
    // with the attendee id `id` when one is given; false on any failure.
    bool join(quint16 port, const QString &name, const QString &app = QStringLiteral("VelmoraV1/demo/1"),
              std::optional<double> id = std::nullopt);

    // A call with an id (answer awaited) on a message stream; returns the id.
    double call(const QString &method, std::vector<amf::Value> arguments = {}, quint32 streamId = 0);
    // A call without an answer (id 0).
    void notify(const QString &method, std::vector<amf::Value> arguments = {}, quint32 streamId = 0);
    std::optional<rtmp::Command> awaitResult(double id, int timeoutMs = 5'000);
    // The next call of the server to this client.
    std::optional<rtmp::Command> awaitCall(const QString &method, int timeoutMs = 5'000);
    // Answers a call of the server.
    void answer(double id, const amf::Value &value);
    // createStream and its answer: the new stream's id, or 0.
    quint32 createStream();
    // The next onStatus on that stream with that code; earlier other ones are passed over.
    std::optional<rtmp::Command> awaitStatus(quint32 streamId, const QString &code, int timeoutMs = 5'000);
    // The next message that `match` accepts, taken from what has come or will come.
    std::optional<rtmp::Message> await(const std::function<bool(const rtmp::Message &)> &match, int timeoutMs = 5'000);
    // The next shared-object message about `name`, decoded; `type` gets its message type.
    std::optional<rtmp::SharedObjectMessage> awaitSharedObject(const QString &name, quint8 *type = nullptr,
                                                               int timeoutMs = 5'000);

    void send(const rtmp::Message &message);
    void sendSharedObject(const QString &name, std::vector<rtmp::SharedObjectEvent> events, bool persistent = false);
    // A shared-object event with one key or one pair.
    static rtmp::SharedObjectEvent event(quint8 type, const QString &key = {}, const amf::Value &value = {});

    bool waitClosed(int timeoutMs = 5'000);
    bool isClosed() const { return m_closed; }
    bool hasFailed() const { return m_endpoint.hasFailed(); }
    // Every message received that no wait has taken yet.
    std::deque<rtmp::Message> &inbox() { return m_inbox; }

private:
    bool m_amf3;
    rtmp::Endpoint m_endpoint;
    QTcpSocket m_socket;
    std::function<void(const QByteArray &)> m_write;
    std::deque<rtmp::Message> m_inbox;
    double m_lastId = 1;
    bool m_closed = false;
};

} // namespace testing_support
