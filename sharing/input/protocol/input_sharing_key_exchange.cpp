/*
 * Runs either of two key exchanges behind one interface, chosen at construction and held in a
 * variant. Each side sends its outgoing value, then passes the peer's value and its own role to
 * the derivation, which yields one key per direction. Both sides must feed the hash or HKDF the
 * same bytes, so shares are ordered by role and not by who is computing. The role flag must
 * therefore be true on one side and false on the other.
 */
#include "sharing/input/protocol/input_sharing_key_exchange.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/hkdf.h"

namespace brimvale {

namespace {

constexpr qsizetype kKeySize = 32;

// The direction byte at the end of the info is all that separates the two keys drawn from the same
// material.
QByteArray directionKey(QByteArrayView material, QByteArrayView salt, const QByteArray& info, char direction) {
    return Hkdf::deriveKey(material, salt, info + QByteArray(1, direction), kKeySize);
}

}  // namespace

// Both branches are wrapped in the variant's type because a conditional expression needs one
// common type.
InputSharingKeyExchange::InputSharingKeyExchange(const InputSharingCode& code)
    : state_(code.isOlderForm()
                 ? decltype(state_)(Legacy{X25519::PrivateKey::generate(), code})
                 : decltype(state_)(InputSharingCPace::start(code.bytes(), kCPaceLabel, QByteArrayView()))) {}

// Runs CPace whatever the form of the code.
InputSharingKeyExchange::InputSharingKeyExchange(const InputSharingCode& code, const QByteArray& scalar)
    : state_(InputSharingCPace::start(code.bytes(), kCPaceLabel, QByteArrayView(), scalar)) {}

InputSharingKeyExchange::InputSharingKeyExchange(const InputSharingCode& code, X25519::PrivateKey key)
    : state_(Legacy{std::move(key), code}) {}

QByteArray InputSharingKeyExchange::outgoingValue() const {
    if (const auto* legacy = std::get_if<Legacy>(&state_)) {
        return legacy->privateKey.publicKey().raw();
    }
    return std::get<InputSharingCPace>(state_).share;
}

std::pair<QByteArray, QByteArray> InputSharingKeyExchange::deriveKeys(QByteArrayView peerValue,
                                                                      bool controller) const {
    // Checked before either exchange, so both refuse a wrong length with the same error.
    if (peerValue.size() != kValueSize) {
        throw CryptoError(QStringLiteral("The peer's pairing value must be 32 bytes."));
    }
    if (const auto* legacy = std::get_if<Legacy>(&state_)) {
        const QByteArray secret = legacy->privateKey.sharedSecret(X25519::PublicKey::fromRaw(peerValue));
        const QByteArray own = legacy->privateKey.publicKey().raw();
        // Controller's public key first on both sides; own key first would give each side a
        // different info and so different keys.
        const QByteArray transcript = controller ? own + peerValue.toByteArray() : peerValue.toByteArray() + own;
        const QByteArray info = kLegacyLabel + transcript;
        return {directionKey(secret, legacy->code.bytes(), info, kControllerToReceiver),
                directionKey(secret, legacy->code.bytes(), info, kReceiverToController)};
    }
    const auto& cpace = std::get<InputSharingCPace>(state_);
    const QByteArray shared = InputSharingCPace::sharedElement(cpace.scalar, peerValue);
    const QByteArray controllerShare = controller ? cpace.share : peerValue.toByteArray();
    const QByteArray receiverShare = controller ? peerValue.toByteArray() : cpace.share;
    // The session identifier and both associated data are empty here, yet each still adds a zero
    // length byte to the hash input.
    const QByteArray sessionKey = InputSharingCPace::intermediateSessionKey(cpace.sessionID, shared, controllerShare,
                                                                            {}, receiverShare, {});
    return {directionKey(sessionKey, {}, kCPaceLabel, kControllerToReceiver),
            directionKey(sessionKey, {}, kCPaceLabel, kReceiverToController)};
}

InputSharingCipher InputSharingKeyExchange::deriveCipher(QByteArrayView peerValue, bool controller) const {
    const auto [toReceiver, toController] = deriveKeys(peerValue, controller);
    // The cipher takes its sealing key first and its opening key second, so the receiver swaps the
    // pair.
    return controller ? InputSharingCipher(toReceiver, toController) : InputSharingCipher(toController, toReceiver);
}

}  // namespace brimvale
