#include "platform/web/Tls.h"

#include "platform/web/Logging.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace web {

namespace {

// The whole store to verify against when there is an extra certificate; empty
// when the system's alone serve. Naming the authorities of a configuration
// turns off Qt's loading of the system's on demand, so they are listed here.
QList<QSslCertificate> &trustedCertificates()
{
    static QList<QSslCertificate> certificates;
    return certificates;
}

quint64 generation = 0;

} // namespace

quint64 trustGeneration() { return generation; }

bool setExtraTrustedCertificate(const QString &path, QString *error)
{
    const auto fail = [error](const QString &text) {
        qCWarning(lcWeb).noquote() << text;
        if (error)
            *error = text;
        return false;
    };
    if (path.isEmpty()) {
        trustedCertificates().clear();
        ++generation;
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(u"Cannot read the trusted certificate %1: %2"_s.arg(path, file.errorString()));
    // A certificate file is a few kilobytes; a bundle a few hundred.
    constexpr qint64 maxSize = 1 << 20;
    if (file.size() > maxSize)
        return fail(u"The trusted certificate %1 is larger than %2 bytes"_s.arg(path).arg(maxSize));
    const QByteArray data = file.readAll();
    QList<QSslCertificate> certificates = QSslCertificate::fromData(data, QSsl::Pem);
    if (certificates.isEmpty())
        certificates = QSslCertificate::fromData(data, QSsl::Der);
    if (certificates.isEmpty() ||
        std::any_of(certificates.cbegin(), certificates.cend(), [](const QSslCertificate &c) { return c.isNull(); }))
        return fail(u"%1 holds no certificate in PEM or DER form"_s.arg(path));
    trustedCertificates() = QSslConfiguration::systemCaCertificates() + certificates;
    ++generation;
    qCInfo(lcWeb).noquote() << "Trusting" << certificates.size() << "extra certificate(s) from" << path;
    return true;
}

void applyTlsConfiguration(QNetworkRequest &request)
{
    if (trustedCertificates().isEmpty())
        return;
    QSslConfiguration configuration = request.sslConfiguration();
    configuration.setCaCertificates(trustedCertificates());
    request.setSslConfiguration(configuration);
}

} // namespace web
