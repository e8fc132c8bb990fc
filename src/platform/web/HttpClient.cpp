/*
 * Starts HTTP requests on one shared network manager and returns a handle for stopping each.
 * Public calls first check the address; a request that cannot start goes to failSoon, the others
 * get their common settings from makeRequest and go on to track. Both paths end in a TransferWatch
 * that holds the handlers, so a caller sees failures and results in the same way.
 */
#include "platform/web/HttpClient.h"

#include "platform/web/Logging.h"
#include "platform/web/Tls.h"
#include "platform/web/TransferWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

namespace web {

namespace {

// A form field's name or file name inside its quoted header value, escaped as
// browsers do, so that no name can end the quotes or the header line.
QByteArray formQuoted(const QString &name)
{
    // A percent sign is left as it is, so a name that already contains %22 looks the same as one
    // with a quote.
    QByteArray out = name.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return out;
}

QString refusedScheme(const QUrl &url)
{
    return u"Only http and https addresses are fetched, not %1"_s.arg(displayUrl(url));
}

} // namespace

bool isFetchableUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http"_L1 || scheme == "https"_L1);
}

QString displayUrl(const QUrl &url) { return url.toDisplayString(QUrl::RemoveUserInfo); }

Transfer::Transfer(TransferWatch *watch) : m_watch(watch) {}

// The pointer turns null once the watch is destroyed, so a handle may outlive its transfer.
// Dropping the handle does not cancel anything.
void Transfer::cancel()
{
    if (m_watch)
        m_watch->cancel();
}

bool Transfer::isRunning() const { return m_watch && m_watch->isRunning(); }

HttpClient::HttpClient(device::Scheduler &scheduler, QObject *parent) : HttpClient(scheduler, Limits(), parent) {}

HttpClient::HttpClient(device::Scheduler &scheduler, Limits limits, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_limits(limits), m_network(std::make_unique<QNetworkAccessManager>()),
      m_trustGeneration(trustGeneration())
{}

// Defined here because destroying the unique_ptr needs the full type of the network manager, which
// the header only declares.
HttpClient::~HttpClient() = default;

QNetworkRequest HttpClient::makeRequest(const QUrl &url)
{
    // A kept-alive connection was accepted under the trust settings of its time. When the
    // generation has changed, the cache is emptied so that the next request has to connect anew.
    if (m_trustGeneration != trustGeneration()) {
        m_network->clearConnectionCache();
        m_trustGeneration = trustGeneration();
    }
    QNetworkRequest request(url);
    applyTlsConfiguration(request);
    // Redirects stay on http or https and never step down from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Velmora"_s);
    return request;
}

Transfer HttpClient::get(const QUrl &url, QObject *context, HttpDoneHandler onDone)
{
    return get(url, context, {}, std::move(onDone));
}

Transfer HttpClient::get(const QUrl &url, QObject *context, HttpProgressHandler onProgress, HttpDoneHandler onDone)
{
    if (!isFetchableUrl(url))
        return failSoon(context, std::move(onDone), refusedScheme(url));
    // The last argument asks for progress of the bytes received; upload leaves it out, as there
    // the bytes sent matter.
    return track(m_network->get(makeRequest(url)), context, std::move(onProgress), std::move(onDone), true);
}

Transfer HttpClient::post(const QUrl &url, const QByteArray &contentType, const QByteArray &body,
                          const QList<std::pair<QByteArray, QByteArray>> &headers, QObject *context,
                          HttpDoneHandler onDone)
{
    if (!isFetchableUrl(url))
        return failSoon(context, std::move(onDone), refusedScheme(url));
    QNetworkRequest request = makeRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // Set last, so an entry here replaces a header of the same name set before, the content type
    // included.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return track(m_network->post(request, body), context, {}, std::move(onDone));
}

Transfer HttpClient::upload(const QUrl &url, const QString &filePath, const QString &fieldName, QObject *context,
                            HttpProgressHandler onProgress, HttpDoneHandler onDone)
{
    if (!isFetchableUrl(url))
        return failSoon(context, std::move(onDone), refusedScheme(url));
    auto multiPart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    // As a child of the multipart object, the file is freed with it on the early return below and,
    // after a successful start, with the reply.
    auto *file = new QFile(filePath, multiPart.get());
    if (!file->open(QIODevice::ReadOnly))
        return failSoon(context, std::move(onDone), u"Cannot read %1: %2"_s.arg(filePath, file->errorString()));

    // Only the bare name is sent, which keeps the local folders out of the request.
    const QString fileName = QFileInfo(filePath).fileName();
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      "form-data; name=\"" + formQuoted(fieldName) + "\"; filename=\"" + formQuoted(fileName) + '"');
    // The type is judged by the extension alone, without reading the file; an unknown one is sent
    // as plain bytes.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    part.setRawHeader("Content-Type", type.isDefault() ? QByteArray("application/octet-stream") : type.name().toUtf8());
    part.setBodyDevice(file);
    multiPart->append(part);

    QNetworkReply *reply = m_network->post(makeRequest(url), multiPart.get());
    // Released only once the reply exists; until then the unique_ptr owns the body.
    multiPart.release()->setParent(reply); // the body must outlive the transfer, and no longer
    return track(reply, context, std::move(onProgress), std::move(onDone));
}

Transfer HttpClient::failSoon(QObject *context, HttpDoneHandler onDone, const QString &error)
{
    qCWarning(lcWeb).noquote() << error;
    // A watch without a reply still gives the caller a handle to cancel, and the late report means
    // that onDone does not run before the caller has that handle.
    auto *watch = new TransferWatch(nullptr, context, m_scheduler, m_limits, {}, std::move(onDone));
    watch->failSoon(error);
    return Transfer(watch);
}

Transfer HttpClient::track(QNetworkReply *reply, QObject *context, HttpProgressHandler onProgress,
                           HttpDoneHandler onDone, bool reportsReceived)
{
    return Transfer(new TransferWatch(
        reply, context, m_scheduler, m_limits, std::move(onProgress), std::move(onDone), reportsReceived));
}

} // namespace web
