/*
 * Carries bytes over one TCP or TLS socket and turns the socket's signals into opened, received
 * and closed reports. Incoming data is drained through one reused buffer, and the end of the
 * connection, however it is signalled, goes through one function that drains first and reports
 * once. A done flag stops writes and reports after the end or an abort.
 */
#include "platform/rtmp/SocketTransport.h"

#include "platform/rtmp/Logging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace rtmp {

namespace {
constexpr qsizetype kReadSize = 256 * 1024;
}

SocketTransport::SocketTransport(bool tls, const QNetworkProxy &proxy, QObject *parent)
    : Transport(parent), m_socket(std::make_unique<QSslSocket>()), m_tls(tls), m_buffer(kReadSize, Qt::Uninitialized)
{
    m_socket->setProxy(proxy);
    m_socket->setReadBufferSize(0);
    connect(m_socket.get(), &QAbstractSocket::connected, this, [this] {
        // Small messages should go out at once instead of being held back to fill a packet. With
        // TLS the pipe is not open yet here; that waits for the encrypted signal.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (!m_tls)
            Q_EMIT opened();
    });
    connect(m_socket.get(), &QSslSocket::encrypted, this, [this] { Q_EMIT opened(); });
    connect(m_socket.get(), &QIODevice::readyRead, this, &SocketTransport::readAvailable);
    connect(m_socket.get(), &QAbstractSocket::disconnected, this, [this] { finish({}); });
    connect(m_socket.get(), &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        finish(error == QAbstractSocket::RemoteHostClosedError ? QString() : m_socket->errorString());
    });
    // TLS errors are never ignored: the handshake fails and the socket reports it.
    connect(m_socket.get(), &QSslSocket::sslErrors, this, [](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            qCWarning(lcRtmp) << "TLS error:" << error.errorString();
    });
}

SocketTransport::~SocketTransport()
{
    // Disconnect before aborting, since abort() can emit signals into an object that is being
    // destroyed.
    m_done = true;
    m_socket->disconnect(this);
    m_socket->abort();
}

void SocketTransport::open(const QString &host, quint16 port)
{
    if (m_tls)
        m_socket->connectToHostEncrypted(host, port);
    else
        m_socket->connectToHost(host, port);
}

qint64 SocketTransport::pendingBytes() const { return m_socket ? m_socket->bytesToWrite() : 0; }

void SocketTransport::write(const QByteArray &bytes)
{
    if (!m_done)
        m_socket->write(bytes);
}

void SocketTransport::abort()
{
    m_done = true;
    m_socket->disconnect(this);
    m_socket->abort();
}

bool SocketTransport::readAvailable()
{
    QPointer<SocketTransport> alive(this);
    while (!m_done) {
        const qint64 n = m_socket->read(m_buffer.data(), m_buffer.size());
        if (n <= 0)
            break;
        Q_EMIT received(QByteArrayView(m_buffer.constData(), n));
        // The handler may have deleted this object, so this must be tested before the loop reads
        // m_done again.
        if (!alive)
            return false;
    }
    return true;
}

void SocketTransport::finish(const QString &error)
{
    // An error is often followed by a disconnected signal; the second call stops here.
    if (m_done)
        return;
    // Bytes that came with the end still count.
    if (!readAvailable() || m_done)
        return;
    m_done = true;
    Q_EMIT closed(error);
}

} // namespace rtmp
