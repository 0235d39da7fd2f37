/*
 * Feeds hand-built server frames to the reader and compares the items, flattened to lines of text,
 * with the expected lines. frame builds the wire bytes, read pushes them through one reader in
 * pieces of a chosen size, and faultLine gives the line a fault should produce. Repeating a wire
 * at several piece sizes shows that the result does not depend on where the stream is cut. Headers
 * that frame cannot build, such as masked ones or 64-bit lengths, are spelled out as raw bytes.
 */
#include "apidebugger/engine/websocket/websocket_frame_reader.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ReaderFault = WebSocketFrameReader::Fault;
using ItemKind = WebSocketFrameReader::Item::Kind;

// A frame as a server writes it: header bytes then the payload.
QByteArray frame(std::uint8_t first, QByteArray payload) {
    // `first` is the whole first byte, FIN bit and opcode: 0x01 opens a fragmented text, 0x00
    // continues it, 0x80 finishes it, and 0x81 is a text in one frame.
    QByteArray out;
    out.append(char(first));
    if (payload.size() <= 125) {
        out.append(char(payload.size()));
    } else {
        // Two length bytes reach 65535, enough for the payloads here: 300 is written as 126, 0x01,
        // 0x2C.
        out.append(char(126));
        out.append(char(payload.size() >> 8));
        out.append(char(payload.size() & 0xFF));
    }
    return out + payload;
}

// What the reader makes of `wire`, fed in pieces of `step` bytes, as one line per item.
QStringList read(const QByteArray& wire, qsizetype step = 1 << 20, qint64 limit = 1000) {
    WebSocketFrameReader reader(limit);
    QStringList lines;
    for (qsizetype at = 0; at < wire.size(); at += step) {
        // The last piece is clipped because sliced must stay inside the wire: 5 bytes in steps of
        // 2 give 2, 2 and 1.
        for (const auto& item : reader.feed(QByteArrayView(wire).sliced(at, std::min(step, wire.size() - at)))) {
            switch (item.kind) {
            case ItemKind::text:
                lines << "text " + item.text;
                break;
            case ItemKind::binary:
                lines << "binary " + QString::number(item.payload.size());
                break;
            case ItemKind::ping:
                lines << "ping " + QString::fromLatin1(item.payload);
                break;
            case ItemKind::pong:
                lines << "pong " + QString::fromLatin1(item.payload);
                break;
            case ItemKind::close:
                // A dash stands for an absent reason, which keeps it distinct from an empty one.
                lines << QStringLiteral("close %1 %2").arg(item.closeCode).arg(item.reason.value_or("-"));
                break;
            case ItemKind::fault:
                // The fault is printed as its enum number, the same way faultLine does it; the two
                // formats must stay alike.
                lines << QStringLiteral("fault %1 %2").arg(int(*item.fault)).arg(item.closeCode);
                break;
            }
        }
    }
    return lines;
}

QString faultLine(ReaderFault fault) {
    return QStringLiteral("fault %1 %2").arg(int(fault)).arg(WebSocketFrameReader::closeCodeFor(fault));
}

TEST(WebSocketFrameReader, ReadsFragmentsAroundControlFramesInAnySlicing) {
    // The ping falls inside a text of three fragments. 0x0F, 0xA1 is close code 4001, and its
    // literal is split before "bye" because the b would otherwise be read as another hex digit.
    // The frame after the close must leave no line.
    const QByteArray wire = frame(0x01, "hel") + frame(0x89, "p") + frame(0x00, "l") + frame(0x80, "o") +
                            frame(0x82, QByteArray(300, 'x')) + frame(0x8A, "q") + frame(0x81, "") +
                            frame(0x88, QByteArray("\x0f\xa1" "bye", 5)) + frame(0x81, "after the close");
    // The ping comes before "text hello" because a message yields its item only with its last
    // fragment. The empty text still gives a line, ending in a space.
    const QStringList expected{"ping p", "text hello", "binary 300", "pong q", "text ", "close 4001 bye"};
    // Steps of 1 to 7 cut through headers, extended lengths and payloads; the last step delivers
    // everything in one feed.
    for (const qsizetype step : {1, 2, 3, 7, 1 << 20}) {
        EXPECT_EQ(read(wire, step), expected) << "in pieces of " << step;
    }
}

TEST(WebSocketFrameReader, ACloseWithoutACodeIsReportedAsNoStatus) {
    EXPECT_EQ(read(frame(0x88, "")), QStringList{"close 1005 -"});
    // A code without a reason also prints a dash; only the code tells the two cases apart.
    EXPECT_EQ(read(frame(0x88, QByteArray("\x03\xe8", 2))), QStringList{"close 1000 -"});
}

TEST(WebSocketFrameReader, RefusesWhatAServerMustNotSendWithTheCodeToCloseWith) {
    // Wires with zero bytes pass an explicit size, since a plain literal would end at the first
    // zero. The size cases sit one past read's default limit of 1000: 0x03, 0xE9 is 1001, and so
    // is 600 + 401.
    const struct {
        const char* name;
        QByteArray wire;
        ReaderFault fault;
    } cases[] = {
        {"masked text", QByteArray("\x81\x82\x01\x02\x03\x04\x69\x6b", 8), ReaderFault::maskedFrame},
        {"masked close", QByteArray("\x88\x80\x00\x00\x00\x00", 6), ReaderFault::maskedFrame},
        {"reserved bit 1", frame(0xC1, "hi"), ReaderFault::reservedBits},
        {"reserved bit 3", frame(0x91, "hi"), ReaderFault::reservedBits},
        {"opcode 3", frame(0x83, "hi"), ReaderFault::unknownOpcode},
        {"opcode 11", frame(0x8B, ""), ReaderFault::unknownOpcode},
        {"fragmented ping", frame(0x09, "p"), ReaderFault::fragmentedControl},
        {"ping of 126 bytes", frame(0x89, QByteArray(126, 'p')), ReaderFault::oversizedControl},
        {"continuation first", frame(0x80, "lo"), ReaderFault::unexpectedContinuation},
        {"text inside text", frame(0x01, "a") + frame(0x81, "b"), ReaderFault::interruptedMessage},
        {"64-bit length with its top bit", QByteArray("\x82\x7f\x80\x00\x00\x00\x00\x00\x00\x01", 10), ReaderFault::badLength},
        {"one frame over the limit", QByteArray("\x82\x7e\x03\xe9", 4), ReaderFault::messageTooBig},
        {"fragments over the limit", frame(0x02, QByteArray(600, 'a')) + frame(0x80, QByteArray(401, 'b')),
         ReaderFault::messageTooBig},
        {"text not UTF-8", frame(0x81, "\xc3\x28"), ReaderFault::invalidText},
        {"text with a surrogate", frame(0x81, "\xed\xa0\x80"), ReaderFault::invalidText},
        {"text cut inside a character", frame(0x01, "\xe2\x82") + frame(0x80, "x"), ReaderFault::invalidText},
        {"close of one byte", frame(0x88, "\x03"), ReaderFault::badClosePayload},
        {"close 1005 on the wire", frame(0x88, QByteArray("\x03\xed", 2)), ReaderFault::invalidCloseCode},
        {"close 999", frame(0x88, QByteArray("\x03\xe7", 2)), ReaderFault::invalidCloseCode},
        {"close 2000", frame(0x88, QByteArray("\x07\xd0", 2)), ReaderFault::invalidCloseCode},
        {"close 5000", frame(0x88, QByteArray("\x13\x88", 2)), ReaderFault::invalidCloseCode},
        {"close reason not UTF-8", frame(0x88, QByteArray("\x03\xe8\xff", 3)), ReaderFault::invalidCloseReason},
    };
    // Exactly one line is expected each time, so a second item after the fault would fail the
    // case.
    for (const auto& c : cases) {
        // Whatever follows the fault is never read.
        EXPECT_EQ(read(c.wire + frame(0x81, "next")), QStringList{faultLine(c.fault)}) << c.name;
        EXPECT_EQ(read(c.wire + frame(0x81, "next"), 1), QStringList{faultLine(c.fault)}) << c.name << ", byte by byte";
    }
    // The table takes its expected codes from closeCodeFor itself, so each of the three values
    // that function can return is pinned here as a plain number.
    EXPECT_EQ(WebSocketFrameReader::closeCodeFor(ReaderFault::maskedFrame), 1002);
    EXPECT_EQ(WebSocketFrameReader::closeCodeFor(ReaderFault::invalidText), 1007);
    EXPECT_EQ(WebSocketFrameReader::closeCodeFor(ReaderFault::messageTooBig), 1009);
}

TEST(WebSocketFrameReader, RefusesAnOversizedMessageFromItsHeaderAlone) {
    WebSocketFrameReader reader(1000);
    // The eight length bytes say 2^32, and no payload follows, so the fault can come only from the
    // header.
    const auto items = reader.feed(QByteArray("\x82\x7f\x00\x00\x00\x01\x00\x00\x00\x00", 10));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().fault, ReaderFault::messageTooBig);
    EXPECT_TRUE(reader.ended());
    // Feeding an ended reader is allowed and yields nothing.
    EXPECT_TRUE(reader.feed("more").empty());
}

TEST(WebSocketFrameReader, AMessageOfExactlyTheLimitIsRead) {
    // 500 + 500 equals the limit, and the reader refuses only what is greater.
    EXPECT_EQ(read(frame(0x02, QByteArray(500, 'a')) + frame(0x80, QByteArray(500, 'b'))),
              QStringList{"binary 1000"});
}

}  // namespace
}  // namespace brimvale
