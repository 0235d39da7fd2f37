/*
 * Checks the framing against frames written out in hex and against its own encoder, and checks the
 * Annex-B splitter on small streams. The decoding tests differ mainly in where they cut the
 * stream, because a frame whole in its chunk and a frame gathered over several calls take
 * different paths through append(). Other tests write payload straight into payloadSpace(), which
 * has to give the same packets. After failures and completed frames, several tests expect
 * bufferedSize() to be 0, which shows that the framing is back at a frame's start.
 */
#include "link/wire/packet_framing.h"

#include "link/wire/tolm_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace brimvale {
namespace {

// Both sentences are spelled out again here, so changing the text that the framing throws makes
// these tests fail.
const QString kInvalidLength = QStringLiteral("Received an invalid packet length.");
const QString kUnknownType = QStringLiteral("Received an unknown packet type.");

// Gives the message of the error that append() throws. When nothing is thrown, the placeholder
// matches neither expected sentence, so the caller's comparison fails and prints it.
QString failureOf(PacketFraming& framing, const QByteArray& chunk) {
    try {
        framing.append(chunk);
    } catch (const TolmError& error) {
        return error.message();
    }
    return QStringLiteral("(no failure)");
}

TEST(PacketFraming, EncodesLengthKindAndPayload) {
    EXPECT_EQ(PacketFraming::encode(QByteArray(), PacketKind::video), QByteArray::fromHex("0000000102"));
    EXPECT_EQ(PacketFraming::encode("{}", PacketKind::control), QByteArray::fromHex("00000003017b7d"));
    // 0x12345 payload bytes and the kind byte make 0x12346. The three low bytes of the length all
    // differ, so a wrong byte order cannot pass.
    const QByteArray large(0x012345, 'x');
    const QByteArray frame = PacketFraming::encode(large, PacketKind::video);
    EXPECT_EQ(frame.left(5), QByteArray::fromHex("0001234602"));
    EXPECT_EQ(frame.mid(5), large);
}

// The largest payload, 0xffffff bytes, gives exactly the length 0x1000000, written 01 00 00 00.
// One more byte must throw instead of producing a frame.
TEST(PacketFraming, RefusesToEncodeAPayloadThePeerWouldReject) {
    const QByteArray largest(PacketFraming::kMaximumPayloadSize, '\0');
    EXPECT_EQ(PacketFraming::encode(largest, PacketKind::video).left(4), QByteArray::fromHex("01000000"));
    try {
        PacketFraming::encode(largest + 'x', PacketKind::video);
        FAIL() << "an oversized payload was framed";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), kInvalidLength);
    }
}

// The packets include an empty payload, which has nothing after its kind byte, and one of 70000
// bytes, which spans many chunks.
TEST(PacketFraming, DecodesWhatItEncodesOverAnyChunking) {
    const std::vector<TolmPacket> sent = {
        {PacketKind::control, R"({"type":"hello"})"},
        {PacketKind::video, QByteArray()},
        {PacketKind::video, QByteArray(70000, '\x01')},
        {PacketKind::control, "x"},
    };
    QByteArray stream;
    for (const auto& packet : sent) {
        stream += PacketFraming::encode(packet.payload, packet.kind);
    }
    // Chunks of 1 and 3 split length fields, 5 brings the first frame's length and kind together
    // with no payload, 4096 spreads the large payload over several calls, and the whole stream
    // lets every frame be cut out directly.
    for (const qsizetype chunkSize : {qsizetype{1}, qsizetype{3}, qsizetype{5}, qsizetype{4096}, stream.size()}) {
        PacketFraming framing;
        std::vector<TolmPacket> received;
        for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
            for (auto& packet : framing.append(stream.mid(at, chunkSize))) {
                received.push_back(std::move(packet));
            }
        }
        EXPECT_EQ(received, sent) << "chunks of " << chunkSize;
        EXPECT_EQ(framing.bufferedSize(), 0);
    }
}

// A reader may put a frame's payload straight into the framing's buffer once the header and
// kind are in, then go on appending; the packets must be those of appending every byte.
TEST(PacketFraming, PayloadWrittenIntoItsSpaceCompletesTheSamePackets) {
    QByteArray payload(70000, '\0');
    for (qsizetype i = 0; i < payload.size(); ++i) {
        // The bytes repeat with a period of 253, so payload that lands a few bytes off its place
        // does not compare equal, as it would with a constant fill.
        payload[i] = static_cast<char>(i % 253);
    }
    const QByteArray frame = PacketFraming::encode(payload, PacketKind::video);
    const QByteArray next = PacketFraming::encode("{}", PacketKind::control);
    // How many payload bytes arrive by append() before the rest goes into the space, in one or
    // two writes.
    for (const qsizetype appended : {qsizetype{0}, qsizetype{1}, qsizetype{40000}}) {
        for (const bool twoWrites : {false, true}) {
            PacketFraming framing;
            EXPECT_TRUE(framing.payloadSpace().empty());
            // The cut falls at or after the kind byte, the earliest point at which payloadSpace()
            // has room to offer.
            EXPECT_TRUE(framing.append(frame.left(5 + appended)).empty());
            std::span<char> space = framing.payloadSpace();
            ASSERT_EQ(static_cast<qsizetype>(space.size()), payload.size() - appended);
            const QByteArray rest = payload.mid(appended);
            std::vector<TolmPacket> received;
            if (twoWrites) {
                std::copy_n(rest.constData(), 100, space.data());
                // At least 30000 bytes are still due here, so a write of 100 never completes the
                // frame.
                EXPECT_FALSE(framing.payloadReceived(100));
                EXPECT_EQ(framing.bufferedSize(), 5 + appended + 100);
                // The space is asked for again because it now starts 100 bytes further on.
                space = framing.payloadSpace();
                ASSERT_EQ(static_cast<qsizetype>(space.size()), rest.size() - 100);
                std::copy_n(rest.constData() + 100, rest.size() - 100, space.data());
                received.push_back(framing.payloadReceived(rest.size() - 100).value());
            } else {
                std::copy_n(rest.constData(), rest.size(), space.data());
                received.push_back(framing.payloadReceived(rest.size()).value());
            }
            EXPECT_TRUE(framing.payloadSpace().empty()) << "a new frame has no space before its header";
            // Appending an ordinary frame afterwards shows that completing one through the space
            // left no state behind.
            for (auto& packet : framing.append(next)) {
                received.push_back(std::move(packet));
            }
            const std::vector<TolmPacket> expected = {{PacketKind::video, payload}, {PacketKind::control, "{}"}};
            EXPECT_EQ(received, expected) << appended << " appended, two writes: " << twoWrites;
            EXPECT_EQ(framing.bufferedSize(), 0);
        }
    }
}

// The length 3 covers the kind byte 9 and two payload bytes. append() takes the kind without
// complaint, and the error comes from payloadReceived() when the payload is full.
TEST(PacketFraming, AnUnknownKindIsRefusedWhenItsPayloadWasWrittenIntoTheSpace) {
    PacketFraming framing;
    EXPECT_TRUE(framing.append(QByteArray::fromHex("0000000309")).empty());
    const std::span<char> space = framing.payloadSpace();
    ASSERT_EQ(space.size(), 2u);
    space[0] = 'a';
    space[1] = 'b';
    try {
        framing.payloadReceived(2);
        FAIL() << "an unknown kind was taken";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), kUnknownType);
    }
    EXPECT_EQ(framing.bufferedSize(), 0);
}

TEST(PacketFraming, HeaderIsTheFrontOfTheEncodedFrame) {
    for (const qsizetype size : {qsizetype{0}, qsizetype{1}, qsizetype{70000}}) {
        EXPECT_EQ(PacketFraming::header(size, PacketKind::video),
                  PacketFraming::encode(QByteArray(size, 'h'), PacketKind::video).left(5));
    }
}

// The frame has 4 + 1 + 3 = 8 bytes. The loop feeds the first seven one by one, and the condition
// i + 1 < size holds the last one back.
TEST(PacketFraming, DeliversNothingUntilTheLastByteOfAFrame) {
    const QByteArray frame = PacketFraming::encode("abc", PacketKind::control);
    PacketFraming framing;
    for (qsizetype i = 0; i + 1 < frame.size(); ++i) {
        EXPECT_TRUE(framing.append(frame.mid(i, 1)).empty()) << "byte " << i;
    }
    const auto packets = framing.append(frame.right(1));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], (TolmPacket{PacketKind::control, "abc"}));
}

TEST(PacketFraming, KeepsAHalfFrameForTheNextChunk) {
    const QByteArray first = PacketFraming::encode("one", PacketKind::control);
    const QByteArray second = PacketFraming::encode("two", PacketKind::video);
    const QByteArray third = PacketFraming::encode("three", PacketKind::control);
    PacketFraming framing;
    // Six bytes of the third frame are its length field, its kind and the "t" of "three". The
    // remaining four bytes must continue from there and not be read as a new length.
    const auto packets = framing.append(first + second + third.left(6));
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[1], (TolmPacket{PacketKind::video, "two"}));
    EXPECT_EQ(framing.bufferedSize(), 6);
    const auto rest = framing.append(third.mid(6));
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0], (TolmPacket{PacketKind::control, "three"}));
}

// A length of 1 is the smallest valid one: the kind byte and no payload.
TEST(PacketFraming, AcceptsAnEmptyPayload) {
    PacketFraming framing;
    const auto packets = framing.append(QByteArray::fromHex("0000000101"));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], (TolmPacket{PacketKind::control, QByteArray()}));
}

// The first two chunks hold nothing but a length field, so the refusal cannot depend on later
// bytes. The chunks with kinds 0 and 3 are whole frames, because the kind is judged only when the
// frame is complete.
TEST(PacketFraming, JudgesTheLengthAsSoonAsTheHeaderIsThere) {
    struct Case {
        QByteArray chunk;
        QString failure;
        const char* why;
    };
    const Case cases[] = {
        {QByteArray::fromHex("00000000"), kInvalidLength, "zero length, nothing after it"},
        {QByteArray::fromHex("01000001"), kInvalidLength, "one past 16 MiB"},
        {QByteArray::fromHex("ffffffff01"), kInvalidLength, "the largest 32-bit length"},
        {QByteArray::fromHex("0000000100"), kUnknownType, "kind 0"},
        {QByteArray::fromHex("0000000203aa"), kUnknownType, "kind 3"},
    };
    for (const Case& c : cases) {
        PacketFraming framing;
        EXPECT_EQ(failureOf(framing, c.chunk), c.failure) << c.why;
        EXPECT_EQ(framing.bufferedSize(), 0) << c.why;
    }
}

// The length 0x1000000 equals the limit and must be taken. The payload then comes in two parts,
// the last a single byte, so the frame has to stay open until exactly that byte.
TEST(PacketFraming, WaitsForTheLargestFrame) {
    PacketFraming framing;
    EXPECT_TRUE(framing.append(QByteArray::fromHex("0100000002")).empty());
    const QByteArray payload(PacketFraming::kMaximumPayloadSize, 'v');
    EXPECT_TRUE(framing.append(payload.left(payload.size() - 1)).empty());
    const auto packets = framing.append(payload.right(1));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].payload.size(), PacketFraming::kMaximumPayloadSize);
}

// The first frame is already decoded when the second one throws, but its packet sits in the vector
// local to append() and is lost with it.
TEST(PacketFraming, DropsTheGoodPacketsOfAChunkThatEndsInABadFrame) {
    PacketFraming framing;
    const QByteArray chunk = PacketFraming::encode("fine", PacketKind::control) + QByteArray::fromHex("0000000209aa");
    EXPECT_EQ(failureOf(framing, chunk), kUnknownType);
    EXPECT_EQ(framing.bufferedSize(), 0);
}

// 0 and 3 are the values next to the valid range, and 255 is the largest a byte can hold.
TEST(PacketKind, IsMadeOnlyFromItsRawValues) {
    EXPECT_EQ(packetKindFromRaw(1), PacketKind::control);
    EXPECT_EQ(packetKindFromRaw(2), PacketKind::video);
    for (const int raw : {0, 3, 255}) {
        EXPECT_EQ(packetKindFromRaw(static_cast<std::uint8_t>(raw)), std::nullopt) << raw;
    }
}

TEST(AnnexBUnits, SplitsAtThreeAndFourByteStartCodes) {
    struct Case {
        QByteArray stream;
        std::vector<QByteArray> units;
        const char* why;
    };
    const auto hex = [](const char* text) { return QByteArray::fromHex(text); };
    // In the surplus-zeros case five zeros precede the 1. The last three belong to a four-byte
    // start code at index 6, so the first unit runs from index 3 to 5 and keeps two zeros: 65 00
    // 00.
    const Case cases[] = {
        {hex("00000165aa0000000141bb"), {hex("65aa"), hex("41bb")}, "three then four bytes"},
        {hex("aabb"), {}, "no start code"},
        {hex("000001"), {}, "an empty unit is skipped"},
        {hex("7700000165"), {hex("65")}, "bytes before the first start code are dropped"},
        {hex("0000016500000000000141"), {hex("650000"), hex("41")}, "surplus zeros end the unit before"},
        {hex("000001000001aa"), {hex("aa")}, "back-to-back start codes"},
        {hex("0000"), {}, "shorter than a start code"},
        {hex("00000001"), {}, "a four-byte start code alone"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(annexBUnits(c.stream), c.units) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
