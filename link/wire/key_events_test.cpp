/*
 * Pins the JSON form of key events, the exact sentences given for refused input, and the rules a
 * macOS host applies to key codes and flags. Accepted values are written and read back or compared
 * with literal text, while refused ones go through expectRefused. Limits are tested on both sides,
 * so moving one by a single step fails.
 */
#include "link/wire/key_events.h"

#include "core/json.h"
#include "core/json_reader.h"

#include <gtest/gtest.h>

#include <utility>

namespace brimvale {
namespace {

// Reaching ADD_FAILURE means the text was decoded. Only JsonError is caught, so another exception
// leaves the helper and fails the calling test.
template <typename T>
void expectRefused(const char* text, const char* sentence) {
    try {
        (void)json::read<T>(json::parse(text), {});
        ADD_FAILURE() << "decoded " << text;
    } catch (const json::JsonError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8(sentence)) << text;
    }
}

TEST(KeyEvents, EventsTravelAsThreeMembersInFieldOrder) {
    const HardwareKeyEvent mac{0, HardwareKeyEvent::Phase::down, 0};
    EXPECT_EQ(json::dump(nlohmann::ordered_json(mac)), R"({"keyCode":0,"phase":"down","modifiers":0})");
    // The largest value of each integer field. 18446744073709551615 is 2^64 - 1, which would not
    // survive a detour through a signed integer or a double.
    const HardwareKeyEvent wide{65535, HardwareKeyEvent::Phase::up, 18446744073709551615ULL};
    EXPECT_EQ(json::read<HardwareKeyEvent>(json::parse(json::dump(nlohmann::json(wide))), {}), wide);

    const WindowsKeyEvent windows{0x25, HardwareKeyEvent::Phase::up, true};
    EXPECT_EQ(json::dump(nlohmann::ordered_json(windows)),
              R"({"virtualKey":37,"phase":"up","extended":true})");
    EXPECT_EQ(json::read<WindowsKeyEvent>(
                  json::parse(R"({"extended":true,"phase":"up","virtualKey":37,"x":1})"), {}),
              windows);
}

TEST(KeyEvents, RefusesMissingMembersWrongWidthsAndUnknownWords) {
    expectRefused<WindowsKeyEvent>(R"({"virtualKey":37,"phase":"up"})",
                                   R"(The member "extended" is missing.)");
    expectRefused<WindowsKeyEvent>(R"({"virtualKey":37,"phase":"up","extended":null})",
                                   R"(The member "extended" must be a boolean.)");
    expectRefused<HardwareKeyEvent>(R"({"keyCode":65536,"phase":"up","modifiers":0})",
                                    R"(The member "keyCode" must be an integer from 0 to 65535.)");
    // The range has to be checked before the conversion: cast to an unsigned 64-bit integer, -1
    // would become 18446744073709551615 and look valid.
    expectRefused<HardwareKeyEvent>(
        R"({"keyCode":1,"phase":"up","modifiers":-1})",
        R"(The member "modifiers" must be an integer from 0 to 18446744073709551615.)");
    expectRefused<HardwareKeyEvent>(R"({"keyCode":1,"phase":"Down","modifiers":0})",
                                    R"(The member "phase" must be "down" or "up".)");
    // This value stands alone and not under a key, so the sentence says "The value" and names no
    // member. The lower-case "a" is the only mistake.
    expectRefused<RemoteKey>(
        R"("selectall")",
        R"(The value must be one of "enter", "tab", "escape", "backspace", "left", "right", )"
        R"("up", "down", "copy", "paste", "selectAll" or "undo".)");
    EXPECT_EQ(json::read<RemoteKey>(json::parse(R"("selectAll")"), {}), RemoteKey::selectAll);
}

TEST(KeyEvents, NamedKeysListTwelveCasesWithTheirMacPresses) {
    ASSERT_EQ(kAllRemoteKeys.size(), 12u);
    EXPECT_EQ(rawValue(kAllRemoteKeys.front()), "enter");
    EXPECT_EQ(rawValue(kAllRemoteKeys.back()), "undo");
    for (const RemoteKey key : kAllRemoteKeys) {
        EXPECT_EQ(remoteKeyFromRawValue(rawValue(key).toStdString()), key);
    }
    EXPECT_EQ(macKeyPress(RemoteKey::enter), (RemoteKeyPress{36, 0}));
    EXPECT_EQ(macKeyPress(RemoteKey::down), (RemoteKeyPress{125, 0}));
    EXPECT_EQ(macKeyPress(RemoteKey::selectAll), (RemoteKeyPress{0, 0x100000}));
    EXPECT_EQ(macKeyPress(RemoteKey::undo), (RemoteKeyPress{6, 0x100000}));
}

TEST(KeyEvents, AMacHostIgnoresHighKeyCodesAndUnknownFlags) {
    using Phase = HardwareKeyEvent::Phase;
    EXPECT_TRUE(isAcceptedByMacHost({127, Phase::down, 0x9F0000}));
    EXPECT_FALSE(isAcceptedByMacHost({128, Phase::down, 0}));
    // 0x200000 lies in the gap between Command, 0x100000, and Function, 0x800000, so a check
    // against the highest flag alone would let it pass.
    EXPECT_FALSE(isAcceptedByMacHost({1, Phase::down, 0x200000}));
    EXPECT_FALSE(isAcceptedByMacHost({1, Phase::down, 0x1}));
}

TEST(KeyEvents, OnlyTheTenModifierKeysChangeFlags) {
    // The pairs 53 and 54, and 63 and 64, hold both ends of the range in place.
    const std::pair<std::uint16_t, bool> cases[] = {
        {0, false}, {53, false}, {54, true},  {55, true},   {56, true},
        {59, true}, {63, true},  {64, false}, {127, false},
    };
    for (const auto& [code, modifier] : cases) {
        EXPECT_EQ(isModifierKeyCode(code), modifier) << code;
    }
}

}  // namespace
}  // namespace brimvale
