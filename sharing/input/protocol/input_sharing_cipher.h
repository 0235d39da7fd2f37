#pragma once

#include "platform/crypto/chacha20_poly1305_context.h"
#include "sharing/input/protocol/input_sharing_message.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace brimvale {

// Seals messages into 56-byte frames and opens them, one key and one counter per direction; the
// counter is the nonce, so frames must arrive complete and in order. A failed call leaves the
// cipher as it was. Owned by one connection; main thread.
class InputSharingCipher {
public:
    static constexpr qsizetype kFrameSize = InputSharingMessage::kSize + ChaCha20Poly1305Context::kTagSize;

    InputSharingCipher(QByteArrayView sendKey, QByteArrayView receiveKey);

    // Throws CryptoError when the counter is spent or the primitive fails.
    QByteArray seal(const InputSharingMessage& message);
    // Throws CryptoError for a frame of the wrong size, one that does not authenticate, or one
    // whose plaintext is no message.
    InputSharingMessage open(QByteArrayView frame);

    std::uint64_t sent() const { return sent_; }
    std::uint64_t received() const { return received_; }

    static QByteArray nonce(std::uint64_t counter);

private:
    ChaCha20Poly1305Context sendKey_;
    ChaCha20Poly1305Context receiveKey_;
    std::uint64_t sent_ = 0;
    std::uint64_t received_ = 0;
};

}  // namespace brimvale
