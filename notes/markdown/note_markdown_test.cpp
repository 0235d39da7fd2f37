/*
 * Checks the HTML that toHtml produces against outside programs and fixed strings. Two tests
 * render a batch of documents, pass them through one run of a Python checker and compare its
 * reports by index, so the order of inputs and reports must stay the same. The other two look at
 * toHtml directly: one feeds it deeply nested input under a time limit, the other gives it a
 * lookup with known images.
 */
#include "notes/markdown/note_markdown.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Runs a program to its end with the input on its standard input. A non-zero exit code is recorded
// as a failure with the program's error text, but the output is still returned, so the calling
// test goes on.
QByteArray pipeThrough(const QString& program, const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Closing the channel gives the program its end of input; one that reads everything first
    // would otherwise wait until the 60-second limit.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// One report per document, from one run of the checker.
QList<QByteArray> checkHtml(const char* mode, const QList<QByteArray>& documents) {
    // Documents are separated by a NUL byte, which lets them contain line breaks of their own.
    const QByteArray output = pipeThrough(QStringLiteral("python3"),
                                          {QStringLiteral(BRIMVALE_NOTES_HTML_CHECK), QString::fromLatin1(mode)},
                                          documents.join('\0'));
    QList<QByteArray> result;
    QByteArray current;
    for (const QByteArray& line : output.split('\n')) {
        // A "=====" line closes a report, even an empty one: the lines "a", "b", "=====", "====="
        // give "a b " and "". Text after the last separator is dropped.
        if (line == "=====") {
            result.append(current);
            current.clear();
        } else if (!line.isEmpty()) {
            current += line + ' ';
        }
    }
    return result;
}

TEST(NoteMarkdown, OutlineAgreesWithPandocsReadingOfGfm) {
    const char* documents[] = {
        "| a | b |\n|---|---|\n| 1 | ~~2~~ |\n",
        "- [ ] task\n- [x] done\n",
        "# Title\n\nSee https://example.org and *em* and **strong** `code`.\n",
        "> quote\n>\n> - a\n> - b\n\n1. one\n2. two\n",
        "```\nblock\n```\n\n[link](https://example.org)\n",
    };
    QList<QByteArray> ours;
    QList<QByteArray> theirs;
    for (const char* document : documents) {
        ours.append(NoteMarkdown::toHtml(QString::fromUtf8(document)).toUtf8());
        theirs.append(pipeThrough(QStringLiteral("pandoc"),
                                  {QStringLiteral("-f"), QStringLiteral("gfm"), QStringLiteral("-t"), QStringLiteral("html")},
                                  document));
    }
    const QList<QByteArray> ourOutline = checkHtml("outline", ours);
    const QList<QByteArray> theirOutline = checkHtml("outline", theirs);
    // The count is asserted before the loop, since a missing report would make the index run past
    // the list.
    ASSERT_EQ(ourOutline.size(), std::size(documents));
    for (size_t i = 0; i < std::size(documents); ++i) {
        // Two empty outlines would compare equal, so an empty one is a failure by itself.
        EXPECT_FALSE(ourOutline[i].isEmpty());
        EXPECT_EQ(ourOutline[i], theirOutline[i]) << documents[i];
    }
}

TEST(NoteMarkdown, NothingActiveSurvives) {
    const char* hostile[] = {
        "<script>alert(1)</script>",
        "<img src=x onerror=alert(1)>",
        "[click](javascript:alert(1))",
        "[click](JAVASCRIPT:alert(1))",
        "[v](vbscript:msgbox)",
        "[f](file:///etc/passwd)",
        "[d](data:text/html;base64,PHNjcmlwdD4=)",
        "![i](data:text/html,<script>)",
        "<a href=\"javascript:x\">a</a>",
        "<iframe src=\"https://example.org\"></iframe>",
        "<svg onload=alert(1)>",
        "text <span style=\"x\" onclick=\"y\">inline</span>",
        "<details open ontoggle=alert(1)>",
        "<javascript:alert(1)>",
    };
    QList<QByteArray> rendered;
    for (const char* input : hostile) {
        rendered.append(NoteMarkdown::toHtml(QString::fromUtf8(input)).toUtf8());
    }
    const QList<QByteArray> reports = checkHtml("hostile", rendered);
    ASSERT_EQ(reports.size(), std::size(hostile));
    for (size_t i = 0; i < std::size(hostile); ++i) {
        // An empty report means the checker had nothing to say about this input; otherwise the
        // message shows both the input and its HTML.
        EXPECT_EQ(reports[i], QByteArray()) << hostile[i] << "\n" << rendered[i].toStdString();
    }
}

TEST(NoteMarkdown, DeepNestingRendersInBoundedTime) {
    // 20000 nested quotes, 5000 nested brackets and 20000 asterisks on each side of a letter; one
    // timer covers all three renderings.
    const QString quotes = QString(20000, QLatin1Char('>')) + QStringLiteral(" deep\n");
    const QString lists = QString(5000, QLatin1Char('[')) + QString(5000, QLatin1Char(']'));
    const QString emphasis = QString(20000, QLatin1Char('*')) + QStringLiteral("x") + QString(20000, QLatin1Char('*'));
    QElapsedTimer timer;
    timer.start();
    for (const QString& input : {quotes, lists, emphasis}) {
        EXPECT_FALSE(NoteMarkdown::toHtml(input).isEmpty());
    }
    // A generous guard against a runaway parse, not a speed target.
    EXPECT_LT(timer.elapsed(), 20000);
}

TEST(NoteMarkdown, VaultImagesAreInlinedAndOthersShowTheirText) {
    const NoteMarkdown::ImageLookup lookup = [](const QString& url) -> std::optional<NoteMarkdown::Image> {
        // The key has a real space although the note writes %20, so this also checks that toHtml
        // decodes the path before the lookup.
        if (url == QLatin1String("pics/a b.png")) {
            return NoteMarkdown::Image{QByteArray("\x89PNG"), QStringLiteral("image/png")};
        }
        if (url == QLatin1String("huge.png")) {
            // One byte over the limit, the smallest size that must be refused.
            return NoteMarkdown::Image{QByteArray(NoteMarkdown::kMaxInlineImage + 1, 'x'), QStringLiteral("image/png")};
        }
        return std::nullopt;
    };
    const QString html = NoteMarkdown::toHtml(
        QStringLiteral("![one](pics/a%20b.png) ![two](https://example.org/x.png) ![three](huge.png) ![four](none.png)"),
        lookup);
    // The four bytes 89 50 4E 47 are "iVBORw==" in base64. The second image has a scheme and is
    // not looked up, the third is too large, and the fourth is not found; these three end with an
    // empty src.
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"data:image/png;base64,iVBORw==\" alt=\"one\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"\" alt=\"two\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"\" alt=\"three\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"\" alt=\"four\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("data-sourcepos=")));
}

}  // namespace
}  // namespace brimvale
