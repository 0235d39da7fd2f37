#include "foundation/localization/localization_bundle.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace brimvale {
namespace {

const QStringList kAll{"en", "zh-Hans", "zh-Hant"};

// Sets the process's default locale, which stands for the desktop's, for one test.
class ScopedDefaultLocale {
public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(saved_); }
    void set(const QLocale& locale) { QLocale::setDefault(locale); }

private:
    QLocale saved_;
};

// A bundle folder holding copies of some of the built-in tables.
class BundleFolder {
public:
    explicit BundleFolder(const QStringList& fileNames) {
        for (const QString& name : fileNames) {
            EXPECT_TRUE(QFile::copy(":/i18n/" + name, dir_.filePath(name))) << name.toStdString();
        }
    }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

TEST(LocalizationBundle, MainBundleHoldsTheThreeTables) {
    const LocalizationBundle& bundle = LocalizationBundle::main();
    EXPECT_EQ(bundle.localizations(), kAll);
    for (const QString& localization : kAll) {
        EXPECT_NE(bundle.table(localization), nullptr) << localization.toStdString();
    }
    EXPECT_EQ(bundle.table("fr"), nullptr);
}

TEST(LocalizationBundle, PreferredLocalizationMatchesLanguageThenScript) {
    struct Case {
        QStringList available;
        QStringList preferences;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {kAll, {"zh-TW"}, "zh-Hant"},
        {kAll, {"zh-HK"}, "zh-Hant"},
        {kAll, {"zh-Hant-TW"}, "zh-Hant"},
        {kAll, {"zh-CN"}, "zh-Hans"},
        {kAll, {"zh"}, "zh-Hans"},
        {kAll, {"zh-Hans-SG"}, "zh-Hans"},
        {kAll, {"en-GB"}, "en"},
        {kAll, {"fr-FR", "zh-TW", "en"}, "zh-Hant"},
        {kAll, {"C", "zh-CN"}, "zh-Hans"},
        {kAll, {"fr", "de"}, "en"},
        {kAll, {}, "en"},
        {{"zh-Hans"}, {"zh-TW"}, "zh-Hans"},
        {{"zh-Hans", "zh-Hant"}, {"fr"}, std::nullopt},
        {{}, {"en"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationBundle::preferredLocalization(c.available, c.preferences), c.expected)
            << c.preferences.join(',').toStdString() << " from " << c.available.join(',').toStdString();
    }
}

TEST(LocalizationBundle, MissingKeysFallToEnglishThenToTheKey) {
    const LocalizationBundle& bundle = LocalizationBundle::main();
    struct Case {
        QString key;
        QString localization;
        QString expected;
    };
    const Case cases[] = {
        {"Done", "zh-Hans", "完成"},
        {"Done", "zh-Hant", "完成"},
        {"Delete recording", "zh-Hant", "刪除錄製"},
        {"Show in Finder", "en", "Show in Files"},
        {"Done", "en", "Done"},
        {"A text no table holds", "zh-Hans", "A text no table holds"},
        {"A text no table holds", "fr", "A text no table holds"},
        {"", "zh-Hans", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bundle.string(c.key, c.localization), c.expected) << c.key.toStdString();
    }
}

TEST(LocalizationBundle, KeyMissingFromAChineseTableShowsTheEnglishTablesWords) {
    const LocalizationBundle bundle(":/test-i18n");
    EXPECT_EQ(bundle.localizations(), kAll);
    EXPECT_EQ(bundle.string("Saved on this Mac", "zh-Hans"), "Saved on this computer");
    EXPECT_EQ(bundle.string("Saved on this Mac", "zh-Hant"), "Saved on this computer");
    EXPECT_EQ(bundle.string("Show in Finder", "zh-Hans"), "在文件管理器中显示");
    EXPECT_EQ(bundle.string("Show in Finder", "zh-Hant"), "Show in Files");
}

TEST(LocalizationBundle, FolderBundleListsOnlyItsTables) {
    BundleFolder folder({"brimvale_en.qm", "brimvale_zh_Hans.qm"});
    const LocalizationBundle bundle(folder.path());
    EXPECT_EQ(bundle.localizations(), QStringList({"en", "zh-Hans"}));
    EXPECT_EQ(bundle.table("zh-Hant"), nullptr);
    EXPECT_EQ(bundle.string("Done", "zh-Hans"), "完成");
    EXPECT_EQ(bundle.string("Done", "zh-Hant"), "Done");
    EXPECT_EQ(bundle.string("Show in Finder", "zh-Hant"), "Show in Files");
}

TEST(LocalizationBundle, DamagedTableReadsAsMissing) {
    BundleFolder folder({"brimvale_en.qm"});
    {
        QFile damaged(folder.filePath("brimvale_zh_Hans.qm"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a table");
    }
    const LocalizationBundle bundle(folder.path());
    EXPECT_EQ(bundle.table("zh-Hans"), nullptr);
    EXPECT_EQ(bundle.string("Done", "zh-Hans"), "Done");
    EXPECT_EQ(bundle.string("Show in Finder", "zh-Hans"), "Show in Files");
}

TEST(LocalizationBundle, OwnChoiceFollowsTheDesktopPreferences) {
    const LocalizationBundle& bundle = LocalizationBundle::main();
    ScopedDefaultLocale locale(QLocale("zh_TW"));
    EXPECT_EQ(bundle.string("Done"), "完成");
    EXPECT_EQ(bundle.string("Delete recording"), "刪除錄製");
    locale.set(QLocale("zh_CN"));
    EXPECT_EQ(bundle.string("Delete recording"), "删除录制");
    locale.set(QLocale("de_DE"));
    EXPECT_EQ(bundle.string("Show in Finder"), "Show in Files");
}

struct Message {
    QString source;
    QString translation;
};

std::vector<Message> finishedMessages(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    Message current;
    bool finished = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"message") {
            current = {};
        } else if (xml.isStartElement() && xml.name() == u"source") {
            current.source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == u"translation") {
            finished = xml.attributes().value("type").isEmpty();
            current.translation = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == u"message" && finished &&
                   !current.translation.isEmpty()) {
            messages.push_back(current);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// Argument number to the kind of value its specifier takes ('@' a text, 'n' an integer).
std::map<int, QChar> specifiers(const QString& text) {
    static const QRegularExpression specifier(QStringLiteral(R"(%(?:(\d+)\$)?[lhqz]*([@diu])|%%)"));
    std::map<int, QChar> found;
    int next = 1;
    for (const QRegularExpressionMatch& match : specifier.globalMatch(text)) {
        if (match.captured(0) == u"%%") {
            continue;
        }
        const int number = match.hasCaptured(1) ? match.captured(1).toInt() : next++;
        found[number] = match.captured(2) == u"@" ? u'@' : u'n';
    }
    return found;
}

TEST(LocalizationBundle, EveryTranslationKeepsTheArgumentsOfItsKey) {
    const QDir folder(QStringLiteral(BRIMVALE_TRANSLATIONS_DIR));
    const QStringList tables = folder.entryList({"*.ts"}, QDir::Files);
    ASSERT_FALSE(tables.isEmpty());
    for (const QString& table : tables) {
        for (const Message& message : finishedMessages(folder.filePath(table))) {
            EXPECT_EQ(specifiers(message.translation), specifiers(message.source))
                << table.toStdString() << ": " << message.source.toStdString() << " -> "
                << message.translation.toStdString();
        }
    }
}

}  // namespace
}  // namespace brimvale
