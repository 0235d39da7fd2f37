/*
 * Checks the suggester's tokenizing, insertion edits, history scores and merged ranking against
 * small JSON specs written to a temporary folder. The fixture's helpers build a new suggester for
 * each call, while the library and its folder last for one test, since GoogleTest constructs the
 * fixture anew for each. Expected lists are compared in order, so they pin the ranking as well as
 * the contents. Ages in the history are counted back from one fixed time.
 */
#include "terminal/workspace/terminal_command_suggester.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using SuggestionKind = TerminalSuggestion::Kind;

// A fixed clock keeps the recency part of the scores, and so the expected order, the same on any
// day the tests run.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2025-03-01T12:00:00Z"), Qt::ISODate);

// A small spec folder: "git" with nested subcommands and options, "gist" and "ls" without files.
class TerminalSuggesterWithSpecs : public ::testing::Test {
protected:
    // The library member already exists when this body runs, so it receives the folder before the
    // files are there. This relies on the library reading its files lazily.
    TerminalSuggesterWithSpecs() {
        write("index.json", R"({"git":{"u":80,"d":"Version control"},"gist":{"u":4,"d":"Gists"},
                                "grep":{"u":60,"d":"Search"}})");
        // The "u" values set the expected order: commit 5, status 4, checkout 2, stash 1. The
        // options with "p" are also expected after subcommands, as in "git commit -C". The "drop"
        // entry, with "r" 0, is absent from the expected stash list.
        write("git.json", R"({"n":"git","o":[{"n":"-C","v":1,"p":1},{"n":"--no-pager","p":1}],"s":[
            {"n":"checkout","d":"Switch branches","u":2,"o":[{"n":"-b","d":"New branch","v":1,"g":["main","feature"]}]},
            {"n":"commit","d":"Record changes","u":5,"g":["HEAD"],
             "o":[{"n":["-m","--message"],"d":"Message","v":1},{"n":["-a","--all"],"d":"All"},{"n":"--amend","u":3}]},
            {"n":"stash","d":"Stash changes","u":1,"s":[{"n":"pop","u":2},{"n":"list","u":1},{"n":"drop","r":0}]},
            {"n":"status","u":4}]})");
        write("grep.json", R"({"n":"grep","g":["pattern"],"o":[{"n":["-r","--recursive"]},{"n":["-i","--ignore-case"],"d":"Ignore case"}]})");
    }

    // Must return void, because ASSERT_TRUE leaves the function with a plain return. The file is
    // flushed and closed when it goes out of scope, before the library can read it.
    void write(const char* name, const QByteArray& bytes) {
        QFile file(QDir(dir_.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // With the default nullopt, command names are not filtered by what is installed; passing a set
    // restricts them to its members.
    std::vector<TerminalSuggestion> suggest(const QString& line, std::vector<TerminalHistoryEntry> history = {},
                                            std::optional<std::set<QString>> executables = std::nullopt,
                                            int limit = 8) {
        TerminalCommandSuggester suggester(library_, std::move(history), std::move(executables), limit, kNow);
        return suggester.suggest(line);
    }

    QStringList texts(const QString& line, std::vector<TerminalHistoryEntry> history = {}) {
        QStringList result;
        for (const auto& s : suggest(line, std::move(history))) {
            result << s.text;
        }
        return result;
    }

    // Must stay declared before the library, whose initializer takes this path. Destruction runs
    // in reverse, so the library goes before the folder is deleted.
    QTemporaryDir dir_;
    TerminalCommandSpecLibrary library_{dir_.path()};
};

TerminalHistoryEntry used(const char* command, std::int64_t count, int daysAgo) {
    return {QString::fromUtf8(command), count, kNow.addDays(-daysAgo)};
}

TEST(TerminalCommandSuggester, TokenizesQuotesEscapesAndOperators) {
    using T = TerminalCommandSuggester::Token;
    // Ranges are half-open and cover quotes and backslashes that the value drops: the three
    // characters of "b c" span 2 to 7. Two ampersands form one operator, but two semicolons stay
    // separate tokens.
    EXPECT_EQ(TerminalCommandSuggester::tokenize(QStringLiteral(R"x(a "b c"|d\ e&&(x;;))x")),
              (std::vector<T>{{"a", 0, 1, false, false},
                              {"b c", 2, 7, false, true},
                              {"|", 7, 8, true, false},
                              {"d e", 8, 12, false, false},
                              {"&&", 12, 14, true, false},
                              {"(", 14, 15, true, false},
                              {"x", 15, 16, false, false},
                              {";", 16, 17, true, false},
                              {";", 17, 18, true, false},
                              {")", 18, 19, true, false}}));
    // A backslash is literal inside single quotes, so the next quote closes the string and the s
    // joins the same word.
    EXPECT_EQ(TerminalCommandSuggester::tokenize(QStringLiteral(R"x(say 'it\'s)x")),
              (std::vector<T>{{"say", 0, 3, false, false}, {"it\\s", 4, 10, false, true}}));
    // Inside double quotes the backslash does escape the quote. A backslash at the very end has
    // nothing to escape and stays in the value.
    EXPECT_EQ(TerminalCommandSuggester::tokenize(QStringLiteral("\"a\\\"b\" end\\")),
              (std::vector<T>{{"a\"b", 0, 6, false, true}, {"end\\", 7, 11, false, false}}));
}

TEST(TerminalCommandSuggester, InsertionEditCountsScalars) {
    struct Case {
        QString line;
        QString text;
        bool addsSpace;
        int deletes;
        QString insert;
    };
    // What both strings share at the start is kept. For "git cx" that is "git c", so one character
    // is deleted and "ommit" typed. The match is case-sensitive, so the T in "git sT" is replaced,
    // and the emoji, two UTF-16 units but one scalar, stays in place.
    const Case cases[] = {
        {"git co", "git commit", true, 0, "mmit "},
        {"git cx", "git commit", false, 1, "ommit"},
        {"echo 😀a", "echo 😀b", false, 1, "b"},
        {"ls", "ls", true, 0, " "},
        {"git sT", "git status", true, 1, "tatus "},
    };
    for (const Case& c : cases) {
        const auto [deletes, insert] = TerminalCommandSuggester::insertionEdit(c.line, c.text, c.addsSpace);
        EXPECT_EQ(deletes, c.deletes) << c.line.toStdString();
        EXPECT_EQ(insert, c.insert) << c.line.toStdString();
    }
}

TEST_F(TerminalSuggesterWithSpecs, HistoryRanksByUseAndRecencyAndOnlyExtendsTheLine) {
    // The last three entries must drop out despite their counts: "make" and "mak" do not extend
    // the line, and the tab differs from the typed space. The others score about 7.46 (three uses
    // today) and 3.33 (one use 60 days ago).
    const std::vector<TerminalHistoryEntry> history = {
        used("make old", 1, 60), used("make often", 3, 0), used("make", 9, 0), used("make\ttab", 5, 0),
        used("mak", 1, 0),
    };
    const auto list = suggest(QStringLiteral("make "), history);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (TerminalSuggestion{"make often", std::nullopt, SuggestionKind::history, false}));
    EXPECT_EQ(list[1].text, QStringLiteral("make old"));

    TerminalCommandSuggester suggester(library_, {}, std::nullopt, 8, kNow);
    EXPECT_DOUBLE_EQ(suggester.historyScore(used("x", 1, 0)), 6);
    EXPECT_DOUBLE_EQ(suggester.historyScore(used("x", 1, 60)), 2 + 4.0 / 3);
    // Two days ahead is clamped to zero days, giving 2 × √4 + 4 = 8.
    EXPECT_DOUBLE_EQ(suggester.historyScore({QStringLiteral("x"), 4, kNow.addDays(2)}), 8) << "future counts as now";
}

TEST_F(TerminalSuggesterWithSpecs, BlankLinesAndLineFeedsGiveNothing) {
    // An empty line is a prefix of any command, so this entry would show up if blank lines were
    // not refused.
    const std::vector<TerminalHistoryEntry> history = {used("git status", 1, 0)};
    for (const char* line : {"", "  \t ", "git\nst"}) {
        EXPECT_TRUE(suggest(QString::fromUtf8(line), history).empty()) << line;
    }
}

TEST_F(TerminalSuggesterWithSpecs, CommandNamesExtendThePartialWordAfterWrappersAndAssignments) {
    const auto list = suggest(QStringLiteral("gi"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (TerminalSuggestion{"git", QStringLiteral("Version control"), SuggestionKind::command, true}));
    EXPECT_EQ(list[1].text, QStringLiteral("gist"));
    // The wrapper, its flag and the assignment are passed over to find the command word, and they
    // stay unchanged in the result.
    EXPECT_EQ(texts("sudo -E FOO=1 gi"), (QStringList{"sudo -E FOO=1 git", "sudo -E FOO=1 gist"}));
    ASSERT_EQ(suggest(QStringLiteral("gi"), {}, std::set<QString>{"git", "ls"}).size(), 1u)
        << "only names found on the PATH once it is known";
    // At a command position with no letters typed yet, the index is not listed.
    for (const char* line : {"ls |", "ls && ", "sudo ", "env FOO=1 "}) {
        EXPECT_TRUE(texts(line).isEmpty()) << line;
    }
}

TEST_F(TerminalSuggesterWithSpecs, ACommandWithASpecListsItsSubcommandsFirst) {
    // A fully typed command name with a spec gives the same list as with the space after it, and
    // "gist" is no longer offered.
    EXPECT_EQ(texts("git"), (QStringList{"git commit", "git status", "git checkout", "git stash"}));
    EXPECT_EQ(texts("git "), (QStringList{"git commit", "git status", "git checkout", "git stash"}));
    EXPECT_EQ(texts("git st"), (QStringList{"git status", "git stash"}));
}

TEST_F(TerminalSuggesterWithSpecs, HistoryLiftsASubcommandAndOpensItsOwn) {
    const std::vector<TerminalHistoryEntry> history = {used("git stash pop", 3, 0)};
    const auto list = suggest(QStringLiteral("git"), history);
    QStringList shown;
    for (const auto& s : list) {
        shown << s.text;
    }
    // One entry has three effects: it leads the list as typed, it lifts stash above commit
    // although its "u" is lowest, and it brings in stash's own subcommands. "git stash pop" is not
    // repeated from the spec.
    EXPECT_EQ(shown, (QStringList{"git stash pop", "git stash", "git stash list", "git commit", "git status",
                                  "git checkout"}));
    EXPECT_EQ(list[0].kind, SuggestionKind::history);
    EXPECT_EQ(list[2], (TerminalSuggestion{"git stash list", std::nullopt, SuggestionKind::subcommand, true}));
}

TEST_F(TerminalSuggesterWithSpecs, OptionValuesThenTheUsualRulesAgain) {
    EXPECT_EQ(texts("git checkout -b "), (QStringList{"git checkout -b main", "git checkout -b feature"}));
    EXPECT_EQ(texts("git checkout -b f"), (QStringList{"git checkout -b feature"}));
    // Once the value is complete, -b counts as used, and checkout has no subcommands or argument
    // words, so the parent's persistent options are what remains.
    EXPECT_EQ(texts("git checkout -b main "), (QStringList{"git checkout -b main -C", "git checkout -b main --no-pager"}));
    EXPECT_EQ(texts("git -C /tmp st"), (QStringList{"git -C /tmp status", "git -C /tmp stash"}))
        << "the persistent option's value is not taken for a subcommand";
}

TEST_F(TerminalSuggesterWithSpecs, OptionsByTheirLongOrShortNamesAndNeverTwice) {
    const auto list = suggest(QStringLiteral("git commit -"));
    ASSERT_EQ(list.size(), 5u);
    // The "u" value puts --amend first; the rest keep the order of the spec, with the parent's
    // persistent options last. An option with two names is inserted in its long form, and the
    // short one moves into the detail.
    EXPECT_EQ(list[0], (TerminalSuggestion{"git commit --amend", std::nullopt, SuggestionKind::option, true}));
    EXPECT_EQ(list[1], (TerminalSuggestion{"git commit --message", QStringLiteral("-m · Message"), SuggestionKind::option, true}));
    EXPECT_EQ(list[2].text, QStringLiteral("git commit --all"));
    EXPECT_EQ(list[3].text, QStringLiteral("git commit -C"));
    EXPECT_EQ(list[4].text, QStringLiteral("git commit --no-pager"));

    EXPECT_EQ(texts("grep -i"), QStringList{}) << "an option's exact name does not extend itself";
    EXPECT_EQ(texts("grep -"), (QStringList{"grep --recursive", "grep --ignore-case"}));
    // A value attached with an equals sign still marks the option as used, so --message is missing
    // from the result.
    const auto shortForms = suggest(QStringLiteral("git commit --message=hi -"));
    QStringList shown;
    for (const auto& s : shortForms) {
        shown << s.text;
    }
    EXPECT_EQ(shown, (QStringList{"git commit --message=hi --amend", "git commit --message=hi --all",
                                  "git commit --message=hi -C", "git commit --message=hi --no-pager"}));
}

TEST_F(TerminalSuggesterWithSpecs, AfterADoubleDashArgumentsThenOptionsButNoSubcommands) {
    // Argument words take the place of options here: grep has one, so its options are not listed,
    // while git has none and lists its options.
    EXPECT_EQ(texts("grep -- "), (QStringList{"grep -- pattern"}));
    EXPECT_EQ(texts("git -- "), (QStringList{"git -- -C", "git -- --no-pager"}));
    EXPECT_TRUE(texts("git -- st").isEmpty());
    EXPECT_EQ(texts("git commit H"), (QStringList{"git commit HEAD"}));
}

TEST_F(TerminalSuggesterWithSpecs, QuotedWordsGiveNoSpecSuggestionsButHistoryStillCounts) {
    EXPECT_TRUE(texts("git commit -m \"fi").isEmpty());
    // History is matched against the raw line, open quote included, so it can still complete a
    // word that the specs leave alone.
    EXPECT_EQ(texts("git commit -m \"fi", {used("git commit -m \"fix\"", 1, 0)}), (QStringList{"git commit -m \"fix\""}));
}

TEST_F(TerminalSuggesterWithSpecs, NeverMoreThanTheLimitNorTheSameTextTwice) {
    // Both texts also come from the spec; the history version is the one kept, as the kind check
    // below shows.
    const std::vector<TerminalHistoryEntry> history = {used("git status", 2, 0), used("git stash", 1, 0)};
    const auto list = suggest(QStringLiteral("git st"), history, std::nullopt, 8);
    QStringList shown;
    for (const auto& s : list) {
        shown << s.text;
    }
    EXPECT_EQ(shown, (QStringList{"git status", "git stash"}));
    EXPECT_EQ(list[0].kind, SuggestionKind::history);
    // Four subcommands match here, so the limit of 2 really cuts the list.
    EXPECT_EQ(suggest(QStringLiteral("git"), {}, std::nullopt, 2).size(), 2u);
}

}  // namespace
}  // namespace brimvale
