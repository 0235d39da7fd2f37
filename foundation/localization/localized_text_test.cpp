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

// Looked up in Chinese, a byte count meets the next character and a sentence the next one
// without the space the English leaves, whichever way the texts are put together.
TEST(LocalizedText, ChineseTextsMeetWithoutTheSpacesEnglishLeaves) {
    testing::TemporaryHome home;
    const LocalizedText readOnly = LocalizedText::tr(
        "The file “%@” could not be written: its disk is read-only.", QStringLiteral("/data/queue.json"));
    const LocalizedText notSaved = LocalizedText::tr(
        "The download list could not be saved. %@ It is kept while Brimvale runs and saved again as soon "
        "as it can be.",
        readOnly);
    const LocalizedText both = LocalizedText::joined(
        {readOnly, LocalizedText::lookedUp(QStringLiteral("Done"))}, QStringLiteral(" "));
    const struct {
        const char* language;
        const LocalizedText* text;
        const char* expected;
    } cases[] = {
        {"en", &notSaved,
         "The download list could not be saved. The file “/data/queue.json” could not be written: its disk "
         "is "
         "read-only. It is kept while Brimvale runs and saved again as soon as it can be."},
        {"zh-Hans", &notSaved,
         "下载列表无法保存。无法写入文件“/data/queue.json”：它所在的磁盘是只读的。Brimvale "
         "运行期间会保留它，并在可以保存时立即再次保存。"},
        {"en", &both, "The file “/data/queue.json” could not be written: its disk is read-only. Done"},
        {"zh-Hans", &both, "无法写入文件“/data/queue.json”：它所在的磁盘是只读的。完成"},
    };
    for (const auto& c : cases) {
        UserDefaults::standard().setString("app.language", QString::fromUtf8(c.language));
        EXPECT_EQ(c.text->text(), QString::fromUtf8(c.expected)) << c.language;
    }
    UserDefaults::standard().remove("app.language");
}

// A sentence another computer wrote in English is found again in the tables each time it is read,
// a filled-in template with its value as it came; its English is what was written.
TEST(LocalizedText, ASentenceWrittenElsewhereIsFoundAgainInTheLanguageOfTheMoment) {
    testing::TemporaryHome home;
    const LocalizedText moved = LocalizedText::written(
        QStringLiteral("“Album/%1 one.txt” could not be sent: it was moved or deleted on this computer."));
    const LocalizedText fullscreen = LocalizedText::written(
        QStringLiteral("Exit fullscreen for this window on the Mac before starting control."));
    const LocalizedText unknown = LocalizedText::written(QStringLiteral("No sound server answers %@."));
    struct Case {
        const char* language;
        const LocalizedText* text;
        const char* expected;
    };
    const Case cases[] = {
        {"en", &moved, "“Album/%1 one.txt” could not be sent: it was moved or deleted on this computer."},
        {"en", &fullscreen,
         "Exit fullscreen for this window on the remote computer before starting control."},
        {"en", &unknown, "No sound server answers %@."},
        {"zh-Hans", &moved, "无法发送“Album/%1 one.txt”：它已在这台电脑上被移动或删除。"},
        {"zh-Hans", &fullscreen, "开始控制前，请在远程电脑上退出此窗口的全屏。"},
        {"zh-Hans", &unknown, "No sound server answers %@."},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().setString("app.language", QString::fromUtf8(c.language));
        EXPECT_EQ(c.text->text(), QString::fromUtf8(c.expected)) << c.language << " " << c.expected;
    }
    EXPECT_EQ(fullscreen.english(),
              QStringLiteral("Exit fullscreen for this window on the Mac before starting control."));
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
