#pragma once

#include "core/cancellation_token.h"
#include "platform/text/unicode_regex.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class QPlainTextEdit;

namespace brimvale {

// Colours source text in the Git file editor and the text views of other tools: a language from
// the file name, one combined expression per language whose capturing group n is rule n, and the
// ranges painted as layout formats, so neither the text, its bytes nor the undo history change.
// The grammars are compiled once per process, on first use, and shared by every thread.
class GitSyntaxHighlighter {
public:
    // In the order the grammars are built.
    enum class Language { markdown, json, yaml, config, ignore, markup, css, swift, javascript, python, shell, ruby, cStyle };
    enum class Token { comment, string, keyword, number, key, markup };

    struct Grammar {
        UnicodeRegex regex;
        std::vector<Token> tokens;
    };

    struct Highlight {
        qsizetype location = 0;  // UTF-16 code units
        qsizetype length = 0;
        Token token = Token::comment;
        friend bool operator==(const Highlight&, const Highlight&) = default;
    };

    using Rule = std::pair<Token, QString>;

    static constexpr Language kAllLanguages[] = {
        Language::markdown, Language::json,  Language::yaml,       Language::config, Language::ignore,
        Language::markup,   Language::css,   Language::swift,      Language::javascript,
        Language::python,   Language::shell, Language::ruby,       Language::cStyle};

    // `fileName` is the last path component; none for an unknown kind of file.
    static std::optional<Language> language(QStringView fileName);
    // The highlighted ranges in text order. Stops at the next match once `cancel` fires and
    // returns what it found so far. Any thread.
    static std::vector<Highlight> highlights(const QString& text, Language language, const CancellationToken& cancel = {});
    // Replaces every colour of `view` with `highlights` (an empty list clears them). Main thread.
    static void apply(const std::vector<Highlight>& highlights, QPlainTextEdit* view);

    static const std::map<Language, Grammar>& grammars();
    static std::vector<Rule> rules(Language language);
    static std::vector<Rule> codeRules(const QString& comment, const std::vector<QString>& strings, const QString& keywords);
    // The colour of a token in the appearance windows are drawn in now.
    static QColor color(Token token);
    static QString name(Language language);
};

}  // namespace brimvale
