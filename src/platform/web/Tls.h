#pragma once

// The trust every web request of the program shares. A deployment may name one
// certificate authority beyond the system's (the local service makes its own
// certificate at start); it is added to, never replaces, the system's store,
// and certificate errors are never ignored.

#include <QNetworkRequest>
#include <QString>

namespace web {

// Trusts the PEM or DER certificate(s) in the file at `path` from now on, besides
// the system's. An empty path trusts the system's alone again. On failure the
// previous setting stays and `error`, when given, says why.
bool setExtraTrustedCertificate(const QString &path, QString *error = nullptr);

// Gives `request` the program's TLS configuration.
void applyTlsConfiguration(QNetworkRequest &request);

// Counts the changes of trust. A network manager keeps connections open with
// the trust they were made with, so it drops them when this has moved on.
quint64 trustGeneration();

} // namespace web
