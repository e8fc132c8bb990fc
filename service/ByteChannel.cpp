#include "ByteChannel.h"

#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace service {

TcpChannel::TcpChannel(QTcpSocket *socket, QObject *parent) : ByteChannel(parent), m_socket(socket)
{
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpChannel::readAll);
    // Closing waits for the written bytes to leave; the channel goes once the socket is down.
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (!std::exchange(m_closed, true))
            Q_EMIT closed();
        deleteLater();
    });
}

void TcpChannel::write(const QByteArray &bytes)
{
    if (!m_closed)
        m_socket->write(bytes);
}

void TcpChannel::close()
{
    if (m_closed)
        return;
    m_socket->disconnectFromHost();
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        if (!std::exchange(m_closed, true))
            Q_EMIT closed();
        deleteLater();
    }
}

void TcpChannel::setReading(bool reading)
{
    m_reading = reading;
    if (reading)
        readAll();
}

QString TcpChannel::peerName() const
{
    return m_socket->peerAddress().toString() + u':' + QString::number(m_socket->peerPort());
}

void TcpChannel::readAll()
{
    // While stalled the bytes stay in the socket and TCP's window pushes back.
    if (m_reading && !m_closed && m_socket->bytesAvailable() > 0)
        Q_EMIT received(m_socket->readAll());
}

} // namespace service
