/*
 * Text helpers for both directions of the tool's command line: cleaning what it prints, and
 * quoting, showing or splitting the arguments it is given. They keep no state between calls apart
 * from constants built on first use. The two ways of joining words differ in purpose: shellQuoted
 * gives text a shell can read back, displayCommandLine gives text for the eye.
 */
#include "containers/tool/container_command_text.h"

#include <QRegularExpression>

namespace brimvale::container_cli {

QString stripTerminalEscapes(const QString& text) {
    if (!text.contains(QChar(0x1b))) {
        return text;
    }
    // The first alternative matches control sequences such as the one that sets a colour, the
    // second matches title commands up to their closing bell character. A title command without
    // that bell is left in place.
    static const QRegularExpression escapes(
        QStringLiteral("\\x{1b}\\[[0-9;?]*[ -/]*[@-~]|\\x{1b}\\][^\\x{07}]*\\x{07}"));
    QString stripped = text;
    stripped.remove(escapes);
    return stripped;
}

QString trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) {
        ++start;
    }
    // For a text of blanks alone, start has already reached end, so this loop does not run and the
    // result is empty.
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) {
        --end;
    }
    return text.mid(start, end - start);
}

std::optional<QString> nonEmptyText(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString shellQuoted(const QString& word) {
    static const QString plain = QStringLiteral("-_./:@=");
    bool safe = !word.isEmpty();
    for (const QChar c : word) {
        // The ASCII test is needed because isLetterOrNumber also accepts letters such as "é". An
        // empty word is not plain either and comes out as two single quotes.
        if (c.unicode() > 0x7f || !(c.isLetterOrNumber() || plain.contains(c))) {
            safe = false;
            break;
        }
    }
    if (safe) {
        return word;
    }
    QString quoted = word;
    // A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
    // quote added and the quoting reopened: it's becomes 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString displayCommandLine(const QStringList& arguments) {
    QStringList shown;
    for (const QString& argument : arguments) {
        if (argument.isEmpty()) {
            shown.append(QStringLiteral("\"\""));
        } else if (argument.contains(u' ') || argument.contains(u'\t') || argument.contains(u'\'') ||
                   argument.contains(u'"') || argument.contains(u'\\')) {
            QString escaped = argument;
            // Backslashes are doubled first; the other way round, those added in front of the
            // quotes would be doubled too.
            escaped.replace(u'\\', QStringLiteral("\\\\"));
            escaped.replace(u'"', QStringLiteral("\\\""));
            shown.append(u'"' + escaped + u'"');
        } else {
            shown.append(argument);
        }
    }
    return shown.join(u' ');
}

QStringList splitCommandLine(const QString& text) {
    QStringList words;
    QString word;
    // Tells a word that has begun from no word at all, so that "" yields an empty argument while a
    // run of blanks yields none. Quotes do not end a word: a'b c'd is the single argument ab cd.
    bool present = false;
    bool single = false;
    bool dbl = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (single) {
            if (c == u'\'') {
                single = false;
            } else {
                word += c;
            }
        } else if (dbl) {
            // Inside double quotes a backslash escapes only the few characters tested below;
            // before any other it stays as text, so "\d" keeps both characters.
            if (c == u'"') {
                dbl = false;
            } else if (c == u'\\' && i + 1 < text.size() &&
                       QStringLiteral("$`\"\\\n").contains(text[i + 1])) {
                // A backslash before a line feed joins the lines, as the shell does.
                if (text[i + 1] != u'\n') {
                    word += text[i + 1];
                }
                // Steps over the escaped character, or an escaped quote would close the string on
                // the next pass.
                ++i;
            } else {
                word += c;
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (present) {
                words.append(word);
                word.clear();
                present = false;
            }
        } else if (c == u'\'') {
            single = true;
            present = true;
        } else if (c == u'"') {
            dbl = true;
            present = true;
        } else if (c == u'\\') {
            present = true;
            if (i + 1 < text.size()) {
                if (text[i + 1] != u'\n') {
                    word += text[i + 1];
                }
                ++i;
            } else {
                // A backslash at the very end has nothing to escape and is kept.
                word += c;
            }
        } else {
            word += c;
            present = true;
        }
    }
    // The last word has no blank after it to store it. A quote left open ends here as well, with
    // the text collected so far as the argument.
    if (present) {
        words.append(word);
    }
    return words;
}

}  // namespace brimvale::container_cli
