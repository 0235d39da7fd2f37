/*
 * Checks Localizer from the literal key to the finished text: lookup, filled specifiers and plural
 * forms. The language comes from "app.language", which the tests rewrite between calls, so a
 * lookup that held on to an earlier language would fail here. Each test creates a TemporaryHome
 * before it stores anything.
 */
#include "foundation/localization/localizer.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(Localizer, LooksUpAndFillsInTheAppLanguageOfTheMoment) {
    testing::TemporaryHome home;
    const QString name = QStringLiteral("Studio");
    UserDefaults::standard().setString("app.language", "zh-Hans");
    EXPECT_EQ(Localizer::count("%lld events saved", 42), "已保存 42 个事件");
    EXPECT_EQ(Localizer::tr("Connected to %@", name), "已连接到 Studio");
    EXPECT_EQ(Localizer::tr("Done"), "完成");

    UserDefaults::standard().setString("app.language", "zh-Hant");
    EXPECT_EQ(Localizer::count("%lld events saved", 0), "已儲存 0 個事件");

    UserDefaults::standard().setString("app.language", "en");
    EXPECT_EQ(Localizer::count("%lld events saved", 6000), "6000 events saved");
    // The two values fill the two "%@" in order, and the English table rewords the key's "this
    // Mac" as "this computer".
    EXPECT_EQ(
        Localizer::tr("Controlling %@. Press %@ to return to this Mac.", name, QStringLiteral("Ctrl+Esc")),
        "Controlling Studio. Press Ctrl+Esc to return to this computer.");
    // A key without a translation is still a format, so its specifier is filled all the same.
    EXPECT_EQ(Localizer::tr("No table has this %@", name), "No table has this Studio");
}

// Keys written with escapes (a dash between digits, an ellipsis) are the keys the tables hold.
TEST(Localizer, KeysWithEscapedCharactersReachTheirTranslations) {
    testing::TemporaryHome home;
    UserDefaults::standard().setString("app.language", "zh-Hans");
    EXPECT_EQ(Localizer::tr("Use 1\u2013"
                            "80 characters without control characters."),
              QString::fromUtf8("请使用 1–80 个字符，不要包含控制字符。"));
    // The escape and the typed ellipsis are the same character, so the right side is the key
    // itself; a different result shows that a translation was found.
    EXPECT_NE(Localizer::tr("Saving\u2026"), QString::fromUtf8("Saving…"));
}

// Counts read as the language says them: one device, two devices; Chinese has one form.
TEST(Localizer, CountsTakeThePluralFormOfTheLanguage) {
    testing::TemporaryHome home;
    struct Case {
        const char* language;
        const char* key;
        qint64 count;
        const char* expected;
    };
    // In English only 1 takes the singular here, so 0 gives "0 devices". The count of
    // 5'000'000'000 does not fit in 32 bits, so it must stay a qint64 from the call to the
    // formatted text.
    const Case cases[] = {
        {"en", "%lld devices", 1, "1 device"},
        {"en", "%lld devices", 0, "0 devices"},
        {"en", "%lld devices", 2, "2 devices"},
        {"en", "%lld unchanged lines", 1, "1 unchanged line"},
        {"en", "%lld unchanged lines", 12, "12 unchanged lines"},
        {"en", "%lld events saved", 1, "1 event saved"},
        {"en", "%lld events saved", 5'000'000'000, "5000000000 events saved"},
        {"zh-Hans", "%lld devices", 1, "1 台设备"},
        {"zh-Hans", "%lld devices", 3, "3 台设备"},
        {"zh-Hant", "%lld devices", 1, "1 台裝置"},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().setString("app.language", QString::fromUtf8(c.language));
        EXPECT_EQ(Localizer::count(c.key, c.count), QString::fromUtf8(c.expected)) << c.language << " " << c.count;
    }
}

}  // namespace
}  // namespace brimvale
