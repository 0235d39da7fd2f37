/*
 * Checks both pairing exchanges against fixed vectors, against each other and against a second
 * implementation. The CPace tests follow one run from the generator string to the session key,
 * then the length prefixes and padding. The exchange tests play controller and receiver in one
 * process, handing each the other's outgoing value with opposite roles. The last test needs a
 * Python interpreter with the cryptography package and compares keys and sealed frames byte for
 * byte.
 */
#include "sharing/input/protocol/input_sharing_key_exchange.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/ristretto255.h"
#include "platform/crypto/sha512.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

QByteArray vector(const char* text) {
    return QByteArray::fromHex(text);
}

// The text must be a code that parses, since the result is dereferenced at once.
InputSharingCode codeOf(const char* text) {
    return *InputSharingCode::parse(QString::fromLatin1(text));
}

// The published CPace test vector for ristretto255 with SHA-512 (initiator-responder mode).
TEST(InputSharingCPace, MatchesThePublishedTestVector) {
    const QByteArray password = "Password";
    const QByteArray channel = vector("0a41696e69746961746f720a42726573706f6e646572");
    const QByteArray sid = vector("7e4b4791d6a8ef019b936c79fb7f2c57");
    const QByteArray generatorString = InputSharingCPace::generatorString(password, channel, sid);
    // Read by its length bytes: 0x11 is 17 bytes of domain, 0x08 the password, 0x64 the 100 zeros.
    // That is 18 + 9 + 1 + 100 = 128, one full block. The channel (0x16, 22 bytes) and session
    // identifier (0x10, 16 bytes) add 23 + 17, for 168 in all.
    EXPECT_EQ(generatorString,
              vector("11435061636552697374726574746f3235350850617373776f726464") + QByteArray(100, '\0') +
                  vector("160a41696e69746961746f720a42726573706f6e646572107e4b4791d6a8ef019b936c79fb7f2c57"));
    EXPECT_EQ(generatorString.size(), 168);
    EXPECT_EQ(Sha512::hash(generatorString),
              vector("a5ce446f63a1ae6d1fee80fa67d0b4004a4b1283ec5549a462bf33a6c1ae06a0871f9bf48545f49b2a792eed255ac04f"
                  "52758c9c60448306810b44e986e3dcbb"));
    EXPECT_EQ(InputSharingCPace::generator(password, channel, sid),
              vector("5e25411ca1ad7c9debfd0b33ad987a95cefef2d3f15dcc8bd26415a5dfe2e15a"));

    // Supplying the scalars replaces the random draw, which makes the shares below repeatable.
    const auto initiator = InputSharingCPace::start(
        password, channel, sid, vector("da379d0aecd96f8b55eba9b04db40ff7c4572a62f75c4e952edbe8eba401ecf6"));
    const auto responder = InputSharingCPace::start(
        password, channel, sid, vector("d234295630ae5bdd39a8e7f3f31a24a27473e4f5f463c85646070caa64fe2c18"));
    EXPECT_EQ(initiator.share, vector("383a85dd236978f17f8c8545b50dabc52a39fcdab2cf8bc531ce040ff77ca82d"));
    EXPECT_EQ(responder.share, vector("a6206309c0e8e5f579295e35997ac4300ab3fecec3c17f7b604f3e698fa1383c"));

    const QByteArray k = InputSharingCPace::sharedElement(initiator.scalar, responder.share);
    EXPECT_EQ(k, vector("fa1d0318864e2cacb26875f1b791c9ae83204fe8359addb53e95a2e98893853f"));
    // Either side's scalar times the other's share gives the same element, which is what lets the
    // two agree.
    EXPECT_EQ(InputSharingCPace::sharedElement(responder.scalar, initiator.share), k);
    // Unlike the pairing exchange, this vector has associated data on both sides, so it also
    // covers the order in which data and shares are joined.
    EXPECT_EQ(InputSharingCPace::intermediateSessionKey(sid, k, initiator.share, "ADa", responder.share, "ADb"),
              vector("e91ccb2c0f5e0d0993a33956e3be59754f3f2b07db57631f5394452ea2e7b4354674eb1f5686c078462bf83bec72e874"
                  "3df440108e638f3526d9b90e85be096f"));

    const QByteArray scalar = vector("7cd0e075fa7955ba52c02759a6c90dbbfc10e6d40aea8d283e407d88cf538a05");
    // A valid element gives a known product. The refused encoding after it differs only in its
    // first byte, 2b for 2c, so the failure comes from the element and not from the scalar.
    EXPECT_EQ(InputSharingCPace::sharedElement(
                  scalar, vector("2c3c6b8c4f3800e7aef6864025b4ed79bd599117e427c41bd47d93d654b4a51c")),
              vector("7c13645fe790a468f62c39beb7388e541d8405d1ade69d1778c5fe3e7f6b600e"));
    // An encoding that is no point, and the identity, are refused.
    EXPECT_THROW(InputSharingCPace::sharedElement(
                     scalar, vector("2b3c6b8c4f3800e7aef6864025b4ed79bd599117e427c41bd47d93d654b4a51c")),
                 CryptoError);
    // Thirty-two zero bytes are the Ristretto encoding of the identity.
    EXPECT_THROW(InputSharingCPace::sharedElement(scalar, QByteArray(32, '\0')), CryptoError);
}

TEST(InputSharingCPace, PrefixesLengthsAndPadsTheFirstBlock) {
    // 17 fits in seven bits, so the prefix is the single byte 0x11.
    EXPECT_EQ(lengthValueConcatenation({QByteArray(17, 'x')}).left(1), vector("11"));
    EXPECT_EQ(lengthValueConcatenation({QByteArray()}), vector("00"));
    // 200 is 72 + 128: the low seven bits 0x48 with the continuation bit give C8, then 01.
    EXPECT_EQ(lengthValueConcatenation({QByteArray(200, 'x')}).left(2), vector("c801"));
    EXPECT_EQ(lengthValueConcatenation({QByteArray(128, 'x')}).left(2), vector("8001"));
    // 127 is the largest length with a one-byte prefix, so the second byte is already the first x,
    // 0x78. One more, as in the line above, needs two bytes.
    EXPECT_EQ(lengthValueConcatenation({QByteArray(127, 'x')}).left(2), vector("7f78"));

    const QByteArray generatorString =
        InputSharingCPace::generatorString("K7M2Q", InputSharingKeyExchange::kCPaceLabel, {});
    // One block of 128, then 1 + 51 for the label and a single zero byte for the empty session
    // identifier.
    EXPECT_EQ(generatorString.size(), 181);
    // The domain takes 18 bytes with its prefix, so the password's length byte is at offset 18.
    EXPECT_EQ(generatorString.mid(18, 6), vector("05") + "K7M2Q");
    EXPECT_EQ(generatorString.mid(24, 1), vector("67"));  // 103 zero bytes
    EXPECT_EQ(generatorString.mid(25, 103), QByteArray(103, '\0'));
    // The labels go into the key derivation, so a changed character would break pairing with a
    // peer that has the old text. Their lengths catch an added or dropped one.
    EXPECT_EQ(InputSharingKeyExchange::kCPaceLabel.size(), 51);
    EXPECT_EQ(InputSharingKeyExchange::kLegacyLabel.size(), 27);
    EXPECT_THROW(InputSharingCPace::start("K7M2Q", {}, {}, QByteArray(31, '\1')), CryptoError);
}

TEST(InputSharingKeyExchange, BothSidesAgreeOnlyWithTheSameCode) {
    // One code of each form, so the same checks run over CPace and the older exchange.
    for (const char* text : {"K7M2Q", "ABCDEFGHJK"}) {
        const InputSharingKeyExchange controller(codeOf(text));
        const InputSharingKeyExchange receiver(codeOf(text));
        EXPECT_EQ(controller.isLegacy(), QByteArray(text).size() == 10);
        const auto controllerKeys = controller.deriveKeys(receiver.outgoingValue(), true);
        const auto receiverKeys = receiver.deriveKeys(controller.outgoingValue(), false);
        // Compares the pairs in order: both sides list the controller-to-receiver key first,
        // whatever their own role.
        EXPECT_EQ(controllerKeys, receiverKeys) << text;
        EXPECT_NE(controllerKeys.first, controllerKeys.second) << text;

        // Deriving again from the same exchange object repeats the same keys, because the secrets
        // are fixed at construction.
        InputSharingCipher controllerCipher = controller.deriveCipher(receiver.outgoingValue(), true);
        InputSharingCipher receiverCipher = receiver.deriveCipher(controller.outgoingValue(), false);
        const auto heartbeat = InputSharingMessage::control(InputSharingControl::heartbeat);
        // One message each way shows that the sealing key of one side is the opening key of the
        // other.
        EXPECT_EQ(receiverCipher.open(controllerCipher.seal(heartbeat)), heartbeat);
        const auto answer = InputSharingMessage::control(InputSharingControl::capabilities);
        EXPECT_EQ(controllerCipher.open(receiverCipher.seal(answer)), answer);
    }
    for (const auto& [one, other] : {std::pair{"K7M2Q", "K7M2R"}, std::pair{"ABCDEFGHJK", "ABCDEFGHJL"}}) {
        const InputSharingKeyExchange controller(codeOf(one));
        const InputSharingKeyExchange receiver(codeOf(other));
        // A wrong code does not throw here. Each side still gets a pair of keys, but they differ.
        EXPECT_NE(controller.deriveKeys(receiver.outgoingValue(), true),
                  receiver.deriveKeys(controller.outgoingValue(), false));
    }
}

TEST(InputSharingKeyExchange, RefusesUnusablePeerValues) {
    const InputSharingKeyExchange exchange(codeOf("K7M2Q"));
    // A value of the right length that decodes to the identity must still be refused, or the
    // shared element would not depend on the scalar.
    EXPECT_THROW(exchange.deriveKeys(QByteArray(32, '\0'), true), CryptoError);
    // One byte short, so the length check refuses it before any curve arithmetic.
    EXPECT_THROW(exchange.deriveKeys(QByteArray(31, '\1'), true), CryptoError);
    // All ones lies above the field prime, so it is not a canonical encoding of any element.
    EXPECT_THROW(exchange.deriveKeys(QByteArray(32, '\xff'), true), CryptoError);
    const InputSharingKeyExchange legacy(codeOf("ABCDEFGHJK"));
    // A point of small order forces a secret anyone knows.
    EXPECT_THROW(legacy.deriveKeys(QByteArray(32, '\0'), true), CryptoError);
    EXPECT_THROW(legacy.deriveKeys(QByteArray(33, '\1'), true), CryptoError);
}

// X25519, HKDF and ChaCha20-Poly1305 of the older exchange, recomputed by python3-cryptography.
TEST(InputSharingKeyExchange, OlderExchangeMatchesAnIndependentImplementation) {
    // Fixed private keys make both implementations start from the same secrets. The script
    // receives the same two as arguments.
    const QByteArray controllerKey = vector("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
    const QByteArray receiverKey = vector("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb");
    const InputSharingKeyExchange controller(codeOf("ABCDEFGHJK"), X25519::PrivateKey::fromRaw(controllerKey));
    const InputSharingKeyExchange receiver(codeOf("ABCDEFGHJK"), X25519::PrivateKey::fromRaw(receiverKey));
    const auto keys = controller.deriveKeys(receiver.outgoingValue(), true);
    InputSharingCipher cipher = controller.deriveCipher(receiver.outgoingValue(), true);
    // Two identical messages are sealed in a row so that the nonce counter is tested too: the
    // frames must match counters 0 and 1. The cipher must be fresh, since an earlier seal would
    // shift both.
    const QByteArray first = cipher.seal(InputSharingMessage::control(InputSharingControl::heartbeat));
    const QByteArray second = cipher.seal(InputSharingMessage::control(InputSharingControl::heartbeat));

    // Takes the controller's key as a and the receiver's as b, so the info has the controller's
    // public key first. The code is the HKDF salt, and the last info byte is 1 or 2 for the
    // direction. The nonce is four zero bytes and an 8-byte big-endian counter. The plaintext is
    // the 40-byte heartbeat, with no associated data. Prints two keys and two frames in hex,
    // separated by spaces.
    const char* script = R"(
import sys
from cryptography.hazmat.primitives.asymmetric.x25519 import X25519PrivateKey, X25519PublicKey
from cryptography.hazmat.primitives.kdf.hkdf import HKDF
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305
a = X25519PrivateKey.from_private_bytes(bytes.fromhex(sys.argv[1]))
b = X25519PrivateKey.from_private_bytes(bytes.fromhex(sys.argv[2]))
raw = lambda k: k.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
secret = a.exchange(X25519PublicKey.from_public_bytes(raw(b)))
info = b'Brimvale input sharing keys' + raw(a) + raw(b)
keys = [HKDF(hashes.SHA256(), 32, b'ABCDEFGHJK', info + bytes([d])).derive(secret) for d in (1, 2)]
heartbeat = bytes.fromhex('00000100') + bytes(36)
aead = ChaCha20Poly1305(keys[0])
frames = [aead.encrypt(bytes(4) + n.to_bytes(8, 'big'), heartbeat, None) for n in (0, 1)]
print(' '.join(x.hex() for x in keys + frames))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), QString::fromLatin1(controllerKey.toHex()),
                  QString::fromLatin1(receiverKey.toHex())});
    // Waits up to 60 seconds. A missing interpreter fails here, while a missing Python package
    // shows as a nonzero exit code with its error text below.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QList<QByteArray> expected = python.readAllStandardOutput().trimmed().split(' ');
    // Stops the test before the indexed reads below if the output does not hold two keys and two
    // frames.
    ASSERT_EQ(expected.size(), 4);
    EXPECT_EQ(keys.first.toHex(), expected[0]);
    EXPECT_EQ(keys.second.toHex(), expected[1]);
    EXPECT_EQ(first.toHex(), expected[2]);
    EXPECT_EQ(second.toHex(), expected[3]);
}

}  // namespace
}  // namespace brimvale
