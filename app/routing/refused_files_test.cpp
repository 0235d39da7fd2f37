/*
 * Checks the refused-files sentence from the outside: which URLs it names, when it stays empty,
 * and that it follows the locale passed in. The cases use the overload with an explicit locale, so
 * the app's language setting does not decide the outcome.
 */
#include "app/routing/refused_files.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

QUrl refusedCandidate(const QString& path) {
    return QUrl::fromLocalFile(path);
}

TEST(RefusedFiles, NamesEveryFileNoToolTakes) {
    const QLocale english(QLocale::English);
    struct Case {
        QList<QUrl> urls;
        QString named;  // empty: nothing to say
        const char* why;
    };
    // The mixed case shows the filter at work: of a.pdf, read me.txt and c.json only the last two
    // are named, in the order given, and two names select the plural wording. The upper-case b.MD
    // shows that the extension's case does not matter.
    const Case cases[] = {
        {{refusedCandidate("/home/u/data.json")},
         QStringLiteral("No Brimvale tool opens “data.json”."),
         "JSON has no tool"},
        {{refusedCandidate("/home/u/a.pdf"), refusedCandidate("/home/u/b.MD")},
         QString(),
         "every file has a tool"},
        {{refusedCandidate("/home/u/a.pdf"), refusedCandidate("/home/u/read me.txt"),
          refusedCandidate("/home/u/c.json")},
         QStringLiteral("No Brimvale tool opens these files: read me.txt, c.json."),
         "only the refused ones are named"},
        {{QUrl(QStringLiteral("mailto:someone@example.com")),
          QUrl(QStringLiteral("com.brimvale.brimvale.auth:/apple?code=1"))},
         QString(),
         "links are not files"},
        {{refusedCandidate(QDir::tempPath())},
         QStringLiteral("No Brimvale tool opens “%1”.").arg(QDir(QDir::tempPath()).dirName()),
         "a folder"},
    };
    for (const Case& c : cases) {
        const QString sentence = refusedFilesSentence(c.urls, english);
        if (c.named.isEmpty()) {
            EXPECT_TRUE(sentence.isEmpty()) << c.why << ": " << sentence.toStdString();
        } else {
            // Only the start is compared, since the sentence goes on to list what Brimvale does
            // open.
            EXPECT_TRUE(sentence.startsWith(c.named)) << c.why << ": " << sentence.toStdString();
        }
    }
}

TEST(RefusedFiles, SpeaksTheLanguageItIsGiven) {
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (const char* name : {"zh_CN", "zh_TW"}) {
        const QString sentence =
            refusedFilesSentence({refusedCandidate("/home/u/a.json"), refusedCandidate("/home/u/b.txt")},
                                 QLocale(QString::fromLatin1(name)));
        // One Han character is enough to show a translation was found, as the English key has
        // none; the exact wording stays free to change.
        EXPECT_TRUE(han.match(sentence).hasMatch()) << name << ": " << sentence.toStdString();
        EXPECT_TRUE(sentence.contains(u"a.json") && sentence.contains(u"b.txt")) << sentence.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
