/*
 * Computes SHA-256 through OpenSSL's EVP interface, in one call or through a hasher whose running
 * state lives in a heap-held digest context. Construction leaves that context started, update()
 * feeds it, and finalize() extracts the digest and starts it again, so the hasher can take input
 * straight away. OpenSSL failures surface as CryptoError.
 */
#include "platform/crypto/sha256.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/openssl_support.h"

#include <openssl/evp.h>

namespace brimvale {

struct Sha256::Context {
    openssl::DigestContext digest{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

namespace {

void begin(EVP_MD_CTX* digest) {
    if (EVP_DigestInit_ex(digest, EVP_sha256(), nullptr) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("start a SHA-256 digest"));
    }
}

}  // namespace

QByteArray Sha256::hash(QByteArrayView data) {
    QByteArray digest(kDigestSize, Qt::Uninitialized);
    if (EVP_Digest(openssl::bytesOf(data), static_cast<size_t>(data.size()), openssl::bytesOf(digest),
                   nullptr, EVP_sha256(), nullptr) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("compute a SHA-256 digest"));
    }
    return digest;
}

QString Sha256::hexDigest(QByteArrayView data) {
    return QString::fromLatin1(hash(data).toHex());
}

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    if (!context_->digest) {
        throw CryptoError::libraryFailure(QStringLiteral("allocate a SHA-256 digest"));
    }
    begin(context_->digest.get());
}

Sha256::Sha256(const Sha256& other) : context_(std::make_unique<Context>()) {
    if (!context_->digest || EVP_MD_CTX_copy_ex(context_->digest.get(), other.context_->digest.get()) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("copy a SHA-256 digest"));
    }
}

Sha256& Sha256::operator=(const Sha256& other) {
    if (this != &other) {
        // Copies into a temporary first: if that throws, this hasher still has its old state, and
        // the move that follows cannot throw.
        Sha256 copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Sha256::Sha256(Sha256&& other) noexcept = default;
Sha256& Sha256::operator=(Sha256&& other) noexcept = default;
Sha256::~Sha256() = default;

void Sha256::update(QByteArrayView data) {
    // An empty view may carry a null pointer, and adding nothing leaves the digest unchanged, so
    // OpenSSL is not called.
    if (data.isEmpty()) {
        return;
    }
    if (EVP_DigestUpdate(context_->digest.get(), data.data(), static_cast<size_t>(data.size())) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("add data to a SHA-256 digest"));
    }
}

QByteArray Sha256::finalize() {
    QByteArray digest(kDigestSize, Qt::Uninitialized);
    if (EVP_DigestFinal_ex(context_->digest.get(), openssl::bytesOf(digest), nullptr) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("finish a SHA-256 digest"));
    }
    // A finished context takes no more data until it is initialised again.
    begin(context_->digest.get());
    return digest;
}

}  // namespace brimvale

namespace brimvale {

QString Sha256::currentHexDigest() const {
    // Finishing ends a running state, so a copy is finished and this const hasher keeps its own.
    Sha256 copy(*this);
    return QString::fromLatin1(copy.finalize().toHex());
}

}  // namespace brimvale
