#include "platform/input/virtual_key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace brimvale {
namespace {

TEST(VirtualKeyTable, EveryKeyReadsBackToItsOwnCodeAndNoNameIsUsedTwice) {
    std::set<std::string_view> names;
    int previous = -1;
    for (const auto* entry = virtualKeyPositionsBegin(); entry != virtualKeyPositionsEnd(); ++entry) {
        EXPECT_GT(entry->virtualKey, previous) << "the table is kept in key-code order";
        previous = entry->virtualKey;
        EXPECT_TRUE(names.insert(entry->xkbName).second) << entry->xkbName;
        EXPECT_EQ(xkbKeyName(entry->virtualKey), entry->xkbName);
        EXPECT_EQ(virtualKeyForXkbName(entry->xkbName), entry->virtualKey) << entry->xkbName;
    }
}

TEST(VirtualKeyTable, KnowsTheKeysSessionsNameAndNothingElse) {
    struct Case {
        std::uint16_t virtualKey;
        std::optional<std::string_view> name;
    };
    const Case cases[] = {
        {0, "AC01"},  // A
        {8, "AB03"},  // C, for copy
        {36, "RTRN"},        {48, "TAB"},         {51, "BKSP"},
        {53, "ESC"},         {55, "LCTL"},                             // Command is Control here
        {59, "LWIN"},                                                  // and Control is Super
        {123, "LEFT"},       {126, "UP"},         {52, std::nullopt},  // no key sends it
        {63, std::nullopt},                                            // Function has no counterpart
        {127, std::nullopt}, {128, std::nullopt}, {65535, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xkbKeyName(c.virtualKey), c.name) << c.virtualKey;
    }
    EXPECT_EQ(virtualKeyForXkbName("I999"), std::nullopt);
    EXPECT_EQ(virtualKeyForXkbName(""), std::nullopt);
}

TEST(VirtualKeyTable, ModifierFlagsMapBothWays) {
    struct Case {
        std::uint64_t flags;
        std::uint16_t xModifiers;
    };
    const Case cases[] = {
        {0, 0},           {0x20000, 0x01},  // Shift
        {0x10000, 0x02},                    // Caps Lock
        {0x100000, 0x04},                   // Command: Control
        {0x80000, 0x08},                    // Option: Alt
        {0x40000, 0x40},                    // Control: Super
        {0x1f0000, 0x4f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xModifiersForFlags(c.flags), c.xModifiers) << std::hex << c.flags;
        EXPECT_EQ(flagsForXModifiers(c.xModifiers), c.flags) << std::hex << c.flags;
    }
    // Function and bits outside the flags have no modifier here.
    EXPECT_EQ(xModifiersForFlags(0x800000 | 0x1000000 | 0x1), 0);
}

}  // namespace
}  // namespace brimvale
