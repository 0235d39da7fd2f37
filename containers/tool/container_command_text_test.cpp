/*
 * Checks command-line splitting, quoting, display and escape stripping, and the one-line failure
 * text taken from a finished command. Splitting and quoting are compared with what /bin/sh itself
 * makes of the same text, through shellWords(), so the shell is the reference; fixed strings cover
 * the cases where it cannot be one or where the exact spelling matters.
 */
#include "containers/tool/container_command_result.h"
#include "containers/tool/container_command_text.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {

using namespace container_cli;
namespace {

// What sh makes of a command line: its words, each ended by a zero byte.
QStringList shellWords(const QString& line) {
    QProcess sh;
    // The line is pasted in unquoted so that sh does the splitting, while "$w" is quoted so that a
    // word is not split a second time. An unquoted $ or * in the line would be expanded by sh as
    // well.
    sh.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), QStringLiteral("for w in ") + line + QStringLiteral("; do printf '%s\\0' \"$w\"; done")});
    EXPECT_TRUE(sh.waitForFinished(5000));
    // The zero byte after the last word leaves one empty piece: "a\0b\0" splits into "a", "b" and
    // "". Dropping just that piece keeps words that are empty themselves, and no output at all
    // gives an empty list.
    QStringList words = QString::fromUtf8(sh.readAllStandardOutput()).split(QChar(0));
    words.removeLast();
    return words;
}

TEST(ContainerCommandText, SplitCommandLineAgreesWithTheShell) {
    // The third line reads 'a\b' "c\d" "e\$f" "g\\h" and gives a\b, c\d, e$f and g\h: inside
    // double quotes a backslash goes away before $ or another backslash but stays before d.
    const QStringList lines{
        QStringLiteral("sh -c 'echo hi; sleep 1'"),
        QStringLiteral("a\\ b c"),
        QStringLiteral("'a\\b' \"c\\d\" \"e\\$f\" \"g\\\\h\""),
        QStringLiteral("one '' three"),
        QStringLiteral("x\"\"y \"\""),
        QStringLiteral("  lots   of\tblanks  "),
        QStringLiteral("mixed'single'\"double\"plain"),
        QStringLiteral("\"it's\" 'say \"hi\"'"),
        QStringLiteral("back\\\\slash"),
    };
    for (const QString& line : lines) {
        EXPECT_EQ(splitCommandLine(line), shellWords(line)) << line.toStdString();
    }
}

TEST(ContainerCommandText, SplitCommandLineAcceptsAnOpenQuoteAndKeepsATrailingBackslash) {
    // sh rejects a quote that is never closed, so the expected words are written out here instead
    // of asked from it.
    EXPECT_EQ(splitCommandLine(QStringLiteral("echo \"open end")), (QStringList{"echo", "open end"}));
    EXPECT_EQ(splitCommandLine(QStringLiteral("end\\")), (QStringList{"end\\"}));
    EXPECT_TRUE(splitCommandLine(QStringLiteral(" \t ")).isEmpty());
}

TEST(ContainerCommandText, ShellQuotedWordsReadBackUnchangedInTheShell) {
    const QStringList words{QStringLiteral("plain-word_1.2:3@x=y"), QStringLiteral("it's"), QStringLiteral("café"),
                            QString(), QStringLiteral("two words"), QStringLiteral("$HOME;rm -rf"),
                            QStringLiteral("'''")};
    for (const QString& word : words) {
        // Comparing with a one-element list also catches a word that falls apart or vanishes; the
        // empty word has to come back as one empty word.
        EXPECT_EQ(shellWords(shellQuoted(word)), QStringList{word}) << word.toStdString();
    }
    EXPECT_EQ(shellQuoted(QStringLiteral("plain-word_1.2:3@x=y")), QStringLiteral("plain-word_1.2:3@x=y"));
    // A single quote cannot stand inside single quotes, so the quoting closes, adds an escaped
    // quote and opens again: 'it' then \' then 's'.
    EXPECT_EQ(shellQuoted(QStringLiteral("it's")), QStringLiteral("'it'\\''s'"));
    EXPECT_EQ(shellQuoted(QStringLiteral("café")), QStringLiteral("'café'"));
    EXPECT_EQ(shellQuoted(QString()), QStringLiteral("''"));
}

TEST(ContainerCommandText, DisplayCommandLineQuotesWhatNeedsIt) {
    // The display form uses double quotes, unlike shellQuoted(), and escapes the quotes inside: sh
    // -c "echo \"hi\"".
    EXPECT_EQ(displayCommandLine({QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo \"hi\"")}),
              QStringLiteral("sh -c \"echo \\\"hi\\\"\""));
    // A backslash alone is enough to bring on the quotes, and it is doubled inside them.
    EXPECT_EQ(displayCommandLine({QString(), QStringLiteral("a\\b")}), QStringLiteral("\"\" \"a\\\\b\""));
}

TEST(ContainerCommandText, StripTerminalEscapesRemovesColoursAndTitlesOnly) {
    // Without the escape character in front, "[31m" is ordinary text and must stay.
    EXPECT_EQ(stripTerminalEscapes(QStringLiteral("[31mnot an escape")), QStringLiteral("[31mnot an escape"));
    // The literal is split before "done" because d is a hex digit and would otherwise be read as
    // part of \x07.
    EXPECT_EQ(stripTerminalEscapes(QStringLiteral("\x1b[1;31mred\x1b[0m \x1b]0;title\x07" "done")),
              QStringLiteral("red done"));
}

// One row of the table below; name is printed when the row fails.
struct FailureCase {
    const char* name;
    const char* standardOutput;
    const char* standardError;
    const char* expected;
};

TEST(ContainerCommandResult, FailureTextPicksTheLastErrorLine) {
    // An error line is found whatever its letter case, loses its "error:" prefix and is trimmed.
    // Standard output counts when standard error holds nothing but blanks, as in the third row.
    const FailureCase cases[] = {
        {"error line wins over hint", "", "warning: slow\nError: no such container\nhint: try list\n",
         "no such container"},
        {"last error line", "", "error: first\nerror: second", "second"},
        {"stdout when stderr empty", "one\ntwo\n\n", "  \n", "two"},
        {"both empty", "", "", ""},
        {"escapes stripped", "", "\x1b[31mERROR:\x1b[0m  broken  ", "broken"},
    };
    for (const auto& c : cases) {
        const ContainerCommandResult result{1, QString::fromUtf8(c.standardOutput), QString::fromUtf8(c.standardError)};
        EXPECT_EQ(result.failureText(), QString::fromUtf8(c.expected)) << c.name;
    }
    const ContainerCommandResult longLine{1, {}, QString(1000, u'x')};
    // The text is cut to 600 characters, so one huge line cannot flood whatever shows it.
    EXPECT_EQ(longLine.failureText().size(), 600);
}

}  // namespace
}  // namespace brimvale
