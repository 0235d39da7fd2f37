/*
 * Makes a short-lived certificate authority and a server certificate signed by it with OpenSSL,
 * then carries both into Qt's types as PEM text. create() builds keys and certificates through
 * makeKey() and makeCertificate(); kept() reads an earlier set from disk and falls back on
 * create(). OpenSSL failures go through check() or fail() and end in an Error that names the step.
 */
#include "testing/standin/test_certificate.h"

#include "core/atomic_file.h"
#include "core/error.h"

#include <QDateTime>
#include <QDir>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace brimvale::testing {
namespace {

using Pkey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using X509Ptr = std::unique_ptr<X509, decltype(&X509_free)>;
using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;

// Seconds on either side of now: 3,600 back, so that a client whose clock runs a little behind
// still accepts the certificate, and 172,800 (two days) ahead.
constexpr long kValidBeforeNow = 60L * 60L;
constexpr long kValidAfterNow = 2L * 24L * 60L * 60L;

[[noreturn]] void fail(const char* step) {
    throw Error(QStringLiteral("The test certificate could not be made (%1).").arg(QLatin1String(step)));
}

// OpenSSL reports failure as 0 or, in some calls, as a negative number, so anything below 1
// throws. Pointer results are passed as a comparison with nullptr, which gives 0 or 1.
void check(int result, const char* step) {
    if (result <= 0) {
        fail(step);
    }
}

Pkey makeKey() {
    Pkey key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key) {
        fail("key");
    }
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context tells OpenSSL whose keys to look at: "hash" is computed from the subject's
    // public key, and "keyid" is copied from the issuer's key identifier. So the public key must
    // be set before the extensions are added.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) {
        fail("extension");
    }
    const int added = X509_add_ext(certificate, extension, -1);
    // X509_add_ext stores a copy, so this one is freed here, before check() can throw and leak it.
    X509_EXTENSION_free(extension);
    check(added, "extension");
}

X509Ptr makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey) {
    X509Ptr certificate(X509_new(), X509_free);
    if (!certificate) {
        fail("certificate");
    }
    // X.509 counts versions from zero: 2 means version 3, the one that allows extensions.
    check(X509_set_version(certificate.get(), 2), "version");
    // A random serial: clients that cache certificates by issuer and serial see new ones as new.
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial), "serial");
    // Clearing the top bit keeps the number within 16 bytes as a DER integer, which is signed: a
    // first byte of 0xff becomes 0x7f and needs no zero byte in front.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    check(number != nullptr ? 1 : 0, "serial");
    const int serialSet = BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get())) != nullptr;
    BN_free(number);
    check(serialSet, "serial");
    check(X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -kValidBeforeNow) != nullptr, "dates");
    check(X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidAfterNow) != nullptr, "dates");
    check(X509_set_pubkey(certificate.get(), key), "public key");
    X509_NAME* name = X509_get_subject_name(certificate.get());
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0),
          "name");
    // The subject name has to be set by now, since a self-signed certificate copies its own as the
    // issuer name.
    X509* signer = issuer != nullptr ? issuer : certificate.get();
    check(X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer)), "issuer");
    if (issuer == nullptr) {
        addExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(certificate.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(certificate.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(certificate.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(certificate.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        addExtension(certificate.get(), signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers the fields and extensions set above.
    // X509_sign returns the signature's size, which check() takes as success.
    check(X509_sign(certificate.get(), issuerKey != nullptr ? issuerKey : key, EVP_sha256()), "signature");
    return certificate;
}

QByteArray takeBio(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The memory still belongs to the BIO, so the bytes are copied out before the caller's BioPtr
    // frees it.
    return QByteArray(data, static_cast<qsizetype>(size));
}

QByteArray certificatePem(X509* certificate) {
    BioPtr bio(BIO_new(BIO_s_mem()), BIO_free);
    check(bio ? PEM_write_bio_X509(bio.get(), certificate) : 0, "PEM");
    return takeBio(bio.get());
}

QByteArray keyPem(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()), BIO_free);
    check(bio ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) : 0, "PEM");
    return takeBio(bio.get());
}

}  // namespace

TestCertificate TestCertificate::create(const QString& folder) {
    const Pkey caKey = makeKey();
    const X509Ptr ca = makeCertificate(caKey.get(), "Brimvale stand-in CA", nullptr, nullptr);
    const Pkey serverKey = makeKey();
    // The CA's key is needed for this one signature and is dropped when create() returns, so no
    // later certificate can be signed by the same authority.
    const X509Ptr server = makeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get());

    TestCertificate result;
    const QByteArray caPem = certificatePem(ca.get());
    result.caCertificate_ = QSslCertificate(caPem, QSsl::Pem);
    result.certificate_ = QSslCertificate(certificatePem(server.get()), QSsl::Pem);
    result.privateKey_ = QSslKey(keyPem(serverKey.get()), QSsl::Ec, QSsl::Pem);
    if (result.caCertificate_.isNull() || result.certificate_.isNull() || result.privateKey_.isNull()) {
        fail("Qt");
    }
    result.caFilePath_ = QDir(folder).filePath(QStringLiteral("standin-ca.pem"));
    AtomicFile::write(result.caFilePath_, caPem);
    return result;
}

TestCertificate TestCertificate::kept(const QString& folder) {
    const QDir dir(folder);
    const QString serverPath = dir.filePath(QStringLiteral("standin-server.pem"));
    const QString keyPath = dir.filePath(QStringLiteral("standin-server-key.pem"));
    TestCertificate result;
    result.caFilePath_ = dir.filePath(QStringLiteral("standin-ca.pem"));
    try {
        const auto ca = readFile(result.caFilePath_, 1 << 20);
        const auto server = readFile(serverPath, 1 << 20);
        const auto key = readFile(keyPath, 1 << 20);
        if (ca && server && key) {
            result.caCertificate_ = QSslCertificate(*ca, QSsl::Pem);
            result.certificate_ = QSslCertificate(*server, QSsl::Pem);
            result.privateKey_ = QSslKey(*key, QSsl::Ec, QSsl::Pem);
            // Made at noon on Monday, a server certificate runs until noon on Wednesday and is
            // reused until noon on Tuesday; after that a new set is made.
            const bool usable = !result.caCertificate_.isNull() && !result.certificate_.isNull() &&
                                !result.privateKey_.isNull() &&
                                result.certificate_.expiryDate() > QDateTime::currentDateTimeUtc().addDays(1);
            if (usable) {
                return result;
            }
        }
    } catch (const Error&) {
        // Unreadable files: new certificates replace them below.
    }
    // The whole object is replaced, so nothing read in a failed attempt above remains. This also
    // overwrites the CA file, and errors from here on reach the caller.
    result = create(folder);
    AtomicFile::write(serverPath, result.certificate_.toPem());
    AtomicFile::write(keyPath, result.privateKey_.toPem(), AtomicFile::kOwnerOnly);
    return result;
}

}  // namespace brimvale::testing
