#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the web tests, plain or over TLS.
// One handler answers every request, and each request is kept as it came, so
// that a test can look at the bytes a client really sent. It can also stall:
// read the request and never answer.

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <optional>

namespace web_test {

struct HttpRequest
{
    QByteArray method;
    QByteArray target;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name, compared without regard to case.
    QByteArray header(const QByteArray &name) const;
};

struct HttpResponse
{
    int status = 200;
    QByteArray contentType = "text/xml; charset=utf-8";
    QByteArray body;
    bool stall = false; // never answer
};

inline HttpResponse stalled()
{
    HttpResponse response;
    response.stall = true;
    return response;
}

class LocalHttpServer : public QTcpServer
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest &request)>;

    explicit LocalHttpServer(Handler handler = {});

    // Listens on a free port; with a certificate and key, speaks only TLS.
    bool start();
    bool startTls(const QSslCertificate &certificate, const QSslKey &key);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // An address on this server, e.g. url(u"/ws/service?wsdl").
    QUrl url(const QString &pathAndQuery) const;
    const QList<HttpRequest> &requests() const { return m_requests; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void serve(QTcpSocket *socket, QByteArray &buffer);

    Handler m_handler;
    QList<HttpRequest> m_requests;
    std::optional<std::pair<QSslCertificate, QSslKey>> m_tls;
};

// A certificate for 127.0.0.1 signed by itself, made with the openssl tool in
// `dir`; the certificate's file is `dir/cert.pem`.
struct TlsIdentity
{
    QSslCertificate certificate;
    QSslKey key;
    QString certificatePath;
};
std::optional<TlsIdentity> makeSelfSignedIdentity(const QTemporaryDir &dir);

// Runs the event loop until `done` holds or `ms` have passed; says whether it held.
bool waitUntil(const std::function<bool()> &done, int ms = 10'000);

} // namespace web_test
