/*
 * Turns the raw text of an Exec value into a program and its arguments in two passes.
 * unescapeValue runs first and undoes the escapes of the file format; split then walks the result
 * once, tracking whether it is inside a word and inside quotes. Each finished word passes through
 * withoutFieldCodes before it joins the list. Malformed input yields nullopt, never a partial
 * list.
 */
#include "remote/host_controller/desktop_entry_exec.h"

namespace brimvale {

namespace {

// Characters that make a word need quotes.
bool isReserved(QChar c) {
    // The space is not listed because split treats it as the separator before it asks here.
    static const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// Drops field codes from one word; none when the word was a field code alone and goes.
std::optional<QString> withoutFieldCodes(const QString& word) {
    QString result;
    bool hadCode = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] == u'%' && i + 1 < word.size()) {
            const QChar code = word[i + 1];
            ++i;
            // Both characters are consumed together, so "%%f" gives "%f" and the result is not
            // read again as a code. A single '%' at the end of a word is kept.
            if (code == u'%') {
                result.append(u'%');
            } else {
                hadCode = true;
            }
            continue;
        }
        result.append(word[i]);
    }
    // "%f" alone disappears, while "--file=%f" stays as "--file=". A word that was empty from the
    // start had no code and is kept as an empty argument.
    if (hadCode && result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}

}  // namespace

QString DesktopEntryExec::unescapeValue(const QString& value) {
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == u's') {
                result.append(u' ');
            } else if (next == u'n') {
                result.append(u'\n');
            } else if (next == u't') {
                result.append(u'\t');
            } else if (next == u'r') {
                result.append(u'\r');
            } else if (next == u'\\') {
                result.append(u'\\');
            } else {
                // An unknown escape keeps its backslash, so a pair such as \" reaches split
                // unchanged, where it has its own meaning.
                result.append(value[i]);
                result.append(next);
            }
            // Skipping the second character stops it from starting another escape: \\s becomes \s,
            // not a backslash and a space.
            ++i;
            continue;
        }
        result.append(value[i]);
    }
    return result;
}

std::optional<QStringList> DesktopEntryExec::split(const QString& exec) {
    QStringList words;
    QString word;
    // Kept apart from the word's text so that "" counts as an empty argument while a run of spaces
    // adds none.
    bool inWord = false;
    bool quoted = false;
    const auto finishWord = [&] {
        if (inWord) {
            if (std::optional<QString> kept = withoutFieldCodes(word)) {
                words.append(*kept);
            }
        }
        word.clear();
        inWord = false;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                // A closing quote does not end the word; only a space or the end of the text does.
                // So a"b c"d gives the one word ab cd.
                quoted = false;
            } else if (c == u'\\') {
                if (i + 1 >= exec.size()) {
                    return std::nullopt;
                }
                const QChar next = exec[i + 1];
                if (next != u'"' && next != u'`' && next != u'$' && next != u'\\') {
                    return std::nullopt;
                }
                word.append(next);
                ++i;
            } else if (c == u'`' || c == u'$') {
                // Must be escaped inside quotes.
                return std::nullopt;
            } else {
                word.append(c);
            }
            continue;
        }
        if (c == u' ') {
            finishWord();
            continue;
        }
        if (c == u'"') {
            quoted = true;
            inWord = true;
            continue;
        }
        if (isReserved(c)) {
            // Reserved characters outside quotes make the value malformed.
            return std::nullopt;
        }
        inWord = true;
        word.append(c);
    }
    if (quoted) {
        return std::nullopt;
    }
    finishWord();
    // "%f" alone leaves no words, and a leading "" leaves a program without a name; neither can be
    // run.
    if (words.isEmpty() || words.front().isEmpty()) {
        return std::nullopt;
    }
    return words;
}

}  // namespace brimvale
