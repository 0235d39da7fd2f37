/*
 * Fills the numbered places of a format, and does the reverse by turning a format into a regular
 * expression that recovers the values. Both directions find places through placeAt, so they agree
 * on what a place is. fillSentence walks the format once with two flags, which let appendValue
 * drop a space before a value and keepsFormatSpace drop one after it.
 */
#include "core/sentence_format.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace brimvale {

namespace {

// The place a "%" starts at `at`, 1 to 9; 0 when it starts none.
int placeAt(const QString& format, qsizetype at) {
    if (format[at] != u'%' || at + 1 >= format.size()) {
        return 0;
    }
    const QChar digit = format[at + 1];
    // Only one digit is read: "%12" is place 1 followed by a plain "2", and "%0" is no place.
    return digit >= u'1' && digit <= u'9' ? digit.digitValue() : 0;
}

bool isChinesePunctuation(QChar c) {
    const char16_t u = c.unicode();
    // CJK symbols and punctuation (。、「」) and the full-width forms (，：；！？（）).
    return (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF01 && u <= 0xFF65);
}

bool isChineseCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF);
}

}  // namespace

bool spaceGoesBetween(QChar before, QChar after) {
    return isChinesePunctuation(before) ||
           (isChineseCharacter(before) && (isChineseCharacter(after) || isChinesePunctuation(after)));
}

void appendValue(QString& filled, const QString& value, bool spaceFromFormat) {
    // The space is the last character, so the one that decides is at size - 2. "已连接到 " plus "书房"
    // loses its space, since 到 and 书 are both Chinese; plus "Studio" keeps it.
    if (spaceFromFormat && !value.isEmpty() && filled.size() >= 2 &&
        spaceGoesBetween(filled[filled.size() - 2], value.front())) {
        filled.chop(1);
    }
    filled += value;
}

bool keepsFormatSpace(const QString& filled, bool afterValue, QChar next) {
    // Spaces that don't follow a value stay, as in "个 文件". An empty first value leaves `filled`
    // empty, where back() must not be called.
    return !afterValue || filled.isEmpty() || !spaceGoesBetween(filled.back(), next);
}

QString fillSentence(const QString& format, const QStringList& values) {
    QString filled;
    filled.reserve(format.size());
    bool afterValue = false;
    bool spaceFromFormat = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const int place = placeAt(format, i);
        // A place beyond the values falls through and is copied as plain text, "%" first and its
        // digit on the next pass.
        if (place > 0 && place <= values.size()) {
            appendValue(filled, values[place - 1], spaceFromFormat);
            afterValue = true;
            spaceFromFormat = false;
            ++i;
            continue;
        }
        // In "%1 %2" the next character is "%", so a space after 件 is kept here, and appendValue
        // drops it once it sees that the second value starts with 二.
        const QChar next = i + 1 < format.size() ? format[i + 1] : QChar();
        if (format[i] == u' ' && !keepsFormatSpace(filled, afterValue, next)) {
            afterValue = false;
            continue;
        }
        filled += format[i];
        spaceFromFormat = format[i] == u' ';
        afterValue = false;
    }
    return filled;
}

std::optional<QStringList> matchSentence(const QString& text, const QString& format) {
    QString pattern = QStringLiteral("^");
    // Place numbers in the order of the capture groups.
    QList<int> order;
    qsizetype literal = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const int place = placeAt(format, i);
        if (place == 0) {
            continue;
        }
        pattern += QRegularExpression::escape(format.mid(literal, i - literal)) + QStringLiteral("(.+?)");
        order << place;
        literal = i + 2;
        ++i;
    }
    // Without the closing anchor, a place at the end of the format would capture a single
    // character.
    pattern += QRegularExpression::escape(format.mid(literal)) + u'$';
    // A place takes the shortest text that lets the rest match, so "%1 from %2" splits at the
    // first " from " it can. Formats come from our own tables: few, each compiled once a thread.
    static thread_local QHash<QString, QRegularExpression> compiled;
    auto found = compiled.find(pattern);
    if (found == compiled.end()) {
        found = compiled.insert(pattern,
                                QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption));
    }
    const QRegularExpressionMatch match = found->match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    int places = 0;
    for (const int place : order) {
        places = std::max(places, place);
    }
    // Sized by the highest place: "in %2 (%1)" gives the order 2, 1 and two values.
    QStringList values(places);
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Group 0 is the whole match, so groups count from 1. For "in /a (2 MB)", group 1 is "/a"
        // and goes to values[1].
        values[order[i] - 1] = match.captured(int(i) + 1);
    }
    return values;
}

std::optional<MatchedSentence> matchSentence(const QString& text, std::span<const char* const> formats) {
    // The order of `formats` matters when a text fits several.
    for (const char* format : formats) {
        const QString english = QString::fromUtf8(format);
        if (std::optional<QStringList> values = matchSentence(text, english)) {
            return MatchedSentence{english, std::move(*values)};
        }
    }
    return std::nullopt;
}

}  // namespace brimvale
