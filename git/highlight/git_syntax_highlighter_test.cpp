/*
 * Checks the highlighter from file name to painted editor: which names give which language,
 * whether the expressions compile, what the rules match, and what applying colours does to a
 * document. Matching is checked through spans(), which turns ranges back into the text they cover,
 * and painting through foregroundAt(), which reads a block's layout formats. The last test needs a
 * widget that can be shown; the others do without one.
 */
#include "git/highlight/git_syntax_highlighter.h"

#include "testing/support/pixel_contrast.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <thread>

namespace brimvale {
namespace {

using Language = GitSyntaxHighlighter::Language;
using Token = GitSyntaxHighlighter::Token;

TEST(GitSyntaxHighlighterLanguage, FileNamesPickTheirLanguage) {
    struct Case {
        const char* name;
        std::optional<Language> expected;
    };
    // The names cover mixed case, names without an extension, a second dot and a dot at the end.
    // .env is known by its whole name, while .env.local goes by its last part and has no language.
    const Case cases[] = {
        {"README.MD", Language::markdown},    {"notes.markdown", Language::markdown}, {".gitignore", Language::ignore},
        {".GitIgnore", Language::ignore},     {".dockerignore", Language::ignore},    {".env", Language::config},
        {".env.local", std::nullopt},         {"Podfile", Language::ruby},            {"Gemfile", Language::ruby},
        {"Makefile", std::nullopt},           {"Dockerfile", std::nullopt},           {"main.mm", Language::cStyle},
        {"a.tsx", Language::javascript},      {"settings.jsonc", Language::json},     {"ci.YML", Language::yaml},
        {"setup.cfg", Language::config},      {"Info.plist", Language::markup},       {"site.scss", Language::css},
        {"App.swift", Language::swift},       {"tool.pyw", Language::python},         {"run.zsh", Language::shell},
        {"task.rb", Language::ruby},          {"lib.rs", Language::cStyle},           {".profile", std::nullopt},
        {"archive.tar.gz", std::nullopt},     {"trailing.", std::nullopt},            {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GitSyntaxHighlighter::language(QString::fromUtf8(c.name)), c.expected) << c.name;
    }
}

// A grammar that does not compile is just logged and left out of the table, so the lookup for each
// language is what turns such a mistake into a failure.
TEST(GitSyntaxHighlighterGrammar, EveryLanguageCompilesWithOneGroupPerRule) {
    const auto& grammars = GitSyntaxHighlighter::grammars();
    for (const Language language : GitSyntaxHighlighter::kAllLanguages) {
        const auto grammar = grammars.find(language);
        ASSERT_NE(grammar, grammars.end()) << GitSyntaxHighlighter::name(language).toStdString();
        // A capturing group inside a pattern would make groupCount() larger than the token list
        // and shift the tokens of the rules after it.
        EXPECT_EQ(grammar->second.regex.groupCount(), static_cast<int>(grammar->second.tokens.size()))
            << GitSyntaxHighlighter::name(language).toStdString();
    }
    EXPECT_EQ(&grammars, &GitSyntaxHighlighter::grammars());
}

TEST(GitSyntaxHighlighterGrammar, ConcurrentFirstUsesShareOneTable) {
    // Run in a fresh process per suite, so these threads race for the first build.
    const std::map<Language, GitSyntaxHighlighter::Grammar>* seen[4] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // `i` is copied because the loop changes it while the threads start. Each thread writes
        // its own element of `seen`, so no lock is needed.
        threads.emplace_back([&seen, i] { seen[i] = &GitSyntaxHighlighter::grammars(); });
    }
    for (std::thread& thread : threads) {
        // Joining comes before the comparison, since it makes the threads' writes visible here.
        thread.join();
    }
    for (const auto* table : seen) {
        EXPECT_EQ(table, seen[0]);
    }
}

// A highlight with its text in place of its offsets, which keeps the expected values below
// readable.
struct Span {
    QString text;
    Token token;
    friend bool operator==(const Span&, const Span&) = default;
};

// Keeps the order of the highlights, so comparing two lists also checks the order and that nothing
// extra was matched.
std::vector<Span> spans(const QString& text, Language language) {
    std::vector<Span> out;
    for (const auto& highlight : GitSyntaxHighlighter::highlights(text, language)) {
        out.push_back({text.mid(highlight.location, highlight.length), highlight.token});
    }
    return out;
}

// GoogleTest finds this by its name and argument types and calls it for failed comparisons; the
// token is printed as its number in the enum.
void PrintTo(const Span& span, std::ostream* out) {
    *out << "{" << span.text.toStdString() << ", " << static_cast<int>(span.token) << "}";
}

TEST(GitSyntaxHighlighterRules, TokensByLanguage) {
    struct Case {
        const char* what;
        Language language;
        QString text;
        std::vector<Span> expected;
    };
    const auto s = [](const char* text, Token token) { return Span{QString::fromUtf8(text), token}; };
    // Several cases set rules against each other: a JSON key and a string both start at a quote,
    // and a comment marker lies inside a string. Text without a colour is left out of the expected
    // list, such as x1, a#b or the line with seven #, so a false match fails the case too.
    const std::vector<Case> cases = {
        {"json key against string", Language::json, QStringLiteral(R"({"on": "true", "n": -1.5e3, "x": null})"),
         {s(R"("on")", Token::key), s(R"("true")", Token::string), s(R"("n")", Token::key), s("-1.5e3", Token::number),
          s(R"("x")", Token::key), s("null", Token::keyword)}},
        {"swift comment marker inside a string", Language::swift, QStringLiteral(R"(let a = "// no" // yes "q")"),
         {s("let", Token::keyword), s(R"("// no")", Token::string), s(R"(// yes "q")", Token::comment)}},
        {"swift unterminated block comment", Language::swift, QStringLiteral("x /* open\nstill"),
         {s("/* open\nstill", Token::comment)}},
        {"python unterminated triple quote", Language::python, QStringLiteral("def f():\n    '''doc\nmore"),
         {s("def", Token::keyword), s("'''doc\nmore", Token::string)}},
        {"shell hash after a word and variables", Language::shell, QStringLiteral("echo a#b $HOME ${X} # note"),
         {s("$HOME", Token::key), s("${X}", Token::key), s("# note", Token::comment)}},
        {"markdown fence, heading and link", Language::markdown,
         QStringLiteral("# Title\n~~~~\ncode `x`\n~~~~\n####### no\n[a](b) **bold**"),
         {s("# Title", Token::markup), s("~~~~\ncode `x`\n~~~~", Token::string), s("[a](b)", Token::key),
          s("**bold**", Token::markup)}},
        {"markdown fence to the end", Language::markdown, QStringLiteral("```sh\nls\n"), {s("```sh\nls\n", Token::string)}},
        {"yaml keys", Language::yaml, QStringLiteral("- name: 'x' # c\n\"k\": TRUE"),
         {s("- name", Token::key), s("'x'", Token::string), s("# c", Token::comment), s("\"k\"", Token::key),
          s("TRUE", Token::keyword)}},
        {"config section and keys", Language::config, QStringLiteral("[core]\n; old\nbare = false\nexport A=0x1F"),
         {s("[core]", Token::markup), s("; old", Token::comment), s("bare", Token::key), s("false", Token::keyword),
          s("export A", Token::key), s("0x1F", Token::number)}},
        {"ignore lines", Language::ignore, QStringLiteral("# c\n!keep\n*.o\nfile?[ab]"),
         {s("# c", Token::comment), s("!keep", Token::keyword), s("*", Token::string), s("?", Token::string),
          s("[ab]", Token::string)}},
        {"markup", Language::markup, QStringLiteral("<a href=\"x\"/><!-- c -->"),
         {s("<a", Token::markup), s("href", Token::key), s("\"x\"", Token::string), s("/>", Token::markup),
          s("<!-- c -->", Token::comment)}},
        {"css", Language::css, QStringLiteral("a{color:red !important;width:10px}@media"),
         {s("color", Token::key), s("!important", Token::keyword), s("width", Token::key), s("10px", Token::number),
          s("@media", Token::keyword)}},
        {"javascript template and number in a name", Language::javascript, QStringLiteral("const x1 = `a${b}` + 0b101;"),
         {s("const", Token::keyword), s("`a${b}`", Token::string), s("0b101", Token::number)}},
        {"ruby", Language::ruby, QStringLiteral("def a # c\nend"),
         {s("def", Token::keyword), s("# c", Token::comment), s("end", Token::keyword)}},
        {"c with a char and a keyword inside a word", Language::cStyle, QStringLiteral("int interval = 'a';"),
         {s("int", Token::keyword), s("'a'", Token::string)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spans(c.text, c.language), c.expected) << c.what;
    }
}

TEST(GitSyntaxHighlighterRules, RangesCountUtf16Units) {
    // The emoji takes two UTF-16 units, so the string after it starts at 8.
    const QString text = QStringLiteral("// \U0001F600\n\"x\"");
    const auto found = GitSyntaxHighlighter::highlights(text, Language::cStyle);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (GitSyntaxHighlighter::Highlight{0, 5, Token::comment}));
    // The comment takes three units for slashes and space and two for the emoji, 0 to 5. The line
    // break is unit 5, so the string starts at 6 and its length of 3 is two quotes and the x.
    EXPECT_EQ(found[1], (GitSyntaxHighlighter::Highlight{6, 3, Token::string}));
}

TEST(GitSyntaxHighlighterRules, EmptyTextHasNoHighlights) {
    EXPECT_TRUE(GitSyntaxHighlighter::highlights(QString(), Language::swift).empty());
}

TEST(GitSyntaxHighlighterRules, ACancelledPassStopsAtTheNextMatch) {
    CancellationSource source;
    QString text;
    for (int i = 0; i < 2000; ++i) {
        text += QStringLiteral("let a = 1\n");
    }
    // Cancelled before the pass starts, so the first match already ends it and nothing is stored.
    source.cancel();
    EXPECT_TRUE(GitSyntaxHighlighter::highlights(text, Language::swift, source.token()).empty());
    // Each of the 2000 lines gives two matches, let and 1, which makes 4000. It also shows that
    // the empty list above came from the cancellation.
    EXPECT_EQ(GitSyntaxHighlighter::highlights(text, Language::swift).size(), 4000u);
}

QColor foregroundAt(QPlainTextEdit& edit, int position) {
    const QTextBlock block = edit.document()->findBlock(position);
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // Ranges count from the start of their block, so the document position is shifted first.
        // The end is not part of the range.
        if (position - block.position() >= range.start && position - block.position() < range.start + range.length) {
            return range.format.foreground().color();
        }
    }
    // An invalid colour means that no format covers the position.
    return {};
}

TEST(GitSyntaxHighlighterApply, ColoursLeaveTextAndUndoAloneAndAnEmptyListClearsThem) {
    QPlainTextEdit edit;
    edit.setFont(QFont(QStringLiteral("monospace"), 13));
    edit.resize(520, 180);
    edit.setPlainText(QStringLiteral("import Foundation\n/* a block\n   comment */\nlet name = \"Brimvale\" // greeting\n"
                                     "let count = 42\nfunc run() throws { return }"));
    // setPlainText() clears the undo history, so one real edit is made to have a step that apply()
    // could disturb.
    edit.moveCursor(QTextCursor::End);
    edit.insertPlainText(QStringLiteral("\n"));
    ASSERT_TRUE(edit.document()->isUndoAvailable());
    // Starts from an unmodified document; otherwise the insertion would already have set the flag
    // checked below.
    edit.document()->setModified(false);
    const QString before = edit.toPlainText();

    GitSyntaxHighlighter::apply(GitSyntaxHighlighter::highlights(before, Language::swift), &edit);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    const QImage shot = edit.grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("git-syntax-highlighter-swift"));

    EXPECT_EQ(edit.toPlainText(), before);
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_TRUE(edit.document()->isUndoAvailable());
    const int keyword = static_cast<int>(before.indexOf(QStringLiteral("func")));
    const int string = static_cast<int>(before.indexOf(QStringLiteral("Brimvale")));
    // Lies on the second line of the block comment, where apply() has to cut the range to the
    // block.
    const int comment = static_cast<int>(before.indexOf(QStringLiteral("comment */")));
    EXPECT_EQ(foregroundAt(edit, keyword), GitSyntaxHighlighter::color(Token::keyword));
    EXPECT_EQ(foregroundAt(edit, string), GitSyntaxHighlighter::color(Token::string));
    // A block comment over two lines colours both.
    EXPECT_EQ(foregroundAt(edit, comment), GitSyntaxHighlighter::color(Token::comment));
    // Each colour reads on the editor's white at the body-text ratio.
    for (const Token token : {Token::comment, Token::string, Token::keyword, Token::number, Token::key, Token::markup}) {
        EXPECT_GE(testing::contrastRatio(GitSyntaxHighlighter::color(token), QColor(Qt::white)), 4.5);
    }

    GitSyntaxHighlighter::apply({}, &edit);
    EXPECT_FALSE(foregroundAt(edit, keyword).isValid());
    EXPECT_FALSE(foregroundAt(edit, comment).isValid());
    // Undoes the one line break inserted above. If apply() had added undo steps of its own, this
    // would take back one of those and the text would keep its break.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), before.chopped(1));
}

}  // namespace
}  // namespace brimvale
