/*
 * Loads a service description over HTTP and uses it to send SOAP calls. loadDescription drops the
 * old description, and descriptionArrived stores the new one only after it has passed every check,
 * so call() finds either a checked description or none. A call is validated, written as an
 * envelope by writeSoapRequest and posted, and its reply is read by readSoapResponse and handed to
 * one of the caller's two handlers. Problems found before sending take the same fault handler,
 * through failCall.
 */
#include "platform/web/SoapClient.h"

#include "platform/device/Scheduler.h"
#include "platform/web/Logging.h"

using namespace Qt::StringLiterals;

namespace web {

namespace {

// Descriptions and answers are small; a larger one is not what we asked for.
constexpr qint64 kMaxDocumentBytes = 4 << 20;

// SOAP writes the action between double quotes, and an empty action becomes a pair of quotes with
// nothing between.
QByteArray quotedAction(const QString &action) { return '"' + action.toUtf8() + '"'; }

} // namespace

SoapClient::SoapClient(device::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_http(scheduler)
{
    // Works on a copy of the current limits, so those not named here keep their values.
    HttpClient::Limits limits = m_http.limits();
    limits.maxReplyBytes = kMaxDocumentBytes;
    m_http.setLimits(limits);
}

SoapClient::~SoapClient() = default;

void SoapClient::setTimeout(int ms)
{
    HttpClient::Limits limits = m_http.limits();
    limits.idleTimeoutMs = ms;
    m_http.setLimits(limits);
}

void SoapClient::loadDescription(const QUrl &url)
{
    // The old load is cancelled and the old description dropped first, so until the new one is
    // accepted isReady() is false and call() reports a fault.
    m_loading.cancel();
    m_description.reset();
    m_descriptionUrl = url;
    qCInfo(lcWeb).noquote() << "Loading the service description" << displayUrl(url);
    m_loading = m_http.get(url, this, [this, url](const HttpReply &reply) { descriptionArrived(url, reply); });
}

void SoapClient::descriptionArrived(const QUrl &url, const HttpReply &reply)
{
    const QString where = displayUrl(url);
    // Leaves m_description untouched, and loadDescription has already emptied it, so after a
    // failure there is no description.
    const auto fail = [this](const QString &detail) {
        qCWarning(lcWeb).noquote() << detail;
        Q_EMIT serviceFailed(detail);
    };
    if (!reply.ok()) {
        fail(u"The service description %1 could not be loaded: %2"_s.arg(where, reply.error));
        return;
    }
    QString error;
    std::optional<ServiceDescription> description = readServiceDescription(reply.body, url, &error);
    if (!description) {
        fail(u"The document at %1 cannot serve as the service description: %2"_s.arg(where, error));
        return;
    }
    // The endpoint comes from the document's text and can have whatever scheme was written there,
    // so it is tested before a call may use it.
    if (!isFetchableUrl(description->endpoint)) {
        fail(u"The service description %1 sends calls to %2, which is not an http or https address"_s.arg(
            where, displayUrl(description->endpoint)));
        return;
    }
    // Calls carry sign-in details, so a description fetched securely may not
    // send them over a plain connection.
    if (url.scheme() == "https"_L1 && description->endpoint.scheme() != "https"_L1) {
        fail(u"The service description %1 sends calls unencrypted to %2"_s.arg(where,
                                                                               displayUrl(description->endpoint)));
        return;
    }
    qCInfo(lcWeb).noquote() << "Service" << description->serviceName << "at" << displayUrl(description->endpoint)
                            << "offers" << description->operations.size() << "operations";
    // Stored before the signal, so that a slot connected to it can make calls at once. The log
    // line above still needs the local value and must precede the move.
    m_description = std::move(description);
    Q_EMIT descriptionLoaded();
}

// Hands the fault to the scheduler with a delay of 0 instead of running the handler inside call(),
// so a refused call reports later, as a sent one does.
void SoapClient::failCall(QObject *context, FaultHandler onFault, const QString &fault)
{
    qCWarning(lcWeb).noquote() << fault;
    m_scheduler.after(context, 0, [onFault = std::move(onFault), fault] { onFault(fault); });
}

void SoapClient::call(const QString &operationName, const QStringList &arguments, QObject *context,
                      ResultHandler onResult, FaultHandler onFault)
{
    Q_ASSERT(context);
    if (!m_description) {
        failCall(context,
                 std::move(onFault),
                 u"%1 cannot be called before the service description has loaded"_s.arg(operationName));
        return;
    }
    const SoapOperation *found = m_description->operation(operationName);
    if (!found) {
        failCall(context,
                 std::move(onFault),
                 u"The service %1 has no operation %2"_s.arg(m_description->serviceName, operationName));
        return;
    }
    // The values are matched to the parameter names by position alone, so a differing count would
    // leave elements empty or drop values.
    if (arguments.size() != found->arguments.size()) {
        failCall(
            context,
            std::move(onFault),
            u"%1 takes %2 arguments, not %3"_s.arg(operationName).arg(found->arguments.size()).arg(arguments.size()));
        return;
    }
    QString error;
    const std::optional<QByteArray> envelope = writeSoapRequest(*found, m_description->version, arguments, &error);
    if (!envelope) {
        failCall(context, std::move(onFault), error);
        return;
    }

    QByteArray contentType;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // SOAP 1.1 carries the action in a header of its own, SOAP 1.2 as a parameter of the content
    // type.
    if (m_description->version == SoapVersion::Soap11) {
        contentType = "text/xml; charset=utf-8";
        headers.append({"SOAPAction", quotedAction(found->soapAction)});
    } else {
        contentType = "application/soap+xml; charset=utf-8; action=" + quotedAction(found->soapAction);
    }

    // The call keeps its own copy of the operation: the description may be
    // replaced before the answer comes.
    const SoapOperation operation = *found;
    m_http.post(m_description->endpoint,
                contentType,
                *envelope,
                headers,
                context,
                [operation, onResult = std::move(onResult), onFault = std::move(onFault)](const HttpReply &reply) {
                    // A fault comes with status 500, so the body is read before the status.
                    const SoapResponse response =
                        reply.body.isEmpty() ? SoapResponse{} : readSoapResponse(reply.body, operation);
                    // The order of these tests matters. A fault's own text says more than the HTTP
                    // error, and the HTTP error more than the complaint that, say, an HTML error
                    // page is not SOAP. Only a successful status with a readable result reaches
                    // onResult.
                    if (response.kind == SoapResponse::Kind::Fault) {
                        qCInfo(lcWeb).noquote() << operation.name << "failed:" << response.text;
                        onFault(response.text);
                    } else if (!reply.ok()) {
                        onFault(reply.error);
                    } else if (response.kind == SoapResponse::Kind::Unreadable) {
                        // Each unreadable response from readSoapResponse has a text, so an empty
                        // one means that the reply had no body.
                        const QString why = response.text.isEmpty() ? u"The answer is empty"_s : response.text;
                        qCWarning(lcWeb).noquote() << operation.name << "answered unreadably:" << why;
                        onFault(u"The answer to %1 cannot be read: %2"_s.arg(operation.name, why));
                    } else {
                        onResult(response.result);
                    }
                });
}

} // namespace web
