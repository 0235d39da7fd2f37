/*
 * Checks the one-shot cipher against the worked example of RFC 8439, then against inputs it must
 * refuse. The constants below are that example, and the refusal tests alter one part of it at a
 * time. Refusals are compared by their full message, because size errors and failed authentication
 * both arrive as CryptoError and the type alone would not tell them apart.
 */
#include "platform/crypto/chacha20_poly1305.h"

#include "platform/crypto/crypto_error.h"

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

// RFC 8439 section 2.8.2.
const QByteArray kKey =
    QByteArray::fromHex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f");
const QByteArray kNonce = QByteArray::fromHex("070000004041424344454647");
const QByteArray kAssociatedData = QByteArray::fromHex("50515253c0c1c2c3c4c5c6c7");
// The text is 114 bytes long, and so is the ciphertext below.
const QByteArray kPlaintext =
    "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, sunscreen "
    "would be it.";
const QByteArray kCiphertext = QByteArray::fromHex(
    "d31a8d34648e60db7b86afbc53ef7ec2a4aded51296e08fea9e2b5a736ee62d6"
    "3dbea45e8ca9671282fafb69da92728b1a71de0a9e060b2905d6a5b67ecd3b36"
    "92ddbd7f2d778b8c9803aee328091b58fab324e4fad675945585808b4831d7bc"
    "3ff4def08e4b7a9de576d26586cec64b6116");
const QByteArray kTag = QByteArray::fromHex("1ae10b594f09e26a7e902ecbd0600691");

// Every failed authentication gives this one text, whichever part was wrong.
const QString kNotAuthentic = QStringLiteral(
    "The sealed message could not be authenticated: it was altered, or sealed with another key, nonce or "
    "associated data.");

// The bytes come in by value, so the shared constants stay intact. Flipping the lowest bit changes
// the byte whatever its value; the index must lie within the array.
QByteArray flipBit(QByteArray bytes, qsizetype index) {
    bytes[index] = static_cast<char>(bytes[index] ^ 0x01);
    return bytes;
}

TEST(ChaCha20Poly1305, ReproducesTheRfc8439Example) {
    const auto box = ChaCha20Poly1305::sealWithNonce(kKey, kNonce, kPlaintext, kAssociatedData);
    EXPECT_EQ(box.nonce.toHex(), kNonce.toHex());
    EXPECT_EQ(box.ciphertext.toHex(), kCiphertext.toHex());
    EXPECT_EQ(box.tag.toHex(), kTag.toHex());
    EXPECT_EQ(box.combined().toHex(), (kNonce + kCiphertext + kTag).toHex());

    // The box is built from the published values, not from the one just sealed, so a mistake made
    // alike in sealing and opening could not hide.
    const auto received = ChaCha20Poly1305::SealedBox::fromCombined(kNonce + kCiphertext + kTag);
    EXPECT_EQ(ChaCha20Poly1305::open(kKey, received, kAssociatedData), kPlaintext);
}

TEST(ChaCha20Poly1305, RefusesToOpenAnythingThatWasNotSealedSo) {
    // Rows that alter the key or the associated data use this box unchanged, so the box itself
    // cannot be the reason for the refusal.
    const ChaCha20Poly1305::SealedBox genuine{kNonce, kCiphertext, kTag};
    struct Case {
        QByteArray key;
        ChaCha20Poly1305::SealedBox box;
        QByteArray associatedData;
        const char* why;
    };
    // Key, nonce and tag keep their proper sizes in every row, so each one gets past the size
    // checks and is refused by the tag comparison. The shortened ciphertext does too, since a
    // ciphertext may have any length.
    const Case cases[] = {
        {kKey, {kNonce, kCiphertext, flipBit(kTag, 0)}, kAssociatedData, "first tag bit flipped"},
        {kKey, {kNonce, kCiphertext, flipBit(kTag, 15)}, kAssociatedData, "last tag byte altered"},
        {kKey, {kNonce, flipBit(kCiphertext, 0), kTag}, kAssociatedData, "first ciphertext byte altered"},
        {kKey,
         {kNonce, flipBit(kCiphertext, kCiphertext.size() - 1), kTag},
         kAssociatedData,
         "last ciphertext byte altered"},
        {kKey, {kNonce, kCiphertext.chopped(1), kTag}, kAssociatedData, "ciphertext truncated"},
        {kKey, {flipBit(kNonce, 11), kCiphertext, kTag}, kAssociatedData, "nonce altered"},
        {kKey, genuine, flipBit(kAssociatedData, 0), "associated data altered"},
        {kKey, genuine, QByteArray(), "associated data left out"},
        {flipBit(kKey, 31), genuine, kAssociatedData, "another key"},
    };
    for (const auto& c : cases) {
        try {
            const QByteArray plaintext = ChaCha20Poly1305::open(c.key, c.box, c.associatedData);
            // Reached only when open returns; the row's reason and the opened bytes then show what
            // slipped through.
            ADD_FAILURE() << c.why << ": opened to " << plaintext.toHex().constData();
        } catch (const CryptoError& error) {
            EXPECT_EQ(error.message(), kNotAuthentic) << c.why;
        }
    }
}

// Both calls use the same key and text, so only the random nonce can make the results differ.
TEST(ChaCha20Poly1305, SealsUnderAFreshNonceEachTime) {
    const auto first = ChaCha20Poly1305::seal(kKey, kPlaintext);
    const auto second = ChaCha20Poly1305::seal(kKey, kPlaintext);
    EXPECT_EQ(first.nonce.size(), 12);
    // Two random 12-byte nonces coincide with a chance of one in 2^96, so this does not fail by
    // accident.
    EXPECT_NE(first.nonce, second.nonce);
    EXPECT_NE(first.ciphertext, second.ciphertext);
    EXPECT_EQ(ChaCha20Poly1305::open(kKey, first), kPlaintext);
    // This takes the second box through its wire form and back. No associated data was given when
    // sealing, so none is given here.
    EXPECT_EQ(ChaCha20Poly1305::open(kKey, ChaCha20Poly1305::SealedBox::fromCombined(second.combined())),
              kPlaintext);
}

TEST(ChaCha20Poly1305, AnEmptyMessageStillCarriesAnAuthenticatedTag) {
    const auto box = ChaCha20Poly1305::sealWithNonce(kKey, kNonce, QByteArray(), kAssociatedData);
    EXPECT_TRUE(box.ciphertext.isEmpty());
    // 12 bytes of nonce, none of ciphertext and 16 of tag: the smallest box that fromCombined
    // accepts.
    EXPECT_EQ(box.combined().size(), 28);
    EXPECT_TRUE(ChaCha20Poly1305::open(kKey, box, kAssociatedData).isEmpty());
    // With no ciphertext to protect, the tag still covers the associated data.
    EXPECT_THROW(ChaCha20Poly1305::open(kKey, box, "other"), CryptoError);
}

TEST(ChaCha20Poly1305, RefusesPartsOfTheWrongSize) {
    struct Case {
        // Wrapping the call delays it until the loop runs it inside the try block; called while
        // the table is built, it would throw outside.
        std::function<void()> call;
        QString message;
    };
    // The sizes fall on both sides of the right one, such as keys of 16 and 33 bytes. Each row has
    // just one wrong size, so the order in which the parts are checked does not affect the
    // message.
    const Case cases[] = {
        {[] { ChaCha20Poly1305::sealWithNonce(kKey.left(16), kNonce, kPlaintext); },
         QStringLiteral("A ChaCha20-Poly1305 key must be 32 bytes, not 16.")},
        {[] { ChaCha20Poly1305::sealWithNonce(kKey, kNonce.left(8), kPlaintext); },
         QStringLiteral("A ChaCha20-Poly1305 nonce must be 12 bytes, not 8.")},
        {[] { ChaCha20Poly1305::seal(kKey + '\0', kPlaintext); },
         QStringLiteral("A ChaCha20-Poly1305 key must be 32 bytes, not 33.")},
        {[] {
             ChaCha20Poly1305::open(kKey, {kNonce + '\0', kCiphertext, kTag});
         },
         QStringLiteral("A ChaCha20-Poly1305 nonce must be 12 bytes, not 13.")},
        {[] {
             ChaCha20Poly1305::open(kKey, {kNonce, kCiphertext, kTag.left(12)});
         },
         QStringLiteral("A ChaCha20-Poly1305 tag must be 16 bytes, not 12.")},
        {[] { ChaCha20Poly1305::SealedBox::fromCombined(QByteArray(27, 'x')); },
         QStringLiteral("A sealed ChaCha20-Poly1305 box must be at least 28 bytes, not 27.")},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "accepted: " << c.message.toStdString();
        } catch (const CryptoError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

}  // namespace
}  // namespace brimvale
