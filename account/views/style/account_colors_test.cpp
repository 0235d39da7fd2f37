#include "account/views/style/account_colors.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(AccountColors, TakeTheirLightAndDarkValues) {
    struct Case {
        AdaptiveColor color;
        QRgb light;
        QRgb dark;
        const char* name;
    };
    const Case cases[] = {
        {AccountColors::pageBackground, 0xF4F6F8, 0x090A0C, "page background"},
        {AccountColors::cardBackground, 0xFFFFFF, 0x151E23, "card background"},
        {AccountColors::separator, 0xD2DEEF, 0x303E47, "separator"},
        {AccountColors::secondaryText, 0x4C5F7D, 0xA5B8C9, "secondary text"},
        {AccountColors::accent, 0x0152EA, 0x0099FF, "accent"},
        {AccountColors::avatarInitial, 0x084D81, 0xB5D7F1, "avatar initial"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.color.resolved(Appearance::light), QColor(c.light)) << c.name;
        EXPECT_EQ(c.color.resolved(Appearance::dark), QColor(c.dark)) << c.name;
    }
}

}  // namespace
}  // namespace brimvale
