/*
 * Builds the account widgets directly and checks what they show and store. The identity view is
 * read back through its accessors, while the setting rows are driven through their combo boxes and
 * compared with the shared UserDefaults. The row tests hold a temporary home for their whole
 * length and store a value before building the row that must show it. The appliers sit behind one
 * shared accessor, so the test that installs some clears them at its end.
 */
#include "account/views/pages/account_rows.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(AccountIdentityView, TheAvatarShowsTheFirstCharacterUpperCased) {
    struct Case {
        QString email;
        QString letter;
    };
    // The fourth label begins with a character that takes two UTF-16 units, so cutting a single
    // QChar would give half a surrogate pair. An empty label gives an empty text.
    const Case cases[] = {
        {QStringLiteral("person@example.com"), QStringLiteral("P")},
        {QStringLiteral("Apple account"), QStringLiteral("A")},
        {QStringLiteral("\u00E9lise@example.com"), QStringLiteral("\u00C9")},
        {QString::fromUtf8("\xF0\x9D\x90\x80x"), QString::fromUtf8("\xF0\x9D\x90\x80")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        AccountIdentityView view;
        view.setEmail(c.email);
        EXPECT_EQ(view.avatarText(), c.letter);
    }
}

TEST(AccountSettingsRows, ShowTheStoredChoiceAndWriteTheChosenOne) {
    testing::TemporaryHome home;
    int languageApplied = 0;
    int themeApplied = 0;
    // Both callbacks hold references to this test's local counters, so they must not stay
    // installed after it returns.
    AccountSettingsAppliers::installed() = {[&] { ++languageApplied; }, [&] { ++themeApplied; }};

    {
        AccountLanguageRow language;
        AccountThemeRow theme;
        EXPECT_EQ(language.picker()->currentData().toString(), QStringLiteral("system"));
        EXPECT_EQ(theme.picker()->currentData().toString(), QStringLiteral("system"));
        EXPECT_EQ(language.picker()->count(), 4);
        EXPECT_EQ(theme.picker()->count(), 3);
    }

    UserDefaults::standard().setString(QStringLiteral("app.language"), QStringLiteral("fr-CA"));
    UserDefaults::standard().setString(QStringLiteral("appTheme"), QStringLiteral("sepia"));
    AccountLanguageRow language;
    AccountThemeRow theme;
    EXPECT_EQ(language.picker()->currentIndex(), -1) << "a text that is no language selects nothing";
    EXPECT_EQ(UserDefaults::standard().stringValue(QStringLiteral("app.language")), QStringLiteral("fr-CA"));
    // The theme row selects "system" for the unknown text, unlike the language row, which then has
    // no selection.
    EXPECT_EQ(theme.picker()->currentData().toString(), QStringLiteral("system"));

    // Emits the signal Qt sends for a user's choice, which setCurrentIndex does not send. The
    // argument is the choice's index: 2 is zh-Hans, after system and en.
    Q_EMIT language.picker()->activated(2);
    EXPECT_EQ(UserDefaults::standard().stringValue(QStringLiteral("app.language")),
              QStringLiteral("zh-Hans"));
    Q_EMIT theme.picker()->activated(1);
    EXPECT_EQ(UserDefaults::standard().stringValue(QStringLiteral("appTheme")), QStringLiteral("dark"));
    // One call each also shows that building the rows and selecting their stored values ran no
    // applier.
    EXPECT_EQ(languageApplied, 1);
    EXPECT_EQ(themeApplied, 1);
    AccountSettingsAppliers::installed() = {};
}

// The picker shows names a person reads, in every language: each language under its own name,
// so someone who cannot read the current one still finds theirs. Its open list is heard by what
// it chooses, as the picker is.
TEST(AccountSettingsRows, TheLanguagePickerShowsReadableNamesInEveryLanguage) {
    testing::TemporaryHome home;
    struct Case {
        const char* stored;
        const char* systemDefault;
    };
    // Just the first entry follows the app's language; the other three labels are the same in all
    // four cases.
    const Case cases[] = {
        {"system", "System default"},
        {"en", "System default"},
        {"zh-Hans", "跟随系统"},
        {"zh-Hant", "跟隨系統"},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().setString(QStringLiteral("app.language"), QString::fromUtf8(c.stored));
        AccountLanguageRow language;
        QStringList labels;
        for (int i = 0; i < language.picker()->count(); ++i) {
            labels << language.picker()->itemText(i);
        }
        EXPECT_EQ(labels, (QStringList{QString::fromUtf8(c.systemDefault), QStringLiteral("English"),
                                       QStringLiteral("简体中文"), QStringLiteral("繁體中文")}))
            << c.stored << ": " << labels.join(u" | ").toStdString();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(language.picker()->view());
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(language.picker()->accessibleName().isEmpty());
        EXPECT_EQ(list->text(QAccessible::Name).toStdString(), language.picker()->accessibleName().toStdString())
            << c.stored;
    }
}

}  // namespace
}  // namespace brimvale
