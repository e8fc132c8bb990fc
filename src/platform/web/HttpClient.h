#pragma once

// Asynchronous HTTP for the whole program: documents fetched by address and
// files uploaded as forms. Only http and https addresses are fetched; replies
// are capped in size, a transfer that goes quiet for too long fails, and every
// handler runs on the calling thread, only while its context object lives.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace device {
class Scheduler;
}

namespace web {

// The outcome of one transfer. `error` is empty exactly when the transfer
// succeeded with a 2xx status; otherwise it says, for a person, what failed.
// `status` is the final HTTP status (0 when none came) and `body` what came
// with it, error pages included.
struct HttpReply
{
    int status = 0;
    QByteArray body;
    QString error;
    QByteArray contentType;

    bool ok() const { return error.isEmpty(); }
};

using HttpDoneHandler = std::function<void(const HttpReply &reply)>;
// Bytes moved so far of the whole, either way; `total` is -1 while unknown.
using HttpProgressHandler = std::function<void(qint64 done, qint64 total)>;

class TransferWatch;

// A running transfer, to stop it early. After cancel() none of its handlers
// runs. A default-constructed one, or one whose transfer has ended, does nothing.
class Transfer
{
public:
    Transfer() = default;

    void cancel();
    bool isRunning() const;

private:
    friend class HttpClient;
    explicit Transfer(TransferWatch *watch);

    QPointer<TransferWatch> m_watch;
};

class HttpClient : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxReplyBytes = 16 << 20;
        // A transfer fails when nothing moves, either way, for this long.
        int idleTimeoutMs = 30'000;
    };

    explicit HttpClient(device::Scheduler &scheduler, QObject *parent = nullptr);
    HttpClient(device::Scheduler &scheduler, Limits limits, QObject *parent = nullptr);
    ~HttpClient() override;

    Limits limits() const { return m_limits; }
    void setLimits(Limits limits) { m_limits = limits; }

    Transfer get(const QUrl &url, QObject *context, HttpDoneHandler onDone);
    // The same, reporting the bytes received as they come.
    Transfer get(const QUrl &url, QObject *context, HttpProgressHandler onProgress, HttpDoneHandler onDone);

    // One POST of `body`, with the given content type and extra headers.
    Transfer post(const QUrl &url, const QByteArray &contentType, const QByteArray &body,
                  const QList<std::pair<QByteArray, QByteArray>> &headers, QObject *context, HttpDoneHandler onDone);

    // Sends the file at `filePath` as the one part, named `fieldName`, of a
    // multipart/form-data POST. The file is read from disk as it goes out.
    Transfer upload(const QUrl &url, const QString &filePath, const QString &fieldName, QObject *context,
                    HttpProgressHandler onProgress, HttpDoneHandler onDone);

private:
    QNetworkRequest makeRequest(const QUrl &url);
    // Reports `error` on the next turn of the event loop, without any transfer.
    Transfer failSoon(QObject *context, HttpDoneHandler onDone, const QString &error);
    Transfer track(QNetworkReply *reply, QObject *context, HttpProgressHandler onProgress, HttpDoneHandler onDone,
                   bool reportsReceived = false);

    device::Scheduler &m_scheduler;
    Limits m_limits;
    std::unique_ptr<QNetworkAccessManager> m_network;
    quint64 m_trustGeneration;
};

// Whether `url` may be fetched: an absolute http or https address with a host.
bool isFetchableUrl(const QUrl &url);

// The address as it may be shown or logged: without user name or password.
QString displayUrl(const QUrl &url);

} // namespace web
