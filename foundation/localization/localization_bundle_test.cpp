#include "foundation/localization/localization_bundle.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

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

// The translations of a table: one message per text, or per plural form of a text. Keys whose
// translation is unfinished or empty go to `unfinished` and give no message.
std::vector<Message> tableMessages(const QString& path, QSet<QString>& unfinished) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    QString source;
    QStringList forms;
    bool finished = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"message") {
            source.clear();
            forms.clear();
        } else if (xml.isStartElement() && xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == u"translation") {
            finished = xml.attributes().value("type").isEmpty();
            QString text;
            while (!xml.atEnd() && !(xml.isEndElement() && xml.name() == u"translation")) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"numerusform") {
                    forms << xml.readElementText();
                } else if (xml.isCharacters()) {
                    text += xml.text();
                }
            }
            if (forms.isEmpty()) {
                forms << text;
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            if (!finished || std::all_of(forms.cbegin(), forms.cend(),
                                         [](const QString& form) { return form.trimmed().isEmpty(); })) {
                unfinished.insert(source);
                continue;
            }
            for (const QString& form : forms) {
                messages.push_back({source, form});
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

std::vector<Message> finishedMessages(const QString& path) {
    QSet<QString> unfinished;
    return tableMessages(path, unfinished);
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

// Keys whose text reads the same in every language: the product's and other products' names, key
// names, and the language names, which each language shows in its own script.
const QSet<QString>& namesThatStayTheSame() {
    static const QSet<QString> names{
        QStringLiteral("Brimvale"),         QStringLiteral("Word"),
        QStringLiteral("Excel"),            QStringLiteral("PowerPoint"),
        QStringLiteral("PDF"),              QStringLiteral("\u00B7"),
        QStringLiteral("%lld / 2,000"),     QStringLiteral("language.english"),
        QStringLiteral("\u2318"),          QStringLiteral("\u2318N"),
        QStringLiteral("language.chinese_simplified"), QStringLiteral("language.chinese_traditional"),
        // Git's own name for the checked-out commit.
        QStringLiteral("HEAD"),
        // Applications the disk clean-up names by their own names.
        QStringLiteral("Google Chrome"),    QStringLiteral("Microsoft Edge"),
        QStringLiteral("Brave"),            QStringLiteral("Firefox"),
        QStringLiteral("Safari"),           QStringLiteral("Xcode"),
        QStringLiteral("Visual Studio Code"), QStringLiteral("Android Studio"),
        // A shell command and a gRPC method name's form, typed as they stand in any language.
        QStringLiteral("brew install grpcurl"), QStringLiteral("package.Service/Method"),
        // The container manager's install command, an image name and a figure, the same in any language.
        QStringLiteral("brew install container"), QStringLiteral("nginx:latest"), QStringLiteral("CPU %@"),
        // A picture size, a video resolution and file formats, written alike in every language.
        QStringLiteral("%lld × %lld"), QStringLiteral("1080p"), QStringLiteral("JPEG"), QStringLiteral("PNG"),
    };
    return names;
}

// Every table holds every key with a finished text (every plural form of it), and the Chinese
// tables never leave an English text standing in for a translation.
TEST(LocalizationBundle, EveryTableTranslatesEveryKey) {
    const QDir folder(QStringLiteral(BRIMVALE_TRANSLATIONS_DIR));
    std::map<QString, std::map<QString, QStringList>> tables;  // table → key → forms
    for (const QString& table : folder.entryList({"*.ts"}, QDir::Files)) {
        QSet<QString> unfinished;
        for (const Message& message : tableMessages(folder.filePath(table), unfinished)) {
            tables[table][message.source] << message.translation;
        }
        for (const QString& key : unfinished) {
            ADD_FAILURE() << table.toStdString() << ": not translated: " << key.toStdString();
        }
    }
    ASSERT_EQ(tables.count(QStringLiteral("brimvale_en.ts")), 1u);
    const auto& english = tables.at(QStringLiteral("brimvale_en.ts"));
    for (const auto& [table, keys] : tables) {
        EXPECT_EQ(keys.size(), english.size()) << table.toStdString() << " holds other keys than the English table";
        const bool chinese = table != QStringLiteral("brimvale_en.ts");
        for (const auto& [key, forms] : keys) {
            for (const QString& form : forms) {
                EXPECT_FALSE(form.trimmed().isEmpty()) << table.toStdString() << ": empty: " << key.toStdString();
                if (!chinese || namesThatStayTheSame().contains(key)) {
                    continue;
                }
                const auto shown = english.find(key);
                const bool asInEnglish = form == key || (shown != english.end() && shown->second.contains(form));
                EXPECT_FALSE(asInEnglish) << table.toStdString() << ": left in English: " << key.toStdString();
            }
        }
    }
}

// The Chinese tables address the user one way, as 你, so that no sentence mixes it with 您 (one
// beside another on a page reads as two voices).
TEST(LocalizationBundle, ChineseTablesAddressTheUserOneWay) {
    const QDir folder(QStringLiteral(BRIMVALE_TRANSLATIONS_DIR));
    for (const char* table : {"brimvale_zh_Hans.ts", "brimvale_zh_Hant.ts"}) {
        QSet<QString> unfinished;
        for (const Message& message : tableMessages(folder.filePath(QString::fromLatin1(table)), unfinished)) {
            EXPECT_FALSE(message.translation.contains(QChar(0x60A8)))
                << table << ": " << message.translation.toStdString();
        }
    }
}

// What the English table shows never names macOS things: keys keep the words they were written
// with, the text on screen says what this desktop calls them. Product names that contain such a
// word as a part of another name are not meant ("Mach-O" is a file format).
TEST(LocalizationBundle, EnglishTextsOnScreenNameNoMacThing) {
    static const QRegularExpression macWords(QStringLiteral(R"(\bMacs?\b|\bmacOS\b|\bFinder\b|\x{2318})"));
    const LocalizationBundle& bundle = LocalizationBundle::main();
    const QDir folder(QStringLiteral(BRIMVALE_TRANSLATIONS_DIR));
    QSet<QString> unfinished;
    std::vector<Message> messages =
        tableMessages(folder.filePath(QStringLiteral("brimvale_en.ts")), unfinished);
    for (const QString& key : unfinished) {
        messages.push_back({key, key});
    }
    ASSERT_GT(messages.size(), 1000u);
    for (const Message& message : messages) {
        const QString shown = bundle.string(message.source, QStringLiteral("en"));
        EXPECT_FALSE(macWords.match(shown).hasMatch())
            << message.source.toStdString() << " -> " << shown.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
