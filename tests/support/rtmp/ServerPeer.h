#pragma once

// A scripted RTMP server for client tests: it listens on a free loopback
// port, speaks the server role over the wire core and lets a test read as a
// conversation. The client's connect and createStream are answered by
// themselves (unless told otherwise); everything else waits for expect().
// It can also misbehave: close at once, stay silent, drop the connection or
// send any bytes at all.

#include "platform/rtmp/Endpoint.h"
#include "platform/rtmp/Protocol.h"
#include "platform/rtmp/SharedObjectMessage.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <deque>
#include <memory>
#include <optional>

namespace testing_support {

class ServerPeer : public QObject
{
    Q_OBJECT
public:
    enum class Behaviour {
        Normal,
        CloseOnAccept, // takes the connection and closes it at once
        Silent,        // takes the connection and never says a word
    };

    explicit ServerPeer(QObject *parent = nullptr);
    ~ServerPeer() override;

    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString &path = QStringLiteral("app/instance")) const;
    // Also serves the HTTP tunnel, on a port of its own; returns that port.
    quint16 listenTunnel();
    // The paths of the tunnel requests so far, in order.
    const QList<QByteArray> &tunnelRequests() const { return m_tunnelRequests; }
    // A loopback port where nothing listens.
    static quint16 closedPort();

    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }
    // When off, connect is queued for expect() like any call and not answered.
    void setAnswerConnect(bool on) { m_answerConnect = on; }
    // Rejects the next connect with this information object.
    void setRejectConnect(const amf::Value &info) { m_reject = info; }

    // The connect of the current client, once it came.
    const std::optional<rtmp::Command> &connectCommand() const { return m_connect; }
    bool waitForConnect(int timeoutMs = 5000);
    bool hasClient() const { return bool(m_socket) || m_tunnelOpen; }
    // Waits until the client is gone.
    bool waitForDisconnect(int timeoutMs = 5000);

    // Server to client.
    void inject(const rtmp::Message &message);
    void injectCall(const QString &method, double transactionId, std::vector<amf::Value> arguments,
                    rtmp::ValueEncoding encoding = rtmp::ValueEncoding::Amf3, quint32 streamId = 0);
    void injectOneWay(const QString &method, std::vector<amf::Value> arguments);
    void injectResult(double transactionId, const amf::Value &value, quint32 streamId = 0);
    void injectError(double transactionId, const amf::Value &info, quint32 streamId = 0);
    void injectStatus(quint32 streamId, const QString &code, const QString &level = QStringLiteral("status"));
    void injectSharedObject(const rtmp::SharedObjectMessage &message,
                            quint8 type = rtmp::MessageType::SharedObjectAmf3);
    void injectBytes(const QByteArray &bytes);
    void drop();

    // Client to server: the next message other than housekeeping and media
    // (a failure is added when it does not match or does not come).
    std::optional<rtmp::Command> expectCall(const QString &method, int timeoutMs = 5000);
    std::optional<rtmp::SharedObjectMessage> expectSharedObject(const QString &name, int timeoutMs = 5000);
    // The next message of this type, media included; others of that kind are skipped.
    std::optional<rtmp::Message> expectMessage(quint8 type, int timeoutMs = 5000);
    // True when nothing but housekeeping and media comes within `ms`.
    bool expectNothing(int ms);

    // Everything the client sent, in order, for tests that look at it whole.
    const std::vector<rtmp::Message> &received() const { return m_all; }

private:
    void accept();
    void startSession(std::function<void(const QByteArray &)> write);
    void onMessage(const rtmp::Message &message);
    void write(const QByteArray &bytes);
    void acceptTunnel();
    void serveTunnel(QTcpSocket *socket);
    std::optional<rtmp::Message> next(int timeoutMs, const std::function<bool(const rtmp::Message &)> &wanted);

    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<rtmp::Endpoint> m_endpoint;
    Behaviour m_behaviour = Behaviour::Normal;
    bool m_answerConnect = true;
    std::optional<amf::Value> m_reject;
    std::optional<rtmp::Command> m_connect;
    double m_nextStreamId = 1;
    std::function<void(const QByteArray &)> m_write;
    QTcpServer m_tunnelServer;
    std::unique_ptr<QTcpSocket> m_tunnelSocket;
    QByteArray m_tunnelBuffer;
    QByteArray m_tunnelPending; // bytes for the client's next reply
    QList<QByteArray> m_tunnelRequests;
    bool m_tunnelOpen = false;
    std::deque<rtmp::Message> m_queue;
    std::vector<rtmp::Message> m_all;
};

} // namespace testing_support
