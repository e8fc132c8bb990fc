#pragma once

// RTMP straight over TCP, or TLS for rtmps, with an optional HTTP proxy that
// the socket goes through by CONNECT.

#include "platform/rtmp/Transport.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QSslSocket>

#include <memory>

namespace rtmp {

class SocketTransport final : public Transport
{
    Q_OBJECT
public:
    explicit SocketTransport(bool tls, const QNetworkProxy &proxy = QNetworkProxy(QNetworkProxy::NoProxy),
                             QObject *parent = nullptr);
    ~SocketTransport() override;

    void open(const QString &host, quint16 port) override;
    void write(const QByteArray &bytes) override;
    void abort() override;
    qint64 pendingBytes() const override;

private:
    bool readAvailable(); // false when this transport was destroyed meanwhile
    void finish(const QString &error);

    std::unique_ptr<QSslSocket> m_socket;
    bool m_tls;
    bool m_done = false;
    QByteArray m_buffer; // one read buffer for the whole life, handed out as a view
};

} // namespace rtmp
