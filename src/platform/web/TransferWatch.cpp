/*
 * Drives one transfer from the reply's signals. Arriving data and progress reports refresh the
 * activity time, while an oversized body or a long quiet spell goes through stop, which records
 * the reason and aborts. The abort ends in the reply's finished signal, so finish is where a
 * started transfer gets its outcome, whether it succeeded or not. The handler runs from deliver
 * alone, which, like cancel, sets m_done, so one watch reports at most once.
 */
#include "platform/web/TransferWatch.h"

#include "platform/web/Logging.h"

#include <QNetworkReply>
#include <QSslError>

using namespace Qt::StringLiterals;

namespace web {

namespace {

QString hostOf(const QUrl &url) { return url.host().isEmpty() ? displayUrl(url) : url.host(); }

QString statusText(int status, const QByteArray &reason)
{
    // HTTP/2 carries no reason phrase, so the number may have to stand alone.
    return reason.isEmpty() ? QString::number(status) : u"%1 %2"_s.arg(status).arg(QString::fromLatin1(reason));
}

} // namespace

// Without a reply the context becomes the parent, so a watch that only reports a failure still has
// an owner until failSoon or cancel deletes it.
TransferWatch::TransferWatch(QNetworkReply *reply, QObject *context, device::Scheduler &scheduler,
                             HttpClient::Limits limits, HttpProgressHandler onProgress, HttpDoneHandler onDone,
                             bool reportsReceived)
    : QObject(reply ? static_cast<QObject *>(reply) : context), m_reply(reply), m_context(context),
      m_scheduler(scheduler), m_limits(limits), m_onProgress(std::move(onProgress)), m_onDone(std::move(onDone))
{
    Q_ASSERT(context);
    if (!reply)
        return;
    // The reply is freed once it has finished, whether or not anyone still
    // listens, and a transfer whose listener has gone is stopped.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // By the time destroyed is emitted the QPointer to the context is already null, so the finish
    // that this abort brings about calls no handler.
    connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);

    connect(reply, &QNetworkReply::metaDataChanged, this, &TransferWatch::checkLength);
    connect(reply, &QNetworkReply::readyRead, this, &TransferWatch::readBody);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reportsReceived](qint64 received, qint64 total) {
        noteActivity();
        // A reply without a length reports its total as -1 (and once the whole as 0 of 0).
        if (reportsReceived && m_onProgress && m_context && !m_done && received > 0)
            m_onProgress(received, total > 0 ? total : -1);
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this, reportsReceived](qint64 sent, qint64 total) {
        noteActivity();
        if (!reportsReceived && m_onProgress && m_context && !m_done && total > 0)
            m_onProgress(sent, total);
    });
    // Certificate errors are only noted for the message: the handshake fails.
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            m_tlsErrors.append(error.errorString());
    });
    // The deleteLater connected earlier to the same signal runs first, but deletion waits for the
    // event loop, so finish can still read the reply.
    connect(reply, &QNetworkReply::finished, this, &TransferWatch::finish);
    noteActivity();
    watchIdle(m_limits.idleTimeoutMs);
}

void TransferWatch::failSoon(const QString &error)
{
    // The zero delay lets the caller store the watch before its handler runs. A cancel in between
    // sets m_done, and deliver then does nothing.
    m_scheduler.after(this, 0, [this, error] {
        HttpReply reply;
        reply.error = error;
        deliver(reply);
        deleteLater();
    });
}

void TransferWatch::cancel()
{
    if (m_done)
        return;
    // Set before the abort, because abort emits finished and finish would otherwise deliver the
    // cancellation as an error.
    m_done = true;
    if (m_reply)
        m_reply->abort();
    else
        deleteLater();
}

// One timer looks for quiet spells, rather than a new one for each progress report.
void TransferWatch::watchIdle(qint64 ms)
{
    m_scheduler.after(this, int(ms), [this] {
        if (m_done)
            return;
        const qint64 quiet = m_scheduler.now() - m_lastActivity;
        // Activity since the timer was set only postpones the verdict. With a timeout of 30000 ms
        // and the last activity at 12000, the timer firing at 30000 sees 18000 ms of quiet and
        // waits 12000 more, until 42000.
        if (quiet < m_limits.idleTimeoutMs) {
            watchIdle(m_limits.idleTimeoutMs - quiet);
            return;
        }
        stop(u"%1 did not answer within %2 seconds"_s.arg(hostOf(m_reply->url())).arg(m_limits.idleTimeoutMs / 1000.0));
    });
}

void TransferWatch::stop(const QString &why)
{
    // The first reason is kept, so a later stop cannot replace the one that ended the transfer.
    if (m_failure.isEmpty())
        m_failure = why;
    m_reply->abort();
}

void TransferWatch::checkLength()
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length over the cap ends the transfer before its body is gathered. Without the
    // header the variant is invalid, and the cap is kept by readBody alone.
    if (length.isValid() && length.toLongLong() > m_limits.maxReplyBytes)
        stop(u"The answer from %1 is larger than %2 bytes"_s.arg(hostOf(m_reply->url())).arg(m_limits.maxReplyBytes));
}

void TransferWatch::readBody()
{
    noteActivity();
    const qint64 room = m_limits.maxReplyBytes - m_body.size();
    // Tested before reading, so m_body never outgrows the cap. With a cap of 1000 and 900 bytes
    // held, 100 waiting bytes are taken and 101 stop the transfer.
    if (m_reply->bytesAvailable() > room) {
        stop(u"The answer from %1 is larger than %2 bytes"_s.arg(hostOf(m_reply->url())).arg(m_limits.maxReplyBytes));
        return;
    }
    m_body += m_reply->readAll();
}

void TransferWatch::finish()
{
    if (m_done)
        return;
    // Picks up what is still buffered. This last read can itself go over the cap and set
    // m_failure, so the outcome is chosen only after it.
    if (m_failure.isEmpty())
        readBody();

    HttpReply result;
    const QUrl url = m_reply->url();
    // Stays 0 when no HTTP answer arrived, which the status test below relies on.
    result.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = m_reply->rawHeader("Content-Type");
    result.body = std::move(m_body);
    const QByteArray reason = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();

    // The order matters. A stop made here also leaves the reply with a cancellation error, so the
    // recorded reason comes first. Qt reports statuses such as 404 as errors too, so the status is
    // tested before the general error, which would claim the host was not reached.
    if (!m_failure.isEmpty()) {
        result.error = m_failure;
    } else if (m_reply->error() == QNetworkReply::SslHandshakeFailedError) {
        result.error = u"The secure connection to %1 failed: %2"_s.arg(
            hostOf(url), m_tlsErrors.isEmpty() ? m_reply->errorString() : m_tlsErrors.join(u"; "_s));
    } else if (result.status != 0 && (result.status < 200 || result.status > 299)) {
        result.error = u"%1 answered %2"_s.arg(hostOf(url), statusText(result.status, reason));
    } else if (m_reply->error() != QNetworkReply::NoError) {
        result.error = u"Could not reach %1: %2"_s.arg(hostOf(url), m_reply->errorString());
    }
    if (!result.ok())
        qCWarning(lcWeb).noquote() << displayUrl(url) << "failed:" << result.error;
    deliver(result);
}

void TransferWatch::deliver(const HttpReply &reply)
{
    if (m_done)
        return;
    // Set before the handler runs, so a cancel from inside it returns at once.
    m_done = true;
    if (m_context && m_onDone)
        m_onDone(reply);
}

} // namespace web
