#include "foundation/localization/localized_text.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A text kept in English is read in the language of the moment it is read: its values with it, a
// kept value in that language too, a count in the plural form of that language, and words kept as
// they are stay as they are.
TEST(LocalizedText, IsSaidInTheLanguageOfTheMomentItIsRead) {
    testing::TemporaryHome home;
    const QString name = QStringLiteral("Studio");
    UserDefaults::standard().setString("app.language", "en");
    const LocalizedText connected = LocalizedText::tr("Connected to %@", name);
    const LocalizedText nested = LocalizedText::tr("Could not save tasks on this device: %@",
                                                   LocalizedText::tr("Connected to %@", name));
    const LocalizedText counted = LocalizedText::count("%lld devices", 1);
    const LocalizedText words = LocalizedText::verbatim(QStringLiteral("Connected to %@"));
    const LocalizedText marked = LocalizedText::lookedUp(QStringLiteral("Done"));
    struct Case {
        const char* language;
        const LocalizedText* text;
        const char* expected;
    };
    const Case cases[] = {
        {"en", &connected, "Connected to Studio"},
        {"en", &nested, "Could not save tasks on this device: Connected to Studio"},
        {"en", &counted, "1 device"},
        {"en", &words, "Connected to %@"},
        {"en", &marked, "Done"},
        {"zh-Hans", &connected, "已连接到 Studio"},
        {"zh-Hans", &counted, "1 台设备"},
        {"zh-Hans", &words, "Connected to %@"},
        {"zh-Hans", &marked, "完成"},
        {"zh-Hant", &counted, "1 台裝置"},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().setString("app.language", QString::fromUtf8(c.language));
        EXPECT_EQ(c.text->text(), QString::fromUtf8(c.expected)) << c.language << " " << c.expected;
    }
    UserDefaults::standard().setString("app.language", "zh-Hans");
    EXPECT_TRUE(nested.text().contains(QStringLiteral("已连接到 Studio"))) << nested.text().toStdString();
    EXPECT_FALSE(nested.text().contains(QStringLiteral("Could not"))) << nested.text().toStdString();
    EXPECT_TRUE(LocalizedText().text().isEmpty());
}

// Two kept texts are the same when their keys and values are, whatever language reads them.
TEST(LocalizedText, IsTheSameTextWhenKeyAndValuesAreTheSame) {
    const QString name = QStringLiteral("Studio");
    EXPECT_EQ(LocalizedText::tr("Connected to %@", name), LocalizedText::tr("Connected to %@", name));
    EXPECT_EQ(LocalizedText::tr("Saved %@", LocalizedText::tr("Done")),
              LocalizedText::tr("Saved %@", LocalizedText::tr("Done")));
    EXPECT_FALSE(LocalizedText::tr("Connected to %@", name) ==
                 LocalizedText::tr("Connected to %@", QStringLiteral("Other")));
    EXPECT_FALSE(LocalizedText::tr("Saved %@", LocalizedText::tr("Done")) ==
                 LocalizedText::tr("Saved %@", QStringLiteral("Done")));
    EXPECT_FALSE(LocalizedText::tr("Done") == LocalizedText::verbatim(QStringLiteral("Done")));
    EXPECT_FALSE(LocalizedText::count("%lld devices", 1) == LocalizedText::count("%lld devices", 2));
    EXPECT_TRUE(LocalizedText().isEmpty());
}

}  // namespace
}  // namespace brimvale
