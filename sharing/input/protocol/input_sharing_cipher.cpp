#include "sharing/input/protocol/input_sharing_cipher.h"

#include "platform/crypto/crypto_error.h"

#include <QtEndian>

#include <limits>

namespace brimvale {

InputSharingCipher::InputSharingCipher(QByteArrayView sendKey, QByteArrayView receiveKey)
    : sendKey_(sendKey), receiveKey_(receiveKey) {}

QByteArray InputSharingCipher::nonce(std::uint64_t counter) {
    QByteArray bytes(ChaCha20Poly1305Context::kNonceSize, '\0');
    qToBigEndian(counter, bytes.data() + 4);
    return bytes;
}

QByteArray InputSharingCipher::seal(const InputSharingMessage& message) {
    // A counter never wraps: reusing a nonce under one key would give the key stream away.
    if (sent_ == std::numeric_limits<std::uint64_t>::max()) {
        throw CryptoError(QStringLiteral("The input-sharing send counter is spent."));
    }
    // The nonce on the stack: this runs for every event sent.
    char counterNonce[ChaCha20Poly1305Context::kNonceSize] = {};
    qToBigEndian(sent_, counterNonce + 4);
    QByteArray frame = sendKey_.seal(QByteArrayView(counterNonce, sizeof counterNonce), message.encoded());
    ++sent_;
    return frame;
}

InputSharingMessage InputSharingCipher::open(QByteArrayView frame) {
    if (frame.size() != kFrameSize) {
        throw CryptoError(QStringLiteral("An input-sharing frame must be %1 bytes, not %2.")
                              .arg(kFrameSize)
                              .arg(frame.size()));
    }
    if (received_ == std::numeric_limits<std::uint64_t>::max()) {
        throw CryptoError(QStringLiteral("The input-sharing receive counter is spent."));
    }
    const QByteArray plaintext = receiveKey_.open(nonce(received_), frame);
    const auto message = InputSharingMessage::decode(plaintext);
    if (!message) {
        throw CryptoError(QStringLiteral("The input-sharing frame holds no valid message."));
    }
    ++received_;
    return *message;
}

}  // namespace brimvale
