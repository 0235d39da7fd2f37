/*
 * Pins the wire format of input-sharing messages through byte examples, round trips and values at
 * the edges of what is accepted. Most cases build a message, encode it and decode it again, so
 * builders and decoder are held to the same layout. Where a builder would never produce the input
 * wanted, the test sets fields or bytes by hand.
 */
#include "sharing/input/protocol/input_sharing_message.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

QByteArray wireBytes(const char* text) {
    return QByteArray::fromHex(text);
}

TEST(InputSharingMessage, EncodesTheWireExamples) {
    InputSharingMessage keyDown;
    keyDown.type = InputSharingMessage::keyDown;
    // Type 10 is 0x0A in the first word; the eight bytes written out and 32 zeros make up the
    // 40-byte record.
    EXPECT_EQ(keyDown.encoded(), wireBytes("0000000A00000000") + QByteArray(32, '\0'));

    EXPECT_EQ(InputSharingMessage::control(InputSharingControl::heartbeat).encoded(),
              wireBytes("00000100") + QByteArray(36, '\0'));
    EXPECT_EQ(InputSharingMessage::control(InputSharingControl::capabilities, 1).encoded(),
              wireBytes("000001010000000000000001") + QByteArray(28, '\0'));

    InputEventFields moved;
    moved.type = InputSharingMessage::mouseMoved;
    moved.deltaX = -1;
    const QByteArray bytes = InputSharingMessage::fromEvent(moved).encoded();
    // Offset 16 is the fifth word, deltaX, after type, flags, code and detail.
    EXPECT_EQ(bytes.mid(16, 4), wireBytes("FFFFFFFF"));
    EXPECT_EQ(InputSharingMessage::decode(bytes)->deltaX, -1);
}

TEST(InputSharingMessage, MasksFlagsWhenBuiltAndWhenDecoded) {
    InputEventFields event;
    event.type = InputSharingMessage::keyDown;
    event.flags = 0xFFFFFFFF;
    EXPECT_EQ(InputSharingMessage::fromEvent(event).flags, 0x00FF217Fu);

    QByteArray bytes = InputSharingMessage::fromEvent(event).encoded();
    // Overwrites the flags word to stand for a peer that did not mask its flags, so this exercises
    // the mask in decode rather than the one in fromEvent.
    bytes.replace(4, 4, wireBytes("FFFFFFFF"));
    EXPECT_EQ(InputSharingMessage::decode(bytes)->flags, 0x00FF217Fu);
}

TEST(InputSharingMessage, RefusesWrongLengthsAndTypes) {
    const QByteArray heartbeat = InputSharingMessage::control(InputSharingControl::heartbeat).encoded();
    EXPECT_FALSE(InputSharingMessage::decode(heartbeat.left(39)));
    EXPECT_FALSE(InputSharingMessage::decode(heartbeat + QByteArray(1, '\0')));
    // These are the gaps between accepted event numbers and the values on both sides of the
    // control range: 255 is just below it and 264 just above.
    for (const std::uint32_t type : {0u, 8u, 9u, 13u, 21u, 255u, 264u, 0xFFFFFFFFu}) {
        InputSharingMessage message;
        message.type = type;
        EXPECT_FALSE(InputSharingMessage::decode(message.encoded())) << type;
    }
    // Type 260 is left out because its payload is checked. The other controls must bring back even
    // fields they have no use for, so code and fixedDeltaY get values that would show a dropped
    // word or a lost sign.
    for (const std::uint32_t type : {256u, 257u, 258u, 259u, 261u, 262u, 263u}) {
        InputSharingMessage message;
        message.type = type;
        message.code = 0xFFFFFFFF;
        message.fixedDeltaY = -7;
        EXPECT_EQ(InputSharingMessage::decode(message.encoded()), message) << type;
    }
    for (const std::uint32_t type : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 10u, 11u, 12u, 22u, 25u, 26u, 27u}) {
        InputSharingMessage message;
        message.type = type;
        EXPECT_TRUE(InputSharingMessage::decode(message.encoded())) << type;
    }
}

TEST(InputSharingMessage, ChecksTheGestureItCarries) {
    struct Case {
        std::uint32_t kind;
        std::uint32_t motion;
        float amount;
        bool valid;
    };
    // Mostly pairs that differ in one value, to show where the limit lies. Kind 16 passes with
    // motion 15 and fails with 16; kind 23 needs a motion and fails with 0; kind 5 takes no motion
    // of 1, and of its amounts -32767 passes while 40000 and NaN fail.
    const Case cases[] = {
        {16, 15, 1.0F, true},
        {16, 16, 1.0F, false},
        {23, 0, 1.0F, false},
        {23, 3, 1.0F, true},
        {5, 1, 1.0F, false},
        {5, 0, 40000.0F, false},
        {5, 0, std::numeric_limits<float>::quiet_NaN(), false},
        {5, 0, -32767.0F, true},
        {6, 0, 0.0F, false},
    };
    for (const auto& c : cases) {
        InputSharingMessage message = InputSharingMessage::control(InputSharingControl::gesture, c.kind);
        // The phase stays at an accepted value throughout, so each result depends on the kind,
        // motion and amount alone.
        message.detail = 2;
        // The fields are filled by hand in the slots fromGesture uses, which lets the table hold
        // combinations InputSharingGesture may not name.
        message.deltaX = static_cast<std::int32_t>(c.motion);
        message.deltaY = static_cast<std::int32_t>(InputSharingGesture::bitsOf(c.amount));
        EXPECT_EQ(InputSharingMessage::decode(message.encoded()).has_value(), c.valid)
            << c.kind << " " << c.motion << " " << c.amount;
    }
    // The reverse of the table: only the phase is meant to be wrong here.
    InputSharingMessage badPhase = InputSharingMessage::control(InputSharingControl::gesture, 8);
    badPhase.detail = 3;
    EXPECT_FALSE(InputSharingMessage::decode(badPhase.encoded()));

    InputSharingGesture gesture;
    gesture.kind = InputSharingGesture::Kind::dockSwipe;
    gesture.phase = InputSharingGesture::Phase::began;
    gesture.motion = 2;
    gesture.amount = -0.5F;
    gesture.velocityX = 3.25F;
    gesture.inverted = true;
    const auto decoded = InputSharingMessage::decode(InputSharingMessage::fromGesture(gesture, 0x100000).encoded());
    // Stops the test on an empty result, since the lines below dereference it.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->gesture(), gesture);
    EXPECT_EQ(decoded->flags, 0x100000u);
}

TEST(InputSharingMessage, CarriesScrollAxesAndSaturates) {
    InputEventFields scroll;
    scroll.type = InputSharingMessage::scrollWheel;
    scroll.lineDeltaAxis1 = 3;
    scroll.lineDeltaAxis2 = -2;
    // Ten billion does not fit in 32 bits in either direction, so the two point deltas must end at
    // the opposite limits instead of wrapping.
    scroll.pointDeltaAxis1 = 10'000'000'000;
    scroll.pointDeltaAxis2 = -10'000'000'000;
    scroll.fixedDeltaAxis1 = 65536;
    // Wider than the eight bits a phase gets. Only 0x02 may remain; the extra bit must not leak
    // into the momentum phase stored just above it.
    scroll.scrollPhase = 0x102;
    scroll.momentumPhase = 3;
    scroll.continuous = true;
    const InputSharingMessage message = InputSharingMessage::fromEvent(scroll);
    EXPECT_EQ(message.deltaY, 3);
    EXPECT_EQ(message.deltaX, -2);
    EXPECT_EQ(message.pointDeltaY, 2147483647);
    EXPECT_EQ(message.pointDeltaX, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(message.fixedDeltaY, 65536);
    EXPECT_EQ(message.detail, 0x10302u);
    EXPECT_EQ(message.code, 0u);

    const SharingScrollEvent pixels = message.scrollEvent();
    EXPECT_TRUE(pixels.pixels);
    EXPECT_EQ(pixels.wheel1, 2147483647);
    EXPECT_EQ(pixels.scrollPhase, 2u);
    EXPECT_EQ(pixels.momentumPhase, 3u);

    // The same record with only the continuous bit cleared must switch the wheels from the point
    // deltas to the line deltas, here 3 and -2.
    InputSharingMessage lines = message;
    lines.detail &= ~InputSharingMessage::kContinuousScrollBit;
    EXPECT_FALSE(lines.scrollEvent().pixels);
    EXPECT_EQ(lines.scrollEvent().wheel1, 3);
    EXPECT_EQ(lines.scrollEvent().wheel2, -2);
}

TEST(InputSharingMessage, ClampsKeyAndButtonFields) {
    InputEventFields key;
    key.type = InputSharingMessage::keyUp;
    key.keyCode = -4;
    key.autorepeat = 1;
    // A key event has no movement, so this value must not reach the message.
    key.deltaX = 9;
    const auto keyMessage = InputSharingMessage::fromEvent(key);
    EXPECT_EQ(keyMessage.code, 0u);
    EXPECT_EQ(keyMessage.detail, 1u);
    EXPECT_EQ(keyMessage.deltaX, 0);

    InputEventFields click;
    click.type = InputSharingMessage::otherMouseDown;
    // Above the unsigned 32-bit range, so the button number stops at the maximum, while the
    // negative delta below stops at the signed minimum.
    click.buttonNumber = 5'000'000'000;
    click.clickState = 2;
    click.deltaY = -5'000'000'000;
    const auto clickMessage = InputSharingMessage::fromEvent(click);
    EXPECT_EQ(clickMessage.code, 0xFFFFFFFFu);
    EXPECT_EQ(clickMessage.detail, 2u);
    EXPECT_EQ(clickMessage.deltaY, std::numeric_limits<std::int32_t>::min());
}

TEST(InputSharingMessage, BuildsLayoutRecords) {
    // The fractions and negative origins tell truncation toward zero from rounding and from
    // flooring: flooring -1920.7 would give -1921, and rounding 1512.9 would give 1513.
    const std::vector<SharingLayoutDisplay> displays = {
        {0, 0, 1512.9, 982, SharingLayoutDisplay::Kind::builtIn},
        {-1920.7, -98, 1920, 1080, SharingLayoutDisplay::Kind::external},
        {1512, 0, 800, 600, SharingLayoutDisplay::Kind::unknown},
    };
    const auto records = InputSharingMessage::layoutRecords(displays);
    // Ends the test on a wrong size, before the loop indexes three records.
    ASSERT_EQ(records.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].type, 262u);
        EXPECT_EQ(records[i].code, i);
        EXPECT_EQ(records[i].detail, 3u);
    }
    EXPECT_EQ(records[0].pointDeltaX, 1512);
    EXPECT_EQ(records[0].fixedDeltaX, 1);
    EXPECT_EQ(records[1].deltaX, -1920);
    EXPECT_EQ(records[1].fixedDeltaX, 2);
    EXPECT_EQ(records[2].fixedDeltaX, 0);

    const auto none = InputSharingMessage::layoutRecords({});
    ASSERT_EQ(none.size(), 1u);
    // The lone record equals a bare displayLayout control, so its count of 0 is what marks the
    // layout as empty.
    EXPECT_EQ(none[0], InputSharingMessage::control(InputSharingControl::displayLayout));

    const auto entry = InputSharingMessage::takeControlAt(3837.9, -0.5);
    EXPECT_EQ(entry.deltaX, 3837);
    // Truncating -0.5 gives 0, where flooring would give -1.
    EXPECT_EQ(entry.deltaY, 0);
    EXPECT_EQ(InputSharingMessage::takeControlAt(1e12, -1e12).deltaX, 2147483647);
}

}  // namespace
}  // namespace brimvale
