/*
 * Checks how a language maps to its stored raw value and to a locale. The settings test writes
 * "app.language" in a temporary home and reads it back through current(), while the locale tests
 * compare language and script, and for system the process's default locale.
 */
#include "foundation/localization/app_language.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The order matters as well as the values: the list is compared whole, so reordering allCases()
// fails the test.
TEST(AppLanguage, RawValuesRoundTripInDeclarationOrder) {
    const QStringList expected{"system", "en", "zh-Hans", "zh-Hant"};
    QStringList rawValues;
    for (const AppLanguage language : AppLanguage::allCases()) {
        rawValues.append(language.rawValue());
        EXPECT_EQ(AppLanguage::fromRawValue(language.rawValue()), language);
    }
    EXPECT_EQ(rawValues, expected);
}

TEST(AppLanguage, CurrentReadsTheSettingAtEveryCall) {
    struct Case {
        std::optional<QString> stored;
        AppLanguage expected;
    };
    // Matching is exact. Different case, an underscore for the hyphen, a leading space, an empty
    // string and an unsupported language all read as system, the same as an absent setting.
    const Case cases[] = {
        {std::nullopt, AppLanguage::system},
        {"system", AppLanguage::system},
        {"en", AppLanguage::english},
        {"zh-Hans", AppLanguage::simplifiedChinese},
        {"zh-Hant", AppLanguage::traditionalChinese},
        {"ZH-HANS", AppLanguage::system},
        {"En", AppLanguage::system},
        {"fr", AppLanguage::system},
        {"zh_Hans", AppLanguage::system},
        {" en", AppLanguage::system},
        {"", AppLanguage::system},
    };
    testing::TemporaryHome home;
    for (const Case& c : cases) {
        if (c.stored) {
            UserDefaults::standard().setString("app.language", *c.stored);
        } else {
            // Removes the key so that the absent case does not see a value left by an earlier one.
            UserDefaults::standard().remove("app.language");
        }
        EXPECT_EQ(AppLanguage::current(), c.expected) << c.stored.value_or("<absent>").toStdString();
    }
}

TEST(AppLanguage, LocaleOfEachLanguage) {
    EXPECT_EQ(AppLanguage(AppLanguage::english).locale().language(), QLocale::English);
    const QLocale simplified = AppLanguage(AppLanguage::simplifiedChinese).locale();
    EXPECT_EQ(simplified.language(), QLocale::Chinese);
    EXPECT_EQ(simplified.script(), QLocale::SimplifiedHanScript);
    const QLocale traditional = AppLanguage(AppLanguage::traditionalChinese).locale();
    EXPECT_EQ(traditional.language(), QLocale::Chinese);
    EXPECT_EQ(traditional.script(), QLocale::TraditionalHanScript);
}

TEST(AppLanguage, SystemLocaleFollowsTheCurrentLocale) {
    // A default-constructed QLocale copies the current default. That default is shared by the
    // whole process, so it is put back at the end to keep later tests unaffected.
    const QLocale saved;
    QLocale::setDefault(QLocale("fr_CA"));
    EXPECT_EQ(AppLanguage(AppLanguage::system).locale(), QLocale("fr_CA"));
    QLocale::setDefault(QLocale("zh_HK"));
    EXPECT_EQ(AppLanguage(AppLanguage::system).locale(), QLocale("zh_HK"));
    QLocale::setDefault(saved);
}

}  // namespace
}  // namespace brimvale
