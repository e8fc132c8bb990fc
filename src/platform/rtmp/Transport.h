#pragma once

// The byte pipe under a connection: a TCP (or TLS) socket, possibly through an
// HTTP proxy, or the HTTP tunnel. A transport reports each outcome once:
// opened, then bytes, then closed, or closed without having opened.

#include <QByteArrayView>
#include <QObject>
#include <QString>

namespace rtmp {

class Transport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void open(const QString &host, quint16 port) = 0;
    virtual void write(const QByteArray &bytes) = 0;
    // Ends the pipe without a closed() report.
    virtual void abort() = 0;
    // Bytes written but not yet sent on: a slow uplink lets them pile up.
    virtual qint64 pendingBytes() const { return 0; }

Q_SIGNALS:
    void opened();
    // Valid only during the call; the transport reuses the memory.
    void received(QByteArrayView bytes);
    // `error` is empty for an orderly end by the peer.
    void closed(const QString &error);
};

} // namespace rtmp
