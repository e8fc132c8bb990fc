/*
 * Makes an EC key, builds a certificate around it, signs it with that same key and hands both to
 * Qt. The order of the steps matters: an extension is computed from the public key, and the
 * signature covers the fields set before it. The OpenSSL objects sit in unique_ptr aliases, so an
 * early return frees them. They reach Qt as PEM text held in memory.
 */
#include "SelfSignedCertificate.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace service {
namespace {

// The free function is part of the type, so the pointers below need no deleter passed at
// construction.
template <auto Free>
struct Deleter
{
    template <typename T>
    void operator()(T *p) const
    {
        Free(p);
    }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

// Takes the oldest entry off OpenSSL's error queue and puts the failed step's name before it.
QString lastError(const char *step)
{
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return QString::fromLatin1(step) + u": "_s + QString::fromLatin1(text);
}

// The certificate is both issuer and subject because it signs itself. The "hash" key identifier is
// computed from its public key, so the key must be set before this is called. X509_add_ext stores
// a copy, which is why ext still frees its own.
bool addExtension(X509 *cert, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

QByteArray toPem(int (*write)(BIO *, const void *), const void *object)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get(), object) != 1)
        return {};
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The BIO owns these bytes and frees them on return, so the QByteArray takes a copy.
    return QByteArray(data, size);
}

int writeCertificate(BIO *bio, const void *cert)
{
    return PEM_write_bio_X509(bio, static_cast<X509 *>(const_cast<void *>(cert)));
}

// No cipher or passphrase is given, so QSslKey can read the text back without one.
int writeKey(BIO *bio, const void *key)
{
    return PEM_write_bio_PrivateKey(
        bio, static_cast<EVP_PKEY *>(const_cast<void *>(key)), nullptr, nullptr, 0, nullptr, nullptr);
}

} // namespace

std::optional<SelfSignedCertificate> SelfSignedCertificate::generate(QString *error)
{
    const auto failed = [error](const char *step) {
        if (error)
            *error = lastError(step);
        return std::nullopt;
    };

    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        return failed("key generation");

    CertPtr cert(X509_new());
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    if (!cert || X509_set_version(cert.get(), 2) != 1)
        return failed("certificate");

    // A random serial, so that a client which remembers an earlier run's
    // certificate never mistakes this one for it.
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return failed("serial number");
    // Clearing the top bit keeps the serial positive and within 16 octets in DER: a first byte of
    // 0xff becomes 0x7f.
    serial[0] &= 0x7f;
    std::unique_ptr<BIGNUM, Deleter<BN_free>> serialNumber(BN_bin2bn(serial, sizeof serial, nullptr));
    if (!serialNumber || !BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(cert.get())))
        return failed("serial number");

    // A day of slack before now covers clocks that differ between processes.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);

    // The certificate owns this name, so the entries added here change it in place. The same name
    // is then set as issuer.
    X509_NAME *name = X509_get_subject_name(cert.get());
    const auto text = [](const char *s) { return reinterpret_cast<const unsigned char *>(s); };
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, text("Velmora local service"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, text("127.0.0.1"), -1, -1, 0);
    if (X509_set_issuer_name(cert.get(), name) != 1 || X509_set_pubkey(cert.get(), key.get()) != 1)
        return failed("certificate names");

    if (!addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
        !addExtension(cert.get(), NID_ext_key_usage, "serverAuth") ||
        !addExtension(cert.get(), NID_subject_key_identifier, "hash") ||
        !addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"))
        return failed("certificate extensions");

    // X509_sign returns the signature's length, so 0 means failure. Anything changed in the
    // certificate after this would invalidate the signature.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        return failed("signature");

    const QByteArray certPem = toPem(writeCertificate, cert.get());
    const QByteArray keyPem = toPem(writeKey, key.get());
    SelfSignedCertificate result{QSslCertificate(certPem, QSsl::Pem), QSslKey(keyPem, QSsl::Ec, QSsl::Pem)};
    // An empty result from toPem also ends here, since both Qt objects are then null.
    if (result.certificate.isNull() || result.privateKey.isNull()) {
        if (error)
            *error = u"the TLS backend did not take the generated certificate"_s;
        return std::nullopt;
    }
    return result;
}

} // namespace service
