#pragma once

#include "platform/crypto/x25519.h"
#include "sharing/input/protocol/input_sharing_cipher.h"
#include "sharing/input/protocol/input_sharing_code.h"
#include "sharing/input/protocol/input_sharing_cpace.h"

#include <QByteArray>
#include <QByteArrayView>

#include <variant>

namespace brimvale {

// The pairing key exchange: one 32-byte value each way, then both direction keys of the frame
// cipher. A 5-character code runs CPace; a 10-character code the older X25519 exchange with the
// code as salt. Made fresh for every connection, so no secret is ever reused. Main thread.
class InputSharingKeyExchange {
public:
    static constexpr qsizetype kValueSize = 32;
    static inline const QByteArray kCPaceLabel = QByteArrayLiteral("Brimvale input sharing CPace Ristretto255 channel 2");
    static inline const QByteArray kLegacyLabel = QByteArrayLiteral("Brimvale input sharing keys");
    static constexpr char kControllerToReceiver = 1;
    static constexpr char kReceiverToController = 2;

    struct Legacy {
        X25519::PrivateKey privateKey;
        InputSharingCode code;
    };

    // Throws CryptoError when CPace cannot start.
    explicit InputSharingKeyExchange(const InputSharingCode& code);
    // For known-answer tests: CPace with a given scalar.
    InputSharingKeyExchange(const InputSharingCode& code, const QByteArray& scalar);
    // For known-answer tests: the older exchange with a given key.
    InputSharingKeyExchange(const InputSharingCode& code, X25519::PrivateKey key);

    bool isLegacy() const { return std::holds_alternative<Legacy>(state_); }
    QByteArray outgoingValue() const;
    // Throws CryptoError when the peer's value is unusable.
    InputSharingCipher deriveCipher(QByteArrayView peerValue, bool controller) const;
    // Both direction keys, controller to receiver first.
    std::pair<QByteArray, QByteArray> deriveKeys(QByteArrayView peerValue, bool controller) const;

private:
    std::variant<Legacy, InputSharingCPace> state_;
};

}  // namespace brimvale
