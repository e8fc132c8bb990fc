/*
 * Serves HTTP to tests from a loopback port the system picks, and holds helpers for a throwaway
 * certificate and for waiting. Each accepted connection gets a socket and its own byte buffer, and
 * serve() runs again on every arrival until the buffer holds a whole request. The request is then
 * recorded, passed to the handler and answered, after which the connection closes. All of this
 * runs on the event loop, so a test must keep that loop turning, which waitUntil() does.
 */
#include "LocalHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace web_test {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

// An absent header and one with an empty value both come back as an empty array.
QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

LocalHttpServer::LocalHttpServer(Handler handler) : m_handler(std::move(handler)) {}

// Port 0 asks the system for a free port, so url() gives a usable address only after this has
// succeeded.
bool LocalHttpServer::start() { return listen(QHostAddress::LocalHost, 0); }

bool LocalHttpServer::startTls(const QSslCertificate &certificate, const QSslKey &key)
{
    // Set before listening, because incomingConnection() decides between TLS and plain by this
    // member.
    m_tls.emplace(certificate, key);
    return start();
}

QUrl LocalHttpServer::url(const QString &pathAndQuery) const
{
    // The path goes in last, so that percent escapes in it, such as %20, are not taken for places
    // to fill.
    return QUrl(u"%1://127.0.0.1:%2%3"_s.arg(m_tls ? u"https"_s : u"http"_s).arg(serverPort()).arg(pathAndQuery));
}

void LocalHttpServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket = nullptr;
    if (m_tls) {
        auto *tls = new QSslSocket(this);
        tls->setSocketDescriptor(descriptor);
        // Certificate and key must be in place before startServerEncryption() begins the
        // handshake.
        tls->setLocalCertificate(m_tls->first);
        tls->setPrivateKey(m_tls->second);
        tls->setPeerVerifyMode(QSslSocket::VerifyNone);
        tls->startServerEncryption();
        socket = tls;
    } else {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    }
    // The lambda shares ownership of the buffer, so bytes gathered over several readyRead signals
    // last as long as the connection.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        serve(socket, *buffer);
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LocalHttpServer::serve(QTcpSocket *socket, QByteArray &buffer)
{
    // For "GET / HTTP/1.1\r\n\r\n" this is 14, and the body would start at 18, past the four bytes
    // of the blank line.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    HttpRequest request;
    // Splitting at '\n' leaves a '\r' on the lines, which the trimming below removes.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    EXPECT_TRUE(request.header("Transfer-Encoding").isEmpty()) << "chunked requests are not served here";
    // Without the header this is 0, and the request is complete at the blank line.
    const qsizetype length = request.header("Content-Length").toLongLong();
    // Nothing has been taken from the buffer yet, so the next arrival parses the head again from
    // the start.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    // Recorded before the handler runs, so that a stalled request shows up in requests() too.
    m_requests.append(request);

    const HttpResponse response = m_handler ? m_handler(request) : HttpResponse{404, "text/plain", "nothing here"};
    if (response.stall)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    // Qt sends what is still waiting to be written before it closes the connection.
    socket->disconnectFromHost();
}

std::optional<TlsIdentity> makeSelfSignedIdentity(const QTemporaryDir &dir)
{
    const QString certificatePath = dir.filePath(u"cert.pem"_s);
    const QString keyPath = dir.filePath(u"key.pem"_s);
    QProcess openssl;
    // The tool's error output joins its normal output, so the failure message below can show it.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(u"openssl"_s,
                  {u"req"_s,
                   u"-x509"_s,
                   u"-newkey"_s,
                   u"ec"_s,
                   u"-pkeyopt"_s,
                   u"ec_paramgen_curve:prime256v1"_s,
                   u"-nodes"_s,
                   u"-days"_s,
                   u"2"_s,
                   u"-subj"_s,
                   u"/CN=127.0.0.1"_s,
                   u"-addext"_s,
                   u"subjectAltName=IP:127.0.0.1"_s,
                   u"-keyout"_s,
                   keyPath,
                   u"-out"_s,
                   certificatePath});
    if (!openssl.waitForFinished(30'000) || openssl.exitCode() != 0) {
        ADD_FAILURE() << "openssl failed: " << openssl.readAll().toStdString();
        return std::nullopt;
    }
    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    TlsIdentity identity{
        QSslCertificate(&certificateFile, QSsl::Pem), QSslKey(&keyFile, QSsl::Ec, QSsl::Pem), certificatePath};
    if (identity.certificate.isNull() || identity.key.isNull())
        return std::nullopt;
    return identity;
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    // The ticks wake the loop, so that a wait for more events cannot outlast the deadline.
    QTimer tick;
    tick.start(10);
    const QDeadlineTimer deadline(ms);
    // The condition is tested before the deadline, so one that already holds succeeds even with no
    // time left.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace web_test
