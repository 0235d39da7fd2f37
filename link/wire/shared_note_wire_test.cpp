/*
 * Tests the shared-text record through the whole envelope: payloads go through
 * TolmMessage::encoded and decoded, so the member's place in the envelope is checked along with
 * its own converters.
 */
#include "link/wire/shared_note_wire.h"

#include "core/json_error.h"
#include "link/wire/tolm_message.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SharedNoteWire, EveryFieldRoundTripsAndAbsentOnesStayAbsent) {
    SharedNoteWire wire;
    wire.op = QStringLiteral("chunk");
    wire.id = QStringLiteral("t");
    // 9223372036854775807 needs more than the 53 bits a double holds exactly, so a detour through
    // floating point would change it.
    wire.clock = std::numeric_limits<std::int64_t>::max();
    wire.author = QStringLiteral("device");
    wire.savedAt = -1;
    wire.size = 3;
    wire.hash = QString(64, QLatin1Char('f'));
    // Zero is a present value and must not be dropped as if it were absent.
    wire.offset = 0;
    wire.data = QStringLiteral("YWJj");
    wire.revision = QStringLiteral("3:device:abc");
    wire.error = QStringLiteral("No.");
    wire.mode = QStringLiteral("retry");
    TolmMessage message(QStringLiteral("sharedNote"));
    message.sharedNote = wire;
    EXPECT_EQ(TolmMessage::decoded(message.encoded()).sharedNote, wire);

    const TolmMessage bare = TolmMessage::decoded(
        R"({"type":"sharedNote","sharedNote":{"op":"open","id":"o","mode":null,"x":1}})");
    SharedNoteWire expected;
    expected.op = QStringLiteral("open");
    expected.id = QStringLiteral("o");
    EXPECT_EQ(bare.sharedNote, expected);
    EXPECT_EQ(bare.encoded(), R"({"type":"sharedNote","sharedNote":{"op":"open","id":"o"}})");
}

TEST(SharedNoteWire, WrongTypesFailTheWholeMessage) {
    // In order: a missing "id", a fraction for an integer, a number for a string, an array for the
    // record.
    const char* cases[] = {
        R"({"type":"sharedNote","sharedNote":{"op":"open"}})",
        R"({"type":"sharedNote","sharedNote":{"op":"edit","id":"e","clock":1.5}})",
        R"({"type":"sharedNote","sharedNote":{"op":"edit","id":"e","author":7}})",
        R"({"type":"sharedNote","sharedNote":[]})",
    };
    for (const char* payload : cases) {
        EXPECT_THROW((void)TolmMessage::decoded(payload), json::JsonError) << payload;
    }
}

}  // namespace
}  // namespace brimvale
