/*
 * Runs HKDF over SHA-256 through OpenSSL's EVP_KDF interface. The public functions pick a mode and
 * hand their inputs to one shared helper, which builds the parameter list, runs the derivation and
 * returns the bytes. Where the caller chooses the length, it is checked first, because the helper
 * casts it to size_t unchecked. Library failures surface as exceptions, not as empty results.
 */
#include "platform/crypto/hkdf.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/openssl_support.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <memory>
#include <vector>

namespace brimvale {

namespace {

using KdfContext = std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)>;

// The parameter points at the viewed bytes without copying them, so they must stay alive until the
// derivation has run.
OSSL_PARAM octets(const char* name, QByteArrayView bytes) {
    // OpenSSL only reads parameters, but its signature takes a mutable pointer.
    return OSSL_PARAM_construct_octet_string(name, const_cast<unsigned char*>(openssl::bytesOf(bytes)),
                                             static_cast<size_t>(bytes.size()));
}

void checkLength(qsizetype length) {
    if (length < 0 || length > Hkdf::kMaximumLength) {
        throw CryptoError(QStringLiteral("HKDF-SHA-256 can derive between 0 and %1 bytes, not %2.")
                              .arg(Hkdf::kMaximumLength)
                              .arg(length));
    }
}

// The salt and info are left out when empty: OpenSSL then uses the RFC's defaults (a zero salt
// of digest length, no info), which is what an empty value means.
QByteArray derive(int mode, QByteArrayView key, QByteArrayView salt, QByteArrayView info, qsizetype length) {
    // OpenSSL treats a zero-length HKDF output as an error, so the empty result is made here.
    if (length == 0) {
        return {};
    }
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_HKDF, nullptr);
    const KdfContext context(kdf == nullptr ? nullptr : EVP_KDF_CTX_new(kdf), EVP_KDF_CTX_free);
    // The context holds its own reference to the algorithm, so the fetched one can go now. After a
    // failed fetch this frees null, which does nothing, and the check below reports the failure.
    EVP_KDF_free(kdf);
    if (!context) {
        throw CryptoError::libraryFailure(QStringLiteral("set up HKDF-SHA-256"));
    }

    // A mutable array because the constructor takes a char*. It and mode must outlive the derive
    // call, since the parameters only point at them; the size 0 below makes OpenSSL measure the
    // string.
    char digest[] = "SHA256";
    std::vector<OSSL_PARAM> params{
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_MODE, &mode),
        octets(OSSL_KDF_PARAM_KEY, key),
    };
    if (!salt.isEmpty()) {
        params.push_back(octets(OSSL_KDF_PARAM_SALT, salt));
    }
    if (!info.isEmpty()) {
        params.push_back(octets(OSSL_KDF_PARAM_INFO, info));
    }
    // The list carries no count, so OpenSSL reads up to this marker; it has to be pushed last.
    params.push_back(OSSL_PARAM_construct_end());

    QByteArray output(length, Qt::Uninitialized);
    if (EVP_KDF_derive(context.get(), openssl::bytesOf(output), static_cast<size_t>(length), params.data()) !=
        1) {
        throw CryptoError::libraryFailure(QStringLiteral("derive a key with HKDF-SHA-256"));
    }
    return output;
}

}  // namespace

// Needs no length check: extraction yields exactly one digest, 32 bytes.
QByteArray Hkdf::extract(QByteArrayView inputKeyMaterial, QByteArrayView salt) {
    return derive(EVP_KDF_HKDF_MODE_EXTRACT_ONLY, inputKeyMaterial, salt, {}, kPseudoRandomKeySize);
}

QByteArray Hkdf::expand(QByteArrayView pseudoRandomKey, QByteArrayView info, qsizetype length) {
    checkLength(length);
    return derive(EVP_KDF_HKDF_MODE_EXPAND_ONLY, pseudoRandomKey, {}, info, length);
}

QByteArray Hkdf::deriveKey(QByteArrayView inputKeyMaterial, QByteArrayView salt, QByteArrayView info,
                           qsizetype length) {
    checkLength(length);
    return derive(EVP_KDF_HKDF_MODE_EXTRACT_AND_EXPAND, inputKeyMaterial, salt, info, length);
}

}  // namespace brimvale
