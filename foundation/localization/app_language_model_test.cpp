/*
 * Exercises the model against real string tables: each test stores or sets a language, then asks
 * the application itself for texts, so it checks what widgets would show as well as the model's
 * own state. The temporary home is set up before "app.language" is touched, and the model is built
 * after the stored value it should start from. Signal counts show that a change is announced once
 * and a repeat is not.
 */
#include "foundation/localization/app_language_model.h"

#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Goes through the installed translators rather than a bundle. When no installed table has the
// key, Qt returns the key itself, so an English answer can mean either an English entry or no
// table at all.
QString applicationText(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}

TEST(AppLanguageModel, StartsWithTheStoredLanguageAndInstallsItsTables) {
    testing::TemporaryHome home;
    UserDefaults::standard().setString("app.language", "zh-Hant");
    // Declared before the model because the model keeps a reference to the bundle: destruction
    // runs in reverse, so the tables outlive their user.
    const LocalizationBundle tables(":/test-i18n");
    AppLanguageModel model(tables);
    EXPECT_EQ(model.language(), AppLanguage::traditionalChinese);
    EXPECT_EQ(model.localization(), "zh-Hant");
    EXPECT_EQ(applicationText("Delete recording"), "刪除錄製");
    // The English table sits under the chosen one.
    EXPECT_EQ(applicationText("Saved on this Mac"), "Saved on this computer");
    EXPECT_EQ(applicationText("Show in Finder"), "Show in Files");
}

TEST(AppLanguageModel, SettingTheLanguageStoresItAndAnnouncesIt) {
    testing::TemporaryHome home;
    AppLanguageModel model;
    int changed = 0;
    QObject::connect(&model, &AppLanguageModel::languageChanged, [&changed] { ++changed; });

    model.setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(UserDefaults::standard().stringValue("app.language"), "zh-Hans");
    EXPECT_EQ(model.languageRawValue(), "zh-Hans");
    EXPECT_EQ(applicationText("Delete recording"), "删除录制");
    EXPECT_EQ(changed, 1);

    model.setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(changed, 1) << "no change, no signal";

    // An unknown raw value still counts as a change here, since the language moves from Simplified
    // Chinese to system; hence the second signal.
    model.setLanguageRawValue("klingon");
    EXPECT_EQ(UserDefaults::standard().stringValue("app.language"), "system");
    EXPECT_EQ(model.language(), AppLanguage::system);
    EXPECT_EQ(changed, 2);

    // Takes the Q_PROPERTY route, which ends in setLanguageRawValue. The name is looked up at run
    // time, so renaming the property would fail here and not at compile time.
    model.setProperty("language", "en");
    EXPECT_EQ(model.language(), AppLanguage::english);
    EXPECT_EQ(applicationText("Delete recording"), "Delete recording");
    EXPECT_EQ(applicationText("Show in Finder"), "Show in Files");
}

TEST(AppLanguageModel, RefreshPicksUpAnotherWriter) {
    testing::TemporaryHome home;
    UserDefaults::standard().setString("app.language", "en");
    AppLanguageModel model;
    int changed = 0;
    QObject::connect(&model, &AppLanguageModel::languageChanged, [&changed] { ++changed; });

    // Writing the setting directly bypasses the model, which learns of it through refresh().
    UserDefaults::standard().setString("app.language", "zh-Hant");
    model.refresh();
    EXPECT_EQ(model.language(), AppLanguage::traditionalChinese);
    EXPECT_EQ(changed, 1);
    model.refresh();
    EXPECT_EQ(changed, 1);
}

// Qt's own texts (the file dialog, the standard buttons) follow the app language and its live
// changes, from the translations Debian ships with Qt.
TEST(AppLanguageModel, QtsOwnTextsFollowTheLanguage) {
    testing::TemporaryHome home;
    UserDefaults::standard().setString("app.language", "en");
    AppLanguageModel model;
    struct Case {
        const char* context;
        const char* text;
    };
    const Case cases[] = {{"QFileDialog", "Look in:"},
                          {"QFileDialog", "File &name:"},
                          {"QPlatformTheme", "OK"},
                          {"QPlatformTheme", "Cancel"},
                          {"QFileSystemModel", "Name"}};
    // English needs no Qt table, so each source text must come back unchanged. This is the
    // baseline for the Chinese loop below.
    for (const Case& c : cases) {
        EXPECT_EQ(QCoreApplication::translate(c.context, c.text), QString::fromUtf8(c.text)) << c.text;
    }
    for (const AppLanguage language : {AppLanguage::simplifiedChinese, AppLanguage::traditionalChinese}) {
        model.setLanguage(language);
        // Checks only that the text differs from English, as the exact wording belongs to Qt's
        // translations; one word is pinned down afterwards.
        for (const Case& c : cases) {
            EXPECT_NE(QCoreApplication::translate(c.context, c.text), QString::fromUtf8(c.text))
                << c.text << " in " << language.rawValue().toStdString();
        }
    }
    model.setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
    model.setLanguage(AppLanguage::english);
    // Going back to English must take the Chinese Qt tables out again, or these texts would stay
    // translated.
    for (const Case& c : cases) {
        EXPECT_EQ(QCoreApplication::translate(c.context, c.text), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(AppLanguageModel, LeavesNoTablesBehind) {
    testing::TemporaryHome home;
    UserDefaults::standard().setString("app.language", "zh-Hans");
    {
        AppLanguageModel model;
        EXPECT_EQ(applicationText("Done"), "完成");
    }
    // The main bundle's tables live until exit, so their own destruction cannot uninstall them;
    // the model's destructor has to.
    EXPECT_EQ(applicationText("Done"), "Done");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
}  // namespace brimvale
