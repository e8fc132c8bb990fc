#pragma once

// A key pair and a self-signed X.509 certificate for 127.0.0.1, made when the
// service starts. The key exists only in memory: what leaves the process is
// the certificate, which clients and tests add as their one trusted root.

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>

namespace service {

struct SelfSignedCertificate
{
    QSslCertificate certificate;
    QSslKey privateKey;

    // An EC P-256 key and a certificate valid from a day ago for a year, with
    // 127.0.0.1 and localhost as its names. std::nullopt (and `error` says why)
    // when the crypto library fails.
    static std::optional<SelfSignedCertificate> generate(QString *error);
};

} // namespace service
