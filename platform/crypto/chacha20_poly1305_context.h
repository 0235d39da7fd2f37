#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace brimvale {

// ChaCha20-Poly1305 (RFC 8439) under one kept key, so sealing or opening a short message is one
// library call with no set-up. For protocols that count their nonces:
// the caller gives each nonce and must never repeat one under this key. No associated data.
// Not thread-safe: one owner uses it; it may move between threads with its owner.
class ChaCha20Poly1305Context {
public:
    static constexpr qsizetype kKeySize = 32;
    static constexpr qsizetype kNonceSize = 12;
    static constexpr qsizetype kTagSize = 16;

    // Throws CryptoError unless the key is 32 bytes.
    explicit ChaCha20Poly1305Context(QByteArrayView key);
    ChaCha20Poly1305Context(ChaCha20Poly1305Context&&) noexcept;
    ChaCha20Poly1305Context& operator=(ChaCha20Poly1305Context&&) noexcept;
    ~ChaCha20Poly1305Context();

    // Ciphertext followed by the 16-byte tag.
    QByteArray seal(QByteArrayView nonce, QByteArrayView plaintext);
    // The plaintext of ciphertext followed by tag; CryptoError when it does not authenticate.
    QByteArray open(QByteArrayView nonce, QByteArrayView sealed);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace brimvale
