#include "foundation/localization/platform_words.h"

#include "foundation/localization/localization_bundle.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/peer_texts.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QRegularExpression kMacWords(QStringLiteral(
    R"(\bFinder\b|\bSystem Settings\b|\bMacs?\b|\bmacOS\b|⌘|⌥|\bHomebrew\b|\bbrew\b|\bApple\b)"));
// What a screen must never show on this desktop.
const QRegularExpression kShownMacWords(QStringLiteral(R"(\bMacs?\b|\bmacOS\b|\bFinder\b|\x{2318})"));

TEST(PlatformWords, EnglishTableNamesNoMacThing) {
    const LocalizationBundle& bundle = LocalizationBundle::main();
    const QStringList keys = platformWordKeys();
    ASSERT_FALSE(keys.isEmpty());
    for (const QString& key : keys) {
        ASSERT_TRUE(kMacWords.match(key).hasMatch()) << "not a key naming macOS: " << key.toStdString();
        const QString english = bundle.string(key, "en");
        EXPECT_FALSE(kMacWords.match(english).hasMatch())
            << key.toStdString() << " -> " << english.toStdString();
    }
}

// ---- The sources' own texts ----

struct SourceText {
    QString file;
    int line = 0;
    QString text;
};

// A string literal's text with its escapes read ("\n", "\"", "\\", "\u2019", "\x41").
QString unescaped(QStringView body) {
    QString text;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] != QLatin1Char('\\') || i + 1 == body.size()) {
            text += body[i];
            continue;
        }
        const QChar next = body[++i];
        if (next == QLatin1Char('n')) {
            text += QLatin1Char('\n');
        } else if (next == QLatin1Char('t')) {
            text += QLatin1Char('\t');
        } else if (next == QLatin1Char('u') && i + 4 < body.size()) {
            text += QChar(body.mid(i + 1, 4).toUShort(nullptr, 16));
            i += 4;
        } else if (next == QLatin1Char('x')) {
            qsizetype end = i + 1;
            while (end < body.size() && QStringLiteral("0123456789abcdefABCDEF").contains(body[end])) {
                ++end;
            }
            text += QChar(body.mid(i + 1, end - i - 1).toUShort(nullptr, 16));
            i = end - 1;
        } else {
            text += next;
        }
    }
    return text;
}

// Every string literal of a C++ source outside comments, adjacent literals joined as the
// compiler joins them, with the line it starts on.
std::vector<SourceText> stringLiterals(const QString& file, const QString& source) {
    std::vector<SourceText> found;
    std::optional<SourceText> open;  // the literal being joined
    int line = 1;
    qsizetype i = 0;
    const qsizetype size = source.size();
    const auto closeOpen = [&] {
        if (open) {
            found.push_back(*open);
            open.reset();
        }
    };
    while (i < size) {
        const QChar c = source[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (source.mid(i, 2) == QLatin1String("//")) {
            i = source.indexOf(QLatin1Char('\n'), i);
            i = i < 0 ? size : i;
        } else if (source.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? size : end + 2;
            line += static_cast<int>(source.mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c == QLatin1Char('"') && i > 0 && source[i - 1] == QLatin1Char('R')) {
            // A raw literal: R"delimiter( ... )delimiter"
            const qsizetype paren = source.indexOf(QLatin1Char('('), i);
            const QString closing = QLatin1Char(')') + source.mid(i + 1, paren - i - 1) + QLatin1Char('"');
            const qsizetype end = source.indexOf(closing, paren);
            const qsizetype stop = end < 0 ? size : end + closing.size();
            const QString body = source.mid(paren + 1, (end < 0 ? size : end) - paren - 1);
            if (!open) {
                open = SourceText{file, line, QString()};
            }
            open->text += body;
            line += static_cast<int>(source.mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c == QLatin1Char('"')) {
            qsizetype end = i + 1;
            while (end < size && source[end] != QLatin1Char('"') && source[end] != QLatin1Char('\n')) {
                end += source[end] == QLatin1Char('\\') ? 2 : 1;
            }
            if (!open) {
                open = SourceText{file, line, QString()};
            }
            open->text += unescaped(QStringView(source).mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == QLatin1Char('\'') && (i == 0 || !source[i - 1].isDigit())) {
            closeOpen();
            qsizetype end = i + 1;
            while (end < size && source[end] != QLatin1Char('\'') && source[end] != QLatin1Char('\n')) {
                end += source[end] == QLatin1Char('\\') ? 2 : 1;
            }
            i = end + 1;
        } else {
            closeOpen();
            ++i;
        }
    }
    closeOpen();
    return found;
}

// The keys of the English table.
QSet<QString> englishKeys() {
    QFile file(QStringLiteral(BRIMVALE_TRANSLATIONS_DIR "/brimvale_en.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QSet<QString> keys;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("source")) {
            keys.insert(reader.readElementText());
        }
    }
    return keys;
}

// Texts of the sources that name a thing of the other platform and are no sentence of a screen.
const QSet<QString> kNotShownAsASentence = {
    QStringLiteral("macOS"),  // a peer's platform as the service names it, and the clean-up rules' folders
};

// Every text of the program's sources that names a thing of the other platform (a key written
// with Localizer::tr or QT_TRANSLATE_NOOP, a sentence thrown or sent to a peer) is a key of the
// tables whose English text is this desktop's, so no screen shows it as written, here or on the
// computer a peer's sentence reaches. A sentence built from pieces is no key: it has to be one
// key with an argument (peerTextTemplates).
TEST(PlatformWords, EveryTextOfTheSourcesNamingTheOtherPlatformIsAKeyShownInThisDesktopsWords) {
    const LocalizationBundle& bundle = LocalizationBundle::main();
    const QSet<QString> keys = englishKeys();
    ASSERT_GT(keys.size(), 1000);
    const QString root = QStringLiteral(BRIMVALE_SOURCE_DIR);
    const QStringList skipped = {QStringLiteral("build"), QStringLiteral(".git"), QStringLiteral("testing"),
                                 QStringLiteral("bench"), QStringLiteral("fuzz")};
    int read = 0;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        if (skipped.contains(relative.section(QLatin1Char('/'), 0, 0)) ||
            it.fileName().contains(QLatin1String("_test")) ||
            it.fileName().endsWith(QLatin1String("_itest.cpp"))) {
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        ++read;
        for (const SourceText& found : stringLiterals(relative, QString::fromUtf8(file.readAll()))) {
            if (!kShownMacWords.match(found.text).hasMatch() || kNotShownAsASentence.contains(found.text)) {
                continue;
            }
            const std::string where = found.file.toStdString() + ":" + std::to_string(found.line) + ": ";
            if (!keys.contains(found.text)) {
                ADD_FAILURE() << where << "names the other platform and is no key of the tables: "
                              << found.text.toStdString();
                continue;
            }
            const QString english = bundle.string(found.text, QStringLiteral("en"));
            EXPECT_FALSE(kShownMacWords.match(english).hasMatch())
                << where << found.text.toStdString() << " -> " << english.toStdString();
        }
    }
    EXPECT_GT(read, 500) << "the sources were not found at " << root.toStdString();
}

// The literal reader itself: joined literals, escapes, raw literals, comments and digit
// separators.
TEST(PlatformWords, TheSourceReaderReadsLiteralsAsTheCompilerDoes) {
    const QString source = QStringLiteral(
        "// \"in a comment\"\n"
        "auto a = QStringLiteral(\"first \" \"Mac\"\n   \" part\");  /* \"also a comment\" */\n"
        "int n = 45'000; char q = '\"';\n"
        "auto b = R\"(raw \"Finder\")\"; auto c = \"\\u2019s \\\"quoted\\\"\";\n");
    const std::vector<SourceText> found = stringLiterals(QStringLiteral("x.cpp"), source);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].text, QStringLiteral("first Mac part"));
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[1].text, QStringLiteral("raw \"Finder\""));
    EXPECT_EQ(found[2].text, QString::fromUtf8("’s \"quoted\""));
}

// A sentence a peer sends with a value in it is shown as its key's text with the value.
TEST(PeerTexts, AFilledInTemplateIsShownInThisDesktopsWordsWithItsValue) {
    const LocalizationBundle& bundle = LocalizationBundle::main();
    EXPECT_EQ(localizedPeerText(
                  QStringLiteral("Could not open TCP port 9879 for audio on the controlled Mac. Check the "
                                 "port and reconnect."),
                  bundle)
                  .toStdString(),
              bundle.string(peerTextTemplates().front(), QStringLiteral("en"))
                  .replace(QStringLiteral("%1"), QStringLiteral("9879"))
                  .toStdString());
    EXPECT_FALSE(kShownMacWords
                     .match(localizedPeerText(QStringLiteral("Could not open TCP port 9879 for audio on the "
                                                             "controlled Mac. Check the port and reconnect."),
                                              bundle))
                     .hasMatch());
    EXPECT_EQ(localizedPeerText(QStringLiteral("Some sentence no table has."), bundle),
              QStringLiteral("Some sentence no table has."));
}

// Sentences of this computer's own with a name in them (the host's, an item's path in a batch) read
// in the app's language, the name kept as it is.
TEST(PeerTexts, ANamedSentenceOfOursReadsInTheAppsLanguage) {
    struct Case {
        AppLanguage language;
        const char* stopped;
        const char* gone;
    };
    const Case cases[] = {
        {AppLanguage::english, "Studio stopped sharing this content.",
         "\u201CReports/q3.tar.gz\u201D could not be sent: it was moved or deleted on this computer."},
        {AppLanguage::simplifiedChinese, "Studio \u5DF2\u505C\u6B62\u5171\u4EAB\u6B64\u5185\u5BB9\u3002",
         "\u65E0\u6CD5\u53D1\u9001\u201CReports/q3.tar.gz\u201D\uFF1A\u5B83\u5DF2\u5728\u8FD9\u53F0\u7535\u8111"
         "\u4E0A\u88AB\u79FB\u52A8\u6216\u5220\u9664\u3002"},
        {AppLanguage::traditionalChinese, "Studio \u5DF2\u505C\u6B62\u5206\u4EAB\u6B64\u5167\u5BB9\u3002",
         "\u7121\u6CD5\u50B3\u9001\u300CReports/q3.tar.gz\u300D\uFF1A\u5B83\u5DF2\u5728\u9019\u53F0\u96FB\u8166"
         "\u4E0A\u88AB\u79FB\u52D5\u6216\u522A\u9664\u3002"},
    };
    AppLanguageModel language;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString());
        language.setLanguage(c.language);
        EXPECT_EQ(localizedPeerText(QStringLiteral("Studio stopped sharing this content.")).toStdString(), c.stopped);
        EXPECT_EQ(localizedPeerText(QString::fromUtf8("\u201CReports/q3.tar.gz\u201D could not be sent: it was moved "
                                                      "or deleted on this computer."))
                      .toStdString(),
                  c.gone);
    }
    language.setLanguage(AppLanguage::english);
}

}  // namespace
}  // namespace brimvale
