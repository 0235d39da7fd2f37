#include "platform/crypto/secret_bytes.h"

#include <openssl/crypto.h>

#include <utility>

namespace brimvale {

SecretBytes::SecretBytes(QByteArrayView bytes) : bytes_(bytes.data(), bytes.size()) {}

SecretBytes::SecretBytes(const SecretBytes& other) : SecretBytes(other.view()) {}

SecretBytes& SecretBytes::operator=(const SecretBytes& other) {
    if (this != &other) {
        wipe();
        bytes_ = QByteArray(other.bytes_.constData(), other.bytes_.size());
    }
    return *this;
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        // QByteArray's move assignment would free our old buffer without wiping it.
        wipe();
        bytes_.swap(other.bytes_);
    }
    return *this;
}

SecretBytes::~SecretBytes() {
    wipe();
}

QByteArray SecretBytes::reveal() const {
    return QByteArray(bytes_.constData(), bytes_.size());
}

void SecretBytes::wipe() noexcept {
    if (!bytes_.isEmpty()) {
        // Never detaches: the buffer is never shared (see the class comment).
        OPENSSL_cleanse(bytes_.data(), static_cast<size_t>(bytes_.size()));
    }
    bytes_ = QByteArray();
}

}  // namespace brimvale
