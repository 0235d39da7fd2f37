#include "platform/input/local_key_codes.h"

#include "platform/input/virtual_key_table.h"

#include <gtest/gtest.h>

#include <map>

namespace brimvale {
namespace {

// Against the X server the tests run in (scripts/with-xvfb): its keymap names the keys by
// position, so the A position and the left Control key have their wire codes whatever the layout.
TEST(LocalKeyCodesTest, TheDisplaysKeysMapToTheirWirePositions) {
    ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under scripts/with-xvfb";
    const auto keys = readX11LocalKeyCodes();
    ASSERT_NE(keys, nullptr);
    int found = 0;
    for (std::uint32_t native = 8; native < 256; ++native) {
        if (const auto code = keys->virtualKey(native)) {
            ++found;
            // Each found code names a real key of the table, and back.
            EXPECT_TRUE(xkbKeyName(*code).has_value()) << native;
        }
    }
    EXPECT_GT(found, 60) << "a full keyboard";
    // A synthesised event without a native code, and codes outside X's range, have none.
    EXPECT_FALSE(keys->virtualKey(0).has_value());
    EXPECT_FALSE(keys->virtualKey(300).has_value());
}

TEST(LocalKeyCodesTest, TheFakeAnswersFromItsTable) {
    const FakeLocalKeyCodes keys(std::map<std::uint32_t, std::uint16_t>{{38, 0}});
    EXPECT_EQ(keys.virtualKey(38), std::optional<std::uint16_t>(0));
    EXPECT_FALSE(keys.virtualKey(39).has_value());
}

}  // namespace
}  // namespace brimvale
