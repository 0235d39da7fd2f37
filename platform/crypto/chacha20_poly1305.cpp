/*
 * Seals and opens messages with ChaCha20-Poly1305 through OpenSSL's EVP calls. Both directions
 * take one path: check the sizes, start a context, feed the associated data, feed the message,
 * then finish, which makes the tag when sealing and checks it when opening. That order is fixed,
 * because the cipher takes associated data only ahead of the message. A context lives for a single
 * call, so nothing carries over between messages.
 */
#include "platform/crypto/chacha20_poly1305.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/openssl_support.h"
#include "platform/crypto/secure_random.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>

namespace brimvale {

namespace {

// OpenSSL's cipher calls count in int; larger inputs go in chunks of this size.
constexpr qsizetype kChunkSize = qsizetype{1} << 30;

// OpenSSL takes the key, nonce and tag as bare pointers and reads their full length, so a short
// one has to be refused before it gets there.
void requireSize(QByteArrayView bytes, qsizetype size, const char* what) {
    if (bytes.size() != size) {
        throw CryptoError(QStringLiteral("A ChaCha20-Poly1305 %1 must be %2 bytes, not %3.")
                              .arg(QLatin1String(what))
                              .arg(size)
                              .arg(bytes.size()));
    }
}

// The flag picks the direction, and the rest of the set-up is the same for both. No nonce length
// is set, because 12 bytes is this cipher's default.
openssl::CipherContext startCipher(bool encrypt, QByteArrayView key, QByteArrayView nonce) {
    requireSize(key, ChaCha20Poly1305::kKeySize, "key");
    requireSize(nonce, ChaCha20Poly1305::kNonceSize, "nonce");
    openssl::CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_chacha20_poly1305(), nullptr, openssl::bytesOf(key),
                                      openssl::bytesOf(nonce), encrypt ? 1 : 0) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("set up ChaCha20-Poly1305"));
    }
    return context;
}

// Feeds input through the cipher; with a null output it is associated data. Returns the number
// of bytes written.
qsizetype feed(EVP_CIPHER_CTX* context, unsigned char* output, QByteArrayView input) {
    qsizetype written = 0;
    // An input of 2^30 + 5 bytes goes in as chunks of 2^30 and 5. An empty input makes no call and
    // returns 0.
    for (qsizetype offset = 0; offset < input.size(); offset += kChunkSize) {
        const QByteArrayView chunk = input.sliced(offset, std::min(kChunkSize, input.size() - offset));
        int length = 0;
        // The null is passed on as it is, without the offset: OpenSSL reports a length for
        // associated data too, so from the second chunk on, null plus written would no longer be
        // null and the chunk would be taken as message.
        if (EVP_CipherUpdate(context, output == nullptr ? nullptr : output + written, &length,
                             openssl::bytesOf(chunk), static_cast<int>(chunk.size())) != 1) {
            throw CryptoError::libraryFailure(QStringLiteral("run ChaCha20-Poly1305"));
        }
        written += length;
    }
    return written;
}

}  // namespace

QByteArray ChaCha20Poly1305::SealedBox::combined() const {
    return nonce + ciphertext + tag;
}

ChaCha20Poly1305::SealedBox ChaCha20Poly1305::SealedBox::fromCombined(QByteArrayView combined) {
    // Exactly 28 bytes is accepted and gives an empty ciphertext. Anything less would make the
    // middle length below negative.
    if (combined.size() < kNonceSize + kTagSize) {
        throw CryptoError(QStringLiteral("A sealed ChaCha20-Poly1305 box must be at least %1 bytes, not %2.")
                              .arg(kNonceSize + kTagSize)
                              .arg(combined.size()));
    }
    // With 40 bytes in all, the nonce is bytes 0 to 11, the ciphertext 12 to 23 and the tag 24 to
    // 39. Each part is copied, so the box may outlive the view.
    return SealedBox{
        combined.first(kNonceSize).toByteArray(),
        combined.sliced(kNonceSize, combined.size() - kNonceSize - kTagSize).toByteArray(),
        combined.last(kTagSize).toByteArray(),
    };
}

ChaCha20Poly1305::SealedBox ChaCha20Poly1305::seal(QByteArrayView key, QByteArrayView plaintext,
                                                   QByteArrayView associatedData) {
    // The nonce travels in the returned box, which is how open gets it back.
    return sealWithNonce(key, SecureRandom::bytes(kNonceSize), plaintext, associatedData);
}

ChaCha20Poly1305::SealedBox ChaCha20Poly1305::sealWithNonce(QByteArrayView key, QByteArrayView nonce,
                                                            QByteArrayView plaintext,
                                                            QByteArrayView associatedData) {
    const openssl::CipherContext context = startCipher(true, key, nonce);
    // A stream cipher adds no padding, so the ciphertext is exactly as long as the plaintext.
    SealedBox box{nonce.toByteArray(), QByteArray(plaintext.size(), Qt::Uninitialized),
                  QByteArray(kTagSize, Qt::Uninitialized)};
    feed(context.get(), nullptr, associatedData);
    const qsizetype written = feed(context.get(), openssl::bytesOf(box.ciphertext), plaintext);
    int finalLength = 0;
    // The order of these conditions matters: the tag can be read only once the final call has
    // succeeded, and the lengths must add up to a completely filled ciphertext.
    if (EVP_EncryptFinal_ex(context.get(), openssl::bytesOf(box.ciphertext) + written, &finalLength) != 1 ||
        written + finalLength != plaintext.size() ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_GET_TAG, static_cast<int>(kTagSize),
                            box.tag.data()) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("seal with ChaCha20-Poly1305"));
    }
    return box;
}

QByteArray ChaCha20Poly1305::open(QByteArrayView key, const SealedBox& box, QByteArrayView associatedData) {
    requireSize(box.tag, kTagSize, "tag");
    const openssl::CipherContext context = startCipher(false, key, box.nonce);
    // The control call wants a writable pointer and the box is const, so it gets a copy.
    QByteArray tag = box.tag;
    // The expected tag has to be in place before the final call, which compares it with the
    // computed one.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_SET_TAG, static_cast<int>(kTagSize), tag.data()) !=
        1) {
        throw CryptoError::libraryFailure(QStringLiteral("set up ChaCha20-Poly1305"));
    }
    QByteArray plaintext(box.ciphertext.size(), Qt::Uninitialized);
    feed(context.get(), nullptr, associatedData);
    const qsizetype written = feed(context.get(), openssl::bytesOf(plaintext), box.ciphertext);
    int finalLength = 0;
    if (EVP_DecryptFinal_ex(context.get(), openssl::bytesOf(plaintext) + written, &finalLength) != 1) {
        // The decrypted bytes are unauthenticated: wipe them rather than leave them in freed memory.
        OPENSSL_cleanse(plaintext.data(), static_cast<size_t>(plaintext.size()));
        // This error is not built by libraryFailure, which would have emptied OpenSSL's error
        // queue, so the queue is emptied here.
        ERR_clear_error();
        throw CryptoError(QStringLiteral(
            "The sealed message could not be authenticated: it was altered, or sealed with another key, "
            "nonce or associated data."));
    }
    return plaintext;
}

}  // namespace brimvale
