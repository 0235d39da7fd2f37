#include "sharing/input/protocol/input_sharing_cipher.h"

#include "platform/crypto/chacha20_poly1305.h"
#include "platform/crypto/crypto_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QByteArray kToReceiver(32, '\x11');
const QByteArray kToController(32, '\x22');

InputSharingMessage keyDown(std::uint32_t keyCode) {
    InputSharingMessage message;
    message.type = InputSharingMessage::keyDown;
    message.code = keyCode;
    return message;
}

TEST(InputSharingCipher, CountsNoncesFromZero) {
    EXPECT_EQ(InputSharingCipher::nonce(0), QByteArray(12, '\0'));
    EXPECT_EQ(InputSharingCipher::nonce(1), QByteArray::fromHex("000000000000000000000001"));
    EXPECT_EQ(InputSharingCipher::nonce(0x0102030405060708), QByteArray::fromHex("000000000102030405060708"));

    InputSharingCipher controller(kToReceiver, kToController);
    const QByteArray first = controller.seal(keyDown(0));
    const QByteArray second = controller.seal(keyDown(0));
    ASSERT_EQ(first.size(), 56);
    EXPECT_NE(first, second);
    const auto expected = ChaCha20Poly1305::sealWithNonce(kToReceiver, QByteArray(12, '\0'), keyDown(0).encoded());
    EXPECT_EQ(first, expected.ciphertext + expected.tag);
    EXPECT_EQ(controller.sent(), 2u);
}

TEST(InputSharingCipher, OpensOnlyCompleteFramesInOrder) {
    InputSharingCipher controller(kToReceiver, kToController);
    InputSharingCipher receiver(kToController, kToReceiver);
    const QByteArray first = controller.seal(keyDown(1));
    const QByteArray second = controller.seal(keyDown(2));

    EXPECT_THROW(receiver.open(second), CryptoError);  // skipped
    EXPECT_THROW(receiver.open(first.left(55)), CryptoError);
    EXPECT_THROW(receiver.open(first + QByteArray(1, '\0')), CryptoError);
    QByteArray flipped = first;
    flipped[7] = static_cast<char>(flipped[7] ^ 0x04);
    EXPECT_THROW(receiver.open(flipped), CryptoError);
    QByteArray badTag = first;
    badTag[55] = static_cast<char>(badTag[55] ^ 0x80);
    EXPECT_THROW(receiver.open(badTag), CryptoError);
    EXPECT_EQ(receiver.received(), 0u);

    EXPECT_EQ(receiver.open(first), keyDown(1));
    EXPECT_THROW(receiver.open(first), CryptoError);  // replayed
    EXPECT_EQ(receiver.open(second), keyDown(2));
    EXPECT_EQ(receiver.received(), 2u);

    // Its own frames do not open with the receiving key.
    InputSharingCipher other(kToReceiver, kToController);
    EXPECT_THROW(other.open(other.seal(keyDown(3))), CryptoError);
}

TEST(InputSharingCipher, RefusesAnAuthenticFrameHoldingNoMessage) {
    InputSharingMessage unknown;
    unknown.type = 9;
    const auto sealed = ChaCha20Poly1305::sealWithNonce(kToController, QByteArray(12, '\0'), unknown.encoded());
    InputSharingCipher receiver(kToController, kToReceiver);
    EXPECT_THROW(receiver.open(sealed.ciphertext + sealed.tag), CryptoError);
    EXPECT_EQ(receiver.received(), 0u);
}

}  // namespace
}  // namespace brimvale
