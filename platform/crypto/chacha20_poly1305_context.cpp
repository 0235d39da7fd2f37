#include "platform/crypto/chacha20_poly1305_context.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/openssl_support.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <limits>

namespace brimvale {

struct ChaCha20Poly1305Context::State {
    // One context per direction of use: switching a context between sealing and opening would
    // make OpenSSL set the key up again.
    openssl::CipherContext sealer{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
    openssl::CipherContext opener{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

namespace {

void requireContextSize(QByteArrayView bytes, qsizetype size, const char* what) {
    if (bytes.size() != size) {
        throw CryptoError(QStringLiteral("A ChaCha20-Poly1305 %1 must be %2 bytes, not %3.")
                              .arg(QLatin1String(what))
                              .arg(size)
                              .arg(bytes.size()));
    }
}

void requireIntSize(QByteArrayView bytes) {
    if (bytes.size() > std::numeric_limits<int>::max() - ChaCha20Poly1305Context::kTagSize) {
        throw CryptoError(QStringLiteral("The message is too long for one ChaCha20-Poly1305 call."));
    }
}

}  // namespace

ChaCha20Poly1305Context::ChaCha20Poly1305Context(QByteArrayView key) : state_(std::make_unique<State>()) {
    requireContextSize(key, kKeySize, "key");
    if (!state_->sealer || !state_->opener ||
        EVP_CipherInit_ex(state_->sealer.get(), EVP_chacha20_poly1305(), nullptr, openssl::bytesOf(key), nullptr,
                          1) != 1 ||
        EVP_CipherInit_ex(state_->opener.get(), EVP_chacha20_poly1305(), nullptr, openssl::bytesOf(key), nullptr,
                          0) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("set up ChaCha20-Poly1305"));
    }
}

ChaCha20Poly1305Context::ChaCha20Poly1305Context(ChaCha20Poly1305Context&&) noexcept = default;
ChaCha20Poly1305Context& ChaCha20Poly1305Context::operator=(ChaCha20Poly1305Context&&) noexcept = default;
ChaCha20Poly1305Context::~ChaCha20Poly1305Context() = default;

QByteArray ChaCha20Poly1305Context::seal(QByteArrayView nonce, QByteArrayView plaintext) {
    requireContextSize(nonce, kNonceSize, "nonce");
    requireIntSize(plaintext);
    EVP_CIPHER_CTX* context = state_->sealer.get();
    QByteArray sealed(plaintext.size() + kTagSize, Qt::Uninitialized);
    int length = 0;
    int finalLength = 0;
    if (EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, openssl::bytesOf(nonce), 1) != 1 ||
        EVP_CipherUpdate(context, openssl::bytesOf(sealed), &length, openssl::bytesOf(plaintext),
                         static_cast<int>(plaintext.size())) != 1 ||
        EVP_CipherFinal_ex(context, openssl::bytesOf(sealed) + length, &finalLength) != 1 ||
        length + finalLength != plaintext.size() ||
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, static_cast<int>(kTagSize),
                            sealed.data() + plaintext.size()) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("seal with ChaCha20-Poly1305"));
    }
    return sealed;
}

QByteArray ChaCha20Poly1305Context::open(QByteArrayView nonce, QByteArrayView sealed) {
    requireContextSize(nonce, kNonceSize, "nonce");
    if (sealed.size() < kTagSize) {
        throw CryptoError(QStringLiteral("A sealed ChaCha20-Poly1305 message must hold at least its tag."));
    }
    requireIntSize(sealed);
    EVP_CIPHER_CTX* context = state_->opener.get();
    const QByteArrayView ciphertext = sealed.first(sealed.size() - kTagSize);
    QByteArray tag = sealed.last(kTagSize).toByteArray();
    QByteArray plaintext(ciphertext.size(), Qt::Uninitialized);
    int length = 0;
    int finalLength = 0;
    if (EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, openssl::bytesOf(nonce), 0) != 1 ||
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1 ||
        EVP_CipherUpdate(context, openssl::bytesOf(plaintext), &length, openssl::bytesOf(ciphertext),
                         static_cast<int>(ciphertext.size())) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("open with ChaCha20-Poly1305"));
    }
    if (EVP_CipherFinal_ex(context, openssl::bytesOf(plaintext) + length, &finalLength) != 1) {
        OPENSSL_cleanse(plaintext.data(), static_cast<size_t>(plaintext.size()));
        ERR_clear_error();
        throw CryptoError(QStringLiteral(
            "The sealed message could not be authenticated: it was altered, or sealed with another key or "
            "nonce."));
    }
    return plaintext;
}

}  // namespace brimvale
