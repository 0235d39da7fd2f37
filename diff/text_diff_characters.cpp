/*
 * Cuts UTF-16 text into grapheme clusters and, on top of that, tests, counts and strips
 * whitespace. Blank tests, removal and counting judge a cluster by its first scalar, while
 * trimming walks single scalars from both ends. Pure ASCII text takes a shorter path that needs no
 * boundary finder and gives the same answers. No state is kept between calls.
 */
#include "diff/text_diff_characters.h"

#include <QChar>
#include <QTextBoundaryFinder>

namespace brimvale::text_diff {
namespace {

bool isAscii(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

// A surrogate without its partner comes back as its own code unit, so malformed text still yields
// a value; `index` must lie inside the text.
char32_t scalarAt(QStringView text, qsizetype index) {
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(c, text[index + 1]);
    }
    return c.unicode();
}

bool isSpaceOrTab(char32_t scalar) {
    return scalar == U'\t' || QChar::category(scalar) == QChar::Separator_Space;
}

}  // namespace

bool isWhiteSpaceScalar(char32_t scalar) {
    if (scalar >= 0x09 && scalar <= 0x0D) {
        return true;
    }
    switch (scalar) {
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            // U+200B, the zero width space, lies just past this range and so counts as text.
            return scalar >= 0x2000 && scalar <= 0x200A;
    }
}

char32_t firstScalar(QStringView text) {
    return text.isEmpty() ? 0 : scalarAt(text, 0);
}

// A space followed by U+0301 is one cluster and counts as whitespace, so removal drops the accent
// with it.
bool isWhitespaceCharacter(QStringView character) {
    return !character.isEmpty() && isWhiteSpaceScalar(firstScalar(character));
}

// The views point into the caller's buffer, which must outlive the returned list.
std::vector<QStringView> characters(QStringView text) {
    std::vector<QStringView> result;
    if (text.isEmpty()) {
        return result;
    }
    if (isAscii(text)) {
        // Lines never hold a CR LF pair, the only cluster of two ASCII characters.
        result.reserve(static_cast<std::size_t>(text.size()));
        qsizetype i = 0;
        while (i < text.size()) {
            const qsizetype length =
                (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            result.push_back(text.mid(i, length));
            i += length;
        }
        return result;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    while (true) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0 || next > text.size()) {
            break;
        }
        if (next > start) {
            result.push_back(text.mid(start, next - start));
            start = next;
        }
        if (next == text.size()) {
            break;
        }
    }
    // Should the finder stop early, the rest becomes one last character, so the views joined
    // always give the whole text back.
    if (start < text.size()) {
        result.push_back(text.mid(start));
    }
    return result;
}

bool isBlank(QStringView text) {
    // Unit by unit is enough here: the one ASCII cluster of two units, CR LF, is whitespace in
    // both halves.
    if (isAscii(text)) {
        for (const QChar c : text) {
            if (!isWhiteSpaceScalar(c.unicode())) {
                return false;
            }
        }
        return true;
    }
    for (const QStringView character : characters(text)) {
        if (!isWhitespaceCharacter(character)) {
            return false;
        }
    }
    return true;
}

QString removingWhitespace(QStringView text) {
    QString result;
    result.reserve(text.size());
    if (isAscii(text)) {
        for (const QChar c : text) {
            if (!isWhiteSpaceScalar(c.unicode())) {
                result.append(c);
            }
        }
        return result;
    }
    for (const QStringView character : characters(text)) {
        if (!isWhitespaceCharacter(character)) {
            result.append(character);
        }
    }
    return result;
}

// For "\t a b " begin stops at 2 and end at 5, leaving "a b"; a text of nothing but spaces ends
// with begin equal to end and gives an empty string.
QString trimmingSpaces(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        const char32_t scalar = scalarAt(text, begin);
        if (!isSpaceOrTab(scalar)) {
            break;
        }
        begin += scalar > 0xFFFF ? 2 : 1;
    }
    while (end > begin) {
        qsizetype start = end - 1;
        // Steps back to the pair's first half so that scalarAt reads the whole scalar, without
        // crossing begin.
        if (text[start].isLowSurrogate() && start > begin && text[start - 1].isHighSurrogate()) {
            --start;
        }
        if (!isSpaceOrTab(scalarAt(text, start))) {
            break;
        }
        end = start;
    }
    return text.mid(begin, end - begin).toString();
}

qsizetype nonWhitespaceCount(QStringView text) {
    qsizetype count = 0;
    for (const QStringView character : characters(text)) {
        if (!isWhitespaceCharacter(character)) {
            ++count;
        }
    }
    return count;
}

}  // namespace brimvale::text_diff
