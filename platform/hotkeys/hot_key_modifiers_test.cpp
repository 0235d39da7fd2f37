/*
 * Checks that X11HotKeyRegistrar translates Carbon modifier bits into X modifier masks, alone,
 * combined and with bits it must drop.
 */
#include "platform/hotkeys/x11_hot_key_registrar.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace brimvale {
namespace {

using namespace carbon_modifiers;

TEST(HotKeyModifiers, EachCarbonBitHasAnXModifierOfItsOwn) {
    const struct {
        std::uint32_t carbon;
        std::uint16_t x;
    } cases[] = {
        {kControl, XCB_MOD_MASK_CONTROL},
        {kOption, XCB_MOD_MASK_1},
        {kShift, XCB_MOD_MASK_SHIFT},
        {kCommand, XCB_MOD_MASK_4},
        {kControl | kOption | kCommand, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4},
        {0, 0},
        {0x400 | 0x10000, 0},  // Caps Lock's and unknown bits have no part in a hot key
    };
    // The combined case is 0x1900 in Carbon bits and must give exactly Control, Mod1 and Mod4;
    // exact equality also catches an extra bit.
    for (const auto& entry : cases) {
        EXPECT_EQ(X11HotKeyRegistrar::xModifiersForCarbon(entry.carbon), entry.x) << std::hex << entry.carbon;
    }
}

}  // namespace
}  // namespace brimvale
