#pragma once

// One client's byte stream, whatever carries it: a TCP socket or a session of
// the HTTP tunnel. The RTMP side reads and writes through it alone.

#include <QByteArray>
#include <QObject>

class QTcpSocket;

namespace service {

class ByteChannel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void write(const QByteArray &bytes) = 0;
    // Ends the stream; closed() follows, at most once.
    virtual void close() = 0;
    // Stops and resumes delivering received bytes (they are kept meanwhile).
    virtual void setReading(bool reading) = 0;
    virtual QString peerName() const = 0;

Q_SIGNALS:
    void received(const QByteArray &bytes);
    void closed();
};

class TcpChannel final : public ByteChannel
{
    Q_OBJECT
public:
    // Takes the socket over; deletes itself once the socket has disconnected.
    explicit TcpChannel(QTcpSocket *socket, QObject *parent = nullptr);

    void write(const QByteArray &bytes) override;
    void close() override;
    void setReading(bool reading) override;
    QString peerName() const override;

private:
    void readAll();

    QTcpSocket *m_socket;
    bool m_reading = true;
    bool m_closed = false;
};

} // namespace service
