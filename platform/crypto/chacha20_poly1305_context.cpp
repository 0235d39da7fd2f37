/*
 * Seals and opens messages under one kept key with libsodium's detached ChaCha20-Poly1305 calls.
 * The constructor checks the key, initialises the library and copies the key into the State, which
 * both methods then read and neither changes. A sealed message is ciphertext followed by tag
 * without the nonce, so the caller must give open the same nonce that seal had.
 */
#include "platform/crypto/chacha20_poly1305_context.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/sodium_support.h"

#include <sodium.h>

#include <array>
#include <limits>

namespace brimvale {

// libsodium's detached seal: ChaCha20 has no key schedule, so keeping the key is all the set-up
// there is, and one call is one message (nonce, Poly1305 key, cipher pass and tag), about half of
// what the same seal costs through OpenSSL's provider calls.
struct ChaCha20Poly1305Context::State {
    std::array<unsigned char, crypto_aead_chacha20poly1305_IETF_KEYBYTES> key{};

    // A plain memset just before the memory is freed could be optimised away; sodium_memzero is
    // not.
    ~State() { sodium_memzero(key.data(), key.size()); }
};

// The header spells these sizes as numbers of its own. Buffers here are sized by them while
// libsodium reads and writes by its constants, so a mismatch must stop the build.
static_assert(ChaCha20Poly1305Context::kKeySize == crypto_aead_chacha20poly1305_IETF_KEYBYTES);
static_assert(ChaCha20Poly1305Context::kNonceSize == crypto_aead_chacha20poly1305_IETF_NPUBBYTES);
static_assert(ChaCha20Poly1305Context::kTagSize == crypto_aead_chacha20poly1305_IETF_ABYTES);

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
    // The State already exists here, so a refused key leaves it to be freed by its unique_ptr.
    requireContextSize(key, kKeySize, "key");
    // A context can be built from a key only through here, so libsodium is initialised before any
    // seal or open.
    sodium::initialize();
    std::copy(key.begin(), key.end(), reinterpret_cast<char*>(state_->key.data()));
}

// These are defaulted here, where State is a complete type, as its deletion requires. A move hands
// over the pointer, so the key bytes are not copied; assigning over a context destroys its old
// State and wipes that key. A moved-from context has no State and must not seal or open.
ChaCha20Poly1305Context::ChaCha20Poly1305Context(ChaCha20Poly1305Context&&) noexcept = default;
ChaCha20Poly1305Context& ChaCha20Poly1305Context::operator=(ChaCha20Poly1305Context&&) noexcept = default;
ChaCha20Poly1305Context::~ChaCha20Poly1305Context() = default;

QByteArray ChaCha20Poly1305Context::seal(QByteArrayView nonce, QByteArrayView plaintext) {
    requireContextSize(nonce, kNonceSize, "nonce");
    // The limit leaves room for the tag, so the size of the sealed result still fits an int.
    requireIntSize(plaintext);
    QByteArray sealed(plaintext.size() + kTagSize, Qt::Uninitialized);
    unsigned char* out = sodium::bytesOf(sealed);
    // Ciphertext and tag go into one buffer: 40 bytes of plaintext give 56, with the tag at 40 to
    // 55. The null arguments stand for the unwanted tag length, the absent associated data and a
    // secret nonce this cipher does not use.
    if (crypto_aead_chacha20poly1305_ietf_encrypt_detached(
            out, out + plaintext.size(), nullptr, sodium::bytesOf(plaintext),
            static_cast<unsigned long long>(plaintext.size()), nullptr, 0, nullptr, sodium::bytesOf(nonce),
            state_->key.data()) != 0) {
        throw CryptoError::libraryFailure(QStringLiteral("seal with ChaCha20-Poly1305"));
    }
    return sealed;
}

QByteArray ChaCha20Poly1305Context::open(QByteArrayView nonce, QByteArrayView sealed) {
    requireContextSize(nonce, kNonceSize, "nonce");
    // This comes before the split, where a shorter input would give a negative length. Exactly 16
    // bytes is a sealed empty message.
    if (sealed.size() < kTagSize) {
        throw CryptoError(QStringLiteral("A sealed ChaCha20-Poly1305 message must hold at least its tag."));
    }
    requireIntSize(sealed);
    const QByteArrayView ciphertext = sealed.first(sealed.size() - kTagSize);
    QByteArray plaintext(ciphertext.size(), Qt::Uninitialized);
    // The tag is checked before anything is decrypted: a forged message leaves no plaintext.
    if (crypto_aead_chacha20poly1305_ietf_decrypt_detached(
            sodium::bytesOf(plaintext), nullptr, sodium::bytesOf(ciphertext),
            static_cast<unsigned long long>(ciphertext.size()), sodium::bytesOf(sealed.last(kTagSize)),
            nullptr, 0, sodium::bytesOf(nonce), state_->key.data()) != 0) {
        throw CryptoError(QStringLiteral(
            "The sealed message could not be authenticated: it was altered, or sealed with another key or "
            "nonce."));
    }
    return plaintext;
}

}  // namespace brimvale
