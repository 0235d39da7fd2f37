/*
 * Checks which words a key or a status line comes out as, for an explicit locale, for the stored
 * app language and for bundles that lack some or all tables. The process's default QLocale plays
 * the desktop's language and "app.language" holds the user's choice, so both are shared state that
 * a test sets before it looks anything up. Tests that store a language create a TemporaryHome
 * first.
 */
#include "foundation/localization/localized_string.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Sets the process's default locale, which stands for the desktop's, for one test.
class DefaultLocaleScope {
public:
    explicit DefaultLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocaleScope() { QLocale::setDefault(saved_); }

private:
    // Takes the default locale in force when it is constructed, which happens before the
    // constructor body replaces that default; the destructor can therefore put the old one back.
    QLocale saved_;
};

// The value is stored unchecked, so a test can also store a misspelt language such as "Zh-Hant".
void storeLanguage(const QString& rawValue) {
    UserDefaults::standard().setString("app.language", rawValue);
}

TEST(LocalizedStringForLocale, LooksUpTheTableThatBestMatchesTheLocale) {
    struct Case {
        QLocale locale;
        QString key;
        QString expected;
    };
    // zh_HK and zh_SG name a region but no script, and must reach Traditional and Simplified
    // texts. fr_FR falls to English: "Show in Files" for the key "Show in Finder" shows that the
    // English table was read and the key not just returned.
    const Case cases[] = {
        {QLocale("zh-Hans"), "Done", "完成"},
        {QLocale("zh-Hant"), "Delete recording", "刪除錄製"},
        {QLocale("zh_HK"), "Delete recording", "刪除錄製"},
        {QLocale("zh_SG"), "Delete recording", "删除录制"},
        {QLocale("en"), "Show in Finder", "Show in Files"},
        {QLocale("en"), "Delete recording", "Delete recording"},
        {QLocale("fr_FR"), "Show in Finder", "Show in Files"},
        {QLocale("zh-Hans"), "A text no table holds", "A text no table holds"},
    };
    // The desktop's own choice must not leak into an explicit locale.
    DefaultLocaleScope desktop(QLocale("zh_TW"));
    for (const Case& c : cases) {
        EXPECT_EQ(localizedStringForLocale(c.key, c.locale), c.expected)
            << c.locale.name().toStdString() << " " << c.key.toStdString();
    }
}

TEST(LocalizedStringForLocale, BundleWithoutTablesReturnsEveryKeyUnchanged) {
    QTemporaryDir empty;
    const LocalizationBundle bundle(empty.path());
    for (const QString& key : {QString("Done"), QString("Show in Finder"), QString("Connected to %@")}) {
        EXPECT_EQ(localizedStringForLocale(key, QLocale("zh-Hans"), bundle), key);
        EXPECT_EQ(localizedStatusMessage(key, QLocale("zh-Hans"), bundle), key);
    }
    EXPECT_EQ(localizedStatusMessage("Connected to Studio", QLocale("zh-Hans"), bundle),
              "Connected to Studio");
}

TEST(LocalizedStringForAppLanguage, FollowsTheStoredLanguage) {
    struct Case {
        std::optional<QString> stored;
        QLocale desktop;
        QString key;
        QString expected;
    };
    // "Done" reads the same in both Chinese tables, so the "Delete recording" rows are the ones
    // that tell the scripts apart. An absent value follows the desktop as "system" does. "Zh-Hant"
    // with a capital Z is not taken for Traditional Chinese: on an en_US desktop the text stays
    // English.
    const Case cases[] = {
        {"zh-Hant", QLocale("en_US"), "Done", "完成"},
        {"zh-Hant", QLocale("zh_CN"), "Delete recording", "刪除錄製"},
        {"zh-Hans", QLocale("zh_TW"), "Delete recording", "删除录制"},
        {"en", QLocale("zh_CN"), "Delete recording", "Delete recording"},
        {"en", QLocale("zh_CN"), "Show in Finder", "Show in Files"},
        {"system", QLocale("zh_TW"), "Delete recording", "刪除錄製"},
        {"system", QLocale("zh_CN"), "Delete recording", "删除录制"},
        {"system", QLocale("fr_FR"), "Show in Finder", "Show in Files"},
        {std::nullopt, QLocale("zh_CN"), "Delete recording", "删除录制"},
        {"Zh-Hant", QLocale("en_US"), "Delete recording", "Delete recording"},
        {"zh-Hant", QLocale("en_US"), "A text no table holds", "A text no table holds"},
    };
    testing::TemporaryHome home;
    for (const Case& c : cases) {
        if (c.stored) {
            storeLanguage(*c.stored);
        } else {
            // The rows share one store, so without this the absent row would read the "system"
            // left by the row before it.
            UserDefaults::standard().remove("app.language");
        }
        DefaultLocaleScope desktop(c.desktop);
        EXPECT_EQ(localizedStringForAppLanguage(c.key), c.expected)
            << c.stored.value_or("<absent>").toStdString() << " on " << c.desktop.name().toStdString();
    }
}

TEST(LocalizedStringForAppLanguage, KeyMissingFromTheLanguageShowsEnglish) {
    const LocalizationBundle bundle(":/test-i18n");
    testing::TemporaryHome home;
    storeLanguage("zh-Hans");
    EXPECT_EQ(localizedStringForAppLanguage("Done", bundle), "完成");
    // The English words differ from the key, which tells a fall back to the English table from a
    // key returned as it is; the next line covers the latter.
    EXPECT_EQ(localizedStringForAppLanguage("Saved on this Mac", bundle), "Saved on this computer");
    EXPECT_EQ(localizedStringForAppLanguage("A text no table holds", bundle), "A text no table holds");
}

TEST(LocalizedStringForAppLanguage, LanguageWithoutTableTakesTheBundlesOwnChoice) {
    QTemporaryDir dir;
    for (const char* name : {"brimvale_en.qm", "brimvale_zh_Hans.qm"}) {
        // A failed copy ends the test here, before a bundle short of a table can confuse the
        // checks below.
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/i18n/") + name, dir.filePath(name)));
    }
    const LocalizationBundle bundle(dir.path());
    testing::TemporaryHome home;
    storeLanguage("zh-Hant");
    {
        // The same bundle answers in Simplified Chinese here and in English below, so its choice
        // must follow the default locale at the time of the lookup.
        DefaultLocaleScope desktop(QLocale("zh_CN"));
        EXPECT_EQ(localizedStringForAppLanguage("Delete recording", bundle), "删除录制");
    }
    {
        DefaultLocaleScope desktop(QLocale("en_GB"));
        EXPECT_EQ(localizedStringForAppLanguage("Delete recording", bundle), "Delete recording");
    }
}

TEST(LocalizedStatusMessage, TranslatesThePrefixAndKeepsTheRest) {
    struct Case {
        QString line;
        QLocale locale;
        QString expected;
        const char* why;
    };
    // "Connected to Done" has a rest that is itself a key, and "100% %@ %lld" one that looks like
    // specifiers; both must pass through untouched. "Updated from iPad" gets Chinese words on both
    // sides of the name, so a translated prefix with the rest appended would not do.
    const Case cases[] = {
        {"Connected to Studio", QLocale("zh-Hans"), "已连接到 Studio", "name inserted untranslated"},
        {"Connected to Done", QLocale("zh-Hans"), "已连接到 Done", "the rest is never looked up"},
        {"Connected to 100% %@ %lld", QLocale("zh-Hant"), "已連線到 100% %@ %lld",
         "the rest is never a format"},
        {"Controlling Studio", QLocale("zh-Hant"), "正在控制 Studio", "second prefix"},
        {"Updated from iPad", QLocale("zh-Hant"), "已從 iPad 更新", "the rest may sit mid-sentence"},
        {"Switching to Editor…", QLocale("zh-Hans"), "正在切换到 Editor…", "the rest keeps its ellipsis"},
        {"Could not start remote control: The Mac is locked.", QLocale("zh-Hans"),
         "无法开始远程控制：The Mac is locked.", "prefix with a colon"},
        {"Preparing ", QLocale("zh-Hans"), "正在准备 ", "line equal to a prefix fills an empty text"},
        {"Connected to Studio", QLocale("en"), "Connected to Studio", "English format is the key"},
        {"ControllingStudio", QLocale("zh-Hans"), "ControllingStudio", "no space after the word"},
        {"connected to Studio", QLocale("zh-Hans"), "connected to Studio", "prefixes match letter case"},
        {"Done", QLocale("zh-Hans"), "完成", "a line without prefix is looked up whole"},
        {"Saved on this Mac", QLocale("en"), "Saved on this computer", "whole line in English"},
        {"", QLocale("zh-Hans"), "", "empty line"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localizedStatusMessage(c.line, c.locale), c.expected) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
