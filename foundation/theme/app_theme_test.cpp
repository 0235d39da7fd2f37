/*
 * Checks how stored text becomes a theme, how an adaptive colour resolves for light and dark, and
 * which colours the tool palette gives for names. The setting and palette tests are tables of
 * input and expected result, and both include wrong-case and empty text to pin the fallback.
 */
#include "foundation/theme/app_theme.h"

#include "core/user_defaults.h"
#include "foundation/theme/tool_palette.h"
#include "testing/support/temporary_home.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(AppTheme, RawValuesRoundTripInDeclarationOrder) {
    QStringList rawValues;
    for (const AppTheme theme : AppTheme::allCases()) {
        rawValues.append(theme.rawValue());
        EXPECT_EQ(AppTheme::fromRawValue(theme.rawValue()), theme);
    }
    // Pins the spelling and the order of allCases(), so a renamed or reordered theme fails here
    // even when the round trip still holds.
    EXPECT_EQ(rawValues, QStringList({"system", "dark", "light"}));
}

TEST(AppTheme, CurrentReadsTheSetting) {
    struct Case {
        std::optional<QString> stored;
        AppTheme expected;
    };
    const Case cases[] = {
        {std::nullopt, AppTheme::system}, {"system", AppTheme::system}, {"dark", AppTheme::dark},
        {"light", AppTheme::light},       {"Dark", AppTheme::system},   {"LIGHT", AppTheme::system},
        {"night", AppTheme::system},      {"", AppTheme::system},
    };
    testing::TemporaryHome home;
    for (const Case& c : cases) {
        if (c.stored) {
            UserDefaults::standard().setString("appTheme", *c.stored);
        } else {
            // The rows share one store, so the key is removed explicitly; otherwise a value set by
            // an earlier row could be read as this one's.
            UserDefaults::standard().remove("appTheme");
        }
        EXPECT_EQ(AppTheme::current(), c.expected) << c.stored.value_or("<absent>").toStdString();
    }
}

TEST(AdaptiveColor, ResolvesToAnOpaqueColourPerAppearance) {
    const AdaptiveColor accent = AppTheme::accent;
    EXPECT_EQ(accent.resolved(Appearance::light), QColor(0x01, 0x52, 0xEA, 255));
    EXPECT_EQ(accent.resolved(Appearance::dark), QColor(0x0A, 0x84, 0xFF, 255));
    EXPECT_EQ(accent.resolved(Appearance::dark).spec(), QColor::Rgb);
}

TEST(ToolPalette, NamedColours) {
    struct Case {
        const char16_t* name;
        AdaptiveColor expected;
    };
    // "grey", "Blue" and the empty name expect the same pair, because none matches a branch in
    // named() and each ends at neutral.
    const Case cases[] = {
        {u"blue", {0x0152EA, 0x0099FF}},   {u"green", {0x137740, 0x30D575}},  {u"red", {0xB82829, 0xFF655E}},
        {u"yellow", {0x805500, 0xFFC043}}, {u"purple", {0x6945AE, 0xA55FFF}}, {u"grey", {0x556576, 0x91A0B3}},
        {u"Blue", {0x556576, 0x91A0B3}},   {u"", {0x556576, 0x91A0B3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolPalette::named(c.name), c.expected) << QString::fromUtf16(c.name).toStdString();
    }
}

}  // namespace
}  // namespace brimvale
