/*
 * Turns source text into coloured ranges and paints them on an editor. A file name picks a
 * language, whose rules are joined into one expression. highlights() walks the matches and turns
 * the number of the matching group back into a token; apply() cuts the ranges to text blocks and
 * sets them as layout formats. Rule order matters: the leftmost match wins and, where two rules
 * match at the same place, the earlier one does.
 */
#include "git/highlight/git_syntax_highlighter.h"

#include "foundation/theme/adaptive_color.h"

#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <initializer_list>

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcHighlighter, "brimvale.git.highlight")

using Language = GitSyntaxHighlighter::Language;
using Token = GitSyntaxHighlighter::Token;

// The patterns shared by several languages.
const QString kDoubleQuoted = QStringLiteral(R"re("(?:\\[^\r\n]|[^"\\\r\n])*+"?)re");
// The closing quote is optional, so an unfinished string is coloured to the end of its line and no
// further. A backslash takes the next character with it, so an escaped quote does not end the
// string.
const QString kSingleQuoted = QStringLiteral(R"re('(?:\\[^\r\n]|[^'\\\r\n])*+'?)re");
const QString kSlashComment = QStringLiteral(R"re(//[^\r\n]*|/\*[\s\S]*?(?:\*/|\z))re");
const QString kHashComment = QStringLiteral(R"re(#[^\r\n]*)re");
// The lookbehind keeps digits inside a name from starting a number, so x1 gives no match. In a-1
// the minus follows a word character, so the match is just 1. The closing \b refuses digits that
// run into letters, as in 10px.
const QString kNumber = QStringLiteral(
    R"re((?<![\w.])-?(?:0[xX][0-9a-fA-F_]+|0[bB][01_]+|\d[\d_]*(?:\.\d[\d_]*)?(?:[eE][+-]?\d[\d_]*)?)\b)re");
// Has to stand before kDoubleQuoted among alternatives, or the first two quotes would match as an
// empty string.
const QString kTripleDouble = QStringLiteral(R"re("""[\s\S]*?(?:"""|\z))re");

bool oneOf(QStringView value, std::initializer_list<const char*> candidates) {
    return std::any_of(candidates.begin(), candidates.end(),
                       [value](const char* candidate) { return value == QLatin1String(candidate); });
}

}  // namespace

// Whole names are compared before extensions, because .gitignore has its last dot at 0 and would
// otherwise come out as unknown. After that the last dot decides: archive.tar.gz is looked up as
// gz, which no list holds.
std::optional<Language> GitSyntaxHighlighter::language(QStringView fileName) {
    const QString name = fileName.toString().toLower();
    if (oneOf(name, {".gitignore", ".dockerignore", ".npmignore", ".ignore"})) {
        return Language::ignore;
    }
    if (oneOf(name, {".gitconfig", ".editorconfig", ".env"})) {
        return Language::config;
    }
    if (oneOf(name, {"gemfile", "rakefile", "podfile", "fastfile"})) {
        return Language::ruby;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name whose only dot leads it (".profile") has no extension.
    if (dot <= 0) {
        return std::nullopt;
    }
    const QStringView extension = QStringView(name).mid(dot + 1);
    if (oneOf(extension, {"md", "markdown"})) {
        return Language::markdown;
    }
    if (oneOf(extension, {"json", "jsonc"})) {
        return Language::json;
    }
    if (oneOf(extension, {"yml", "yaml"})) {
        return Language::yaml;
    }
    if (oneOf(extension, {"toml", "ini", "cfg", "conf", "properties"})) {
        return Language::config;
    }
    if (oneOf(extension, {"xml", "html", "htm", "svg", "plist", "entitlements"})) {
        return Language::markup;
    }
    if (oneOf(extension, {"css", "scss", "less"})) {
        return Language::css;
    }
    if (extension == QLatin1String("swift")) {
        return Language::swift;
    }
    if (oneOf(extension, {"js", "jsx", "mjs", "cjs", "ts", "tsx", "mts", "cts"})) {
        return Language::javascript;
    }
    if (oneOf(extension, {"py", "pyw"})) {
        return Language::python;
    }
    if (oneOf(extension, {"sh", "bash", "zsh"})) {
        return Language::shell;
    }
    if (extension == QLatin1String("rb")) {
        return Language::ruby;
    }
    if (oneOf(extension, {"c", "h", "cc", "cpp", "hpp", "m", "mm", "cs", "java", "kt", "go", "rs"})) {
        return Language::cStyle;
    }
    return std::nullopt;
}

// Builds the four rules the programming languages share. A comment or string is matched up to its
// end, so markers and keywords inside it get no colour of their own: in "// no" the quote stands
// further left than the slashes.
std::vector<GitSyntaxHighlighter::Rule> GitSyntaxHighlighter::codeRules(const QString& comment,
                                                                         const std::vector<QString>& strings,
                                                                         const QString& keywords) {
    QStringList joined(strings.begin(), strings.end());
    // No pattern may hold a capturing group, since that would shift the tokens of the rules after
    // it. The \b after the keywords rejects prefixes: in async, as matches first, fails at the \b,
    // and async is tried next.
    return {{Token::comment, comment},
            {Token::string, joined.join(QLatin1Char('|'))},
            {Token::keyword, QStringLiteral(R"re(\b(?:)re") + keywords + QStringLiteral(R"re()\b)re")},
            {Token::number, kNumber}};
}

// An inline (?m) lets ^ and $ match at line breaks. It lasts to the end of the enclosing group, so
// it does not reach the next rule once grammars() has wrapped each pattern.
std::vector<GitSyntaxHighlighter::Rule> GitSyntaxHighlighter::rules(Language language) {
    switch (language) {
    case Language::swift:
        return codeRules(kSlashComment, {kTripleDouble, kDoubleQuoted},
                         QStringLiteral("actor|any|as|associatedtype|async|await|break|case|catch|class|continue|default|"
                                        "defer|deinit|do|else|enum|extension|fallthrough|false|fileprivate|for|func|"
                                        "guard|if|import|in|init|inout|internal|is|let|nil|open|operator|override|"
                                        "private|protocol|public|repeat|return|self|Self|some|static|struct|super|"
                                        "switch|throw|throws|true|try|typealias|var|where|while"));
    case Language::javascript:
        return codeRules(kSlashComment,
                         {QStringLiteral(R"re(\x60(?:\\[\s\S]|[^\x60\\])*+\x60?)re"), kDoubleQuoted, kSingleQuoted},
                         QStringLiteral("abstract|as|async|await|break|case|catch|class|const|continue|debugger|"
                                        "default|delete|do|else|enum|export|extends|false|finally|for|from|function|"
                                        "if|implements|import|in|instanceof|interface|let|new|null|of|private|"
                                        "protected|public|readonly|return|static|super|switch|this|throw|true|try|"
                                        "type|typeof|undefined|var|void|while|with|yield"));
    case Language::cStyle:
        return codeRules(kSlashComment, {kDoubleQuoted, kSingleQuoted},
                         QStringLiteral("as|async|await|bool|break|case|char|class|const|continue|default|defer|"
                                        "double|else|enum|extern|false|float|fn|for|func|if|impl|import|include|int|"
                                        "interface|let|long|match|namespace|new|nil|null|package|private|protected|"
                                        "public|return|short|static|struct|switch|throw|trait|true|try|typedef|using|"
                                        "var|void|while"));
    case Language::python:
        return codeRules(kHashComment,
                         {kTripleDouble, QStringLiteral(R"re('''[\s\S]*?(?:'''|\z))re"), kDoubleQuoted, kSingleQuoted},
                         QStringLiteral("and|as|assert|async|await|break|case|class|continue|def|del|elif|else|except|"
                                        "False|finally|for|from|global|if|import|in|is|lambda|match|None|nonlocal|not|"
                                        "or|pass|raise|return|True|try|while|with|yield"));
    case Language::ruby:
        return codeRules(kHashComment, {kDoubleQuoted, kSingleQuoted},
                         QStringLiteral("alias|and|begin|break|case|class|def|do|else|elsif|end|ensure|false|for|if|in|"
                                        "module|next|nil|not|or|redo|rescue|return|self|super|then|true|unless|until|"
                                        "when|while|yield"));
    case Language::shell: {
        std::vector<Rule> shell = codeRules(QStringLiteral(R"re((?<!\S)#[^\r\n]*)re"), {kDoubleQuoted, kSingleQuoted},
                                            QStringLiteral("case|do|done|elif|else|esac|exit|export|fi|for|function|if|"
                                                           "in|local|return|set|then|until|while"));
        // Stands last, yet $in is still a variable and not a keyword, because the $ begins one
        // character earlier. Inside quotes the string has already taken the variable in.
        shell.push_back({Token::key, QStringLiteral(R"re(\$\{[^{}\r\n]*\}|\$[A-Za-z_][A-Za-z0-9_]*)re")});
        return shell;
    }
    case Language::markdown:
        // A fence runs to a closing line of the same character or to the end of the text, and
        // nothing inside it gets another colour. A heading needs a blank or the line's end after
        // one to six #, so seven give no match.
        return {
            {Token::comment, QStringLiteral(R"re(<!--[\s\S]*?(?:-->|\z))re")},
            {Token::string,
             QStringLiteral(R"re((?m)^ {0,3}(?:\x60{3,}+[^\r\n]*+\r?\n[\s\S]*?(?:^ {0,3}\x60{3,}+[ \t]*+(?=\r?$)|\z)|~{3,}+[^\r\n]*+\r?\n[\s\S]*?(?:^ {0,3}~{3,}+[ \t]*+(?=\r?$)|\z)))re")},
            {Token::string, QStringLiteral(R"re(\x60[^\x60\r\n]+\x60)re")},
            {Token::markup, QStringLiteral(R"re((?m)^ {0,3}#{1,6}(?=[ \t]|$)[^\r\n]*)re")},
            {Token::key, QStringLiteral(R"re(!?\[[^\[\]\r\n]*\]\([^()\r\n]*\))re")},
            {Token::markup,
             QStringLiteral(R"re((?m)^[ \t]*(?:>[ \t]*|[-+*][ \t]+|\d+[.)][ \t]+)|\*\*[^*\r\n]+\*\*|__[^_\r\n]+__)re")},
        };
    case Language::json:
        // Key stands before string because both begin at the same quote; the lookahead for a colon
        // tells them apart. In "a:b" the possessive loop cannot step back to the inner colon, so
        // that value is not taken for a key.
        return {
            {Token::comment, kSlashComment},
            {Token::key, QStringLiteral(R"re("(?:\\[^\r\n]|[^"\\\r\n])*+"?(?=[ \t\r\n]*:))re")},
            {Token::string, kDoubleQuoted},
            {Token::keyword, QStringLiteral(R"re(\b(?:true|false|null)\b)re")},
            {Token::number, kNumber},
        };
    case Language::yaml:
        return {
            {Token::comment, QStringLiteral(R"re((?<!\S)#[^\r\n]*)re")},
            {Token::key, QStringLiteral(R"re((?m)^[ \t]*(?:-[ \t]+)?[A-Za-z0-9_][\w.-]*+(?=:[ \t\r\n]|:$))re")},
            {Token::key,
             QStringLiteral(R"re((?:"(?:\\[^\r\n]|[^"\\\r\n])*+"?|'(?:\\[^\r\n]|[^'\\\r\n])*+'?)(?=[ \t]*:))re")},
            {Token::string, kDoubleQuoted + QLatin1Char('|') + kSingleQuoted},
            {Token::keyword, QStringLiteral(R"re(\b(?:true|false|null|True|False|Null|TRUE|FALSE|NULL)\b)re")},
            {Token::number, kNumber},
        };
    case Language::config:
        // A # also counts after white space within a line, a ; only where nothing but blanks
        // precedes it. Keys are tied to the line's start, so in a = b=c just the a is one.
        return {
            {Token::comment, QStringLiteral(R"re((?<!\S)#[^\r\n]*|(?m)^[ \t]*;[^\r\n]*)re")},
            {Token::markup, QStringLiteral(R"re((?m)^[ \t]*\[{1,2}[^\[\]\r\n]+\]{1,2})re")},
            {Token::key, QStringLiteral(R"re((?m)^[ \t]*(?:export[ \t]+)?[\w.-]++(?=[ \t]*[=:]))re")},
            {Token::string, kDoubleQuoted + QLatin1Char('|') + kSingleQuoted},
            {Token::keyword, QStringLiteral(R"re(\b(?:true|false|null|yes|no|on|off)\b)re")},
            {Token::number, kNumber},
        };
    case Language::ignore:
        return {
            {Token::comment, QStringLiteral(R"re((?m)^#[^\r\n]*)re")},
            {Token::keyword, QStringLiteral(R"re((?m)^![^\r\n]*)re")},
            {Token::string, QStringLiteral(R"re(\*+|\?|\[[^\[\]\r\n]+\])re")},
        };
    case Language::markup:
        return {
            {Token::comment, QStringLiteral(R"re(<!--[\s\S]*?(?:-->|\z))re")},
            {Token::string, kDoubleQuoted + QLatin1Char('|') + kSingleQuoted},
            {Token::markup, QStringLiteral(R"re(</?[A-Za-z][\w:-]*|<\?[\w:-]+|/?>)re")},
            {Token::key, QStringLiteral(R"re((?<![\w:-])[\w:-]++(?=[ \t]*=))re")},
        };
    case Language::css:
        // A property is a name after {, ; or } whose value reaches ;, } or the end of the text
        // without meeting a {. So color in {color:red;} is a key, while a in }a:hover{ is not.
        // Numbers have their own pattern because kNumber refuses a unit, as in 10px.
        return {
            {Token::comment, QStringLiteral(R"re(/\*[\s\S]*?(?:\*/|\z))re")},
            {Token::string, kDoubleQuoted + QLatin1Char('|') + kSingleQuoted},
            {Token::key,
             QStringLiteral(R"re((?<=[{;}])[ \t\r\n]*+(?:--)?[A-Za-z][\w-]*+(?=[ \t]*+:[^{};]*+(?:[;}]|\z)))re")},
            {Token::keyword, QStringLiteral(R"re(![ \t]*important\b|@[\w-]+)re")},
            {Token::number, QStringLiteral(R"re((?<![\w.])-?(?:\d+(?:\.\d+)?|\.\d+)(?:[a-zA-Z]+|%)?)re")},
        };
    }
    return {};
}

const std::map<Language, GitSyntaxHighlighter::Grammar>& GitSyntaxHighlighter::grammars() {
    // A function-local static: built once even when several threads ask first at the same time.
    static const std::map<Language, Grammar> table = [] {
        std::map<Language, Grammar> built;
        for (const Language language : kAllLanguages) {
            QStringList wrapped;
            std::vector<Token> tokens;
            // Patterns and tokens are appended in step, which makes group n belong to tokens[n -
            // 1]. The three rules of `ignore` become groups 1 to 3.
            for (const auto& [token, pattern] : rules(language)) {
                wrapped.append(QLatin1Char('(') + pattern + QLatin1Char(')'));
                tokens.push_back(token);
            }
            QString error;
            std::optional<UnicodeRegex> regex = UnicodeRegex::compile(wrapped.join(QLatin1Char('|')), &error);
            // A language whose expression fails to compile is logged and left out of the table;
            // highlights() then returns nothing for it, and the other languages still work.
            if (!regex) {
                qCWarning(lcHighlighter) << "grammar" << name(language) << "does not compile:" << error;
                continue;
            }
            built.emplace(language, Grammar{std::move(*regex), std::move(tokens)});
        }
        return built;
    }();
    return table;
}

std::vector<GitSyntaxHighlighter::Highlight> GitSyntaxHighlighter::highlights(const QString& text, Language language,
                                                                              const CancellationToken& cancel) {
    std::vector<Highlight> found;
    if (text.isEmpty()) {
        return found;
    }
    const auto& table = grammars();
    const auto grammar = table.find(language);
    if (grammar == table.end()) {
        return found;
    }
    // Returning false ends the walk. The token is asked before a match is stored, so a pass
    // cancelled beforehand returns an empty list.
    grammar->second.regex.forEachMatch(text, [&](const UnicodeRegex::Match& match) {
        if (cancel.isCancelled()) {
            return false;
        }
        // Groups count from 1 and tokens from 0: let in Swift matches group 3, the keyword rule,
        // and reads tokens[2].
        if (match.group > 0 && static_cast<std::size_t>(match.group) <= grammar->second.tokens.size()) {
            found.push_back({match.start, match.length, grammar->second.tokens[match.group - 1]});
        }
        return true;
    });
    return found;
}

// Gives a fixed colour for the appearance at the time of the call. Formats already set keep it, so
// following a change of appearance takes another apply().
QColor GitSyntaxHighlighter::color(Token token) {
    // Deeper shades than the platform's system colours in the light appearance, so each reads on
    // a white page at 4.5:1 or better.
    switch (token) {
    case Token::comment:
        return AdaptiveColor{0x6C6C70, 0x98989D}.resolved();
    case Token::string:
        return AdaptiveColor{0x1F7A35, 0x30D158}.resolved();
    case Token::keyword:
        return AdaptiveColor{0x8E35BE, 0xBF5AF2}.resolved();
    case Token::number:
        return AdaptiveColor{0xA64B00, 0xFF9F0A}.resolved();
    case Token::key:
        return AdaptiveColor{0x0B6E78, 0x40C8E0}.resolved();
    case Token::markup:
        return AdaptiveColor{0x0052CC, 0x0A84FF}.resolved();
    }
    return {};
}

// Walks blocks and highlights side by side, which needs the highlights in text order and without
// overlap, as highlights() returns them. Their offsets have to belong to the text now in the view.
void GitSyntaxHighlighter::apply(const std::vector<Highlight>& highlights, QPlainTextEdit* view) {
    if (!view || !view->document() || !view->document()->documentLayout()) {
        return;
    }
    QTextDocument* document = view->document();
    const int length = document->characterCount() - 1;  // without the closing paragraph separator
    if (length <= 0) {
        return;
    }
    // Formats of the blocks' layouts are not part of the document: the text, its undo history and
    // its modified flag stay as they are.
    auto next = highlights.begin();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qsizetype start = block.position();
        const qsizetype end = start + block.length();
        QList<QTextLayout::FormatRange> ranges;
        while (next != highlights.end() && next->location + next->length <= start) {
            ++next;
        }
        // Leaves `next` in place, because a highlight that reaches into the following block has to
        // be found there again. A comment at 18 with length 24 over blocks 18 to 29 and 29 to 43
        // gives lengths 11 and 13, both from start 0.
        for (auto highlight = next; highlight != highlights.end() && highlight->location < end; ++highlight) {
            const qsizetype from = std::max(highlight->location, start);
            const qsizetype to = std::min(highlight->location + highlight->length, end);
            if (to <= from) {
                continue;
            }
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(from - start);
            range.length = static_cast<int>(to - from);
            range.format.setForeground(color(highlight->token));
            ranges.append(range);
        }
        // An empty `ranges` differs from formats set earlier, which is how an empty list of
        // highlights clears the colours. Blocks with unchanged ranges are left alone.
        if (block.layout()->formats() != ranges) {
            block.layout()->setFormats(ranges);
        }
    }
    // Has the whole text laid out again, so that the new formats are drawn.
    document->markContentsDirty(0, length);
}

QString GitSyntaxHighlighter::name(Language language) {
    // Indexed by the enum's value, so the names must keep the order in which Language declares
    // them.
    static const char* const names[] = {"markdown", "json",   "yaml",  "config", "ignore", "markup", "css",
                                        "swift",    "javascript", "python", "shell", "ruby", "cStyle"};
    return QString::fromLatin1(names[static_cast<int>(language)]);
}

}  // namespace brimvale
