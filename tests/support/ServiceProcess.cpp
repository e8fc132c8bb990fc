/*
 * Runs the service program in a temporary folder and talks to it over HTTP on the loopback
 * address. start() must succeed first, because it reads the port that post() uses from the
 * service's first line of output. control() and phone() build a path and leave the request to
 * post(), which waits for the reply.
 */
#include "ServiceProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

namespace testing_support {

ServiceProcess::~ServiceProcess() { stop(); }

QString ServiceProcess::executable() { return QStringLiteral(VELMORA_BINARY_DIR "/bin/velmora-service"); }

bool ServiceProcess::start(const QStringList &extraArguments, int timeoutMs)
{
    if (!m_dir.isValid()) {
        m_error = u"no temporary directory"_s;
        return false;
    }
    m_certificatePath = m_dir.filePath(u"service.pem"_s);
    QObject::connect(
        &m_process, &QProcess::readyReadStandardError, [this] { m_stderr += m_process.readAllStandardError(); });
    m_process.setWorkingDirectory(m_dir.path());
    // Port 0 lets the system pick free ports, so services running side by side do not collide; the
    // ports really taken come back in the report read below.
    m_process.start(executable(),
                    QStringList{u"--http-port"_s,
                                u"0"_s,
                                u"--https-port"_s,
                                u"0"_s,
                                u"--rtmp-port"_s,
                                u"0"_s,
                                u"--certificate"_s,
                                m_certificatePath,
                                // Tests meet in an empty demo meeting unless they ask for its cast.
                                u"--demo-participants"_s,
                                u"off"_s} +
                        extraArguments);

    QByteArray line;
    const bool reported = waitFor(
        [&] {
            line += m_process.readAllStandardOutput();
            // A service that exits without reporting ends the wait early; its missing ports then
            // fail the check below.
            return line.contains('\n') || m_process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    // Output that is not a JSON object leaves all three ports at 0, which counts as a failed
    // start.
    const QJsonObject ports = QJsonDocument::fromJson(line.left(line.indexOf('\n'))).object();
    m_http = quint16(ports.value(u"http"_s).toInt());
    m_https = quint16(ports.value(u"https"_s).toInt());
    m_rtmp = quint16(ports.value(u"rtmp"_s).toInt());
    if (!reported || !m_http || !m_https || !m_rtmp || ports.value(u"certificate"_s).toString() != m_certificatePath) {
        m_error = u"the service did not start: "_s + QString::fromUtf8(line) + log();
        stop();
        return false;
    }
    return true;
}

void ServiceProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Killed outright, with no request to quit, so the service gets no chance to tidy up.
    m_process.kill();
    m_process.waitForFinished(5'000);
}

QSslCertificate ServiceProcess::certificate() const
{
    QFile file(m_certificatePath);
    if (!file.open(QIODevice::ReadOnly))
        return QSslCertificate();
    return QSslCertificate(file.readAll(), QSsl::Pem);
}

QString ServiceProcess::log()
{
    m_stderr += m_process.readAllStandardError();
    return QString::fromUtf8(m_stderr);
}

bool ServiceProcess::control(const QString &what, int timeoutMs) { return post(u"/_control/"_s + what, timeoutMs); }

bool ServiceProcess::control(const QString &what, const QByteArray &body, int timeoutMs)
{
    return post(u"/_control/"_s + what, timeoutMs, body);
}

bool ServiceProcess::phone(const QString &action, const QString &argument, int timeoutMs)
{
    // Encoding keeps the argument within one path segment: a/b is sent as a%2Fb.
    return post(u"/_phone/"_s + action + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(argument)), timeoutMs);
}

bool ServiceProcess::post(const QString &path, int timeoutMs, const QByteArray &body)
{
    QNetworkAccessManager network;
    // The path is filled in last, so a %2F inside it is not taken for the %2 place marker.
    QNetworkRequest request(QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_http).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain"_ba);
    QNetworkReply *reply = network.post(request, body);
    const bool finished = waitFor([reply] { return reply->isFinished(); }, timeoutMs);
    // Success means status 200 exactly; another 2xx status counts as failure, as does a timeout.
    const bool ok = finished && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    // Deleted after its status is read and while its manager still exists; this also drops a
    // request that timed out.
    delete reply;
    return ok;
}

} // namespace testing_support
