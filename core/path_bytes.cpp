/*
 * Converts file names between raw bytes and text without losing bytes that are not UTF-8.
 * pathFromBytes decodes one character at a time and maps each byte it cannot use to kPathByteBase
 * plus that byte. The way back and the display form walk the text by whole characters and treat
 * the mapped ones apart. Text without any mapped byte takes a plain shortcut in both.
 */
#include "core/path_bytes.h"

namespace brimvale {
namespace {

// The range starts at 0x80 because lower bytes always decode as ASCII and are never kept. Byte
// 0xE9, for example, becomes U+10FDE9.
bool isKeptByte(char32_t scalar) {
    return scalar >= kPathByteBase + 0x80 && scalar <= kPathByteBase + 0xFF;
}

// The length of the UTF-8 character at `at` and its scalar, or 0 when the bytes there are not one.
qsizetype decodeOne(QByteArrayView bytes, qsizetype at, char32_t& scalar) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    qsizetype length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        scalar = lead;
        return 1;
    }
    // C0 and C1 are left out since they could only begin overlong forms; leads above F4 would pass
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        scalar = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        scalar = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        scalar = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // The character is cut short by the end of the name.
    if (at + length > bytes.size()) {
        return 0;
    }
    for (qsizetype i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xC0 | 0x29 = 0xE9.
        scalar = (scalar << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (E0 80 AF gives 0x2F, below 0x800), values past the last code point
    // and surrogates (ED A0 80 gives 0xD800). The scalar has been written by then, so callers must
    // look at the length first.
    if (scalar < minimum || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void appendScalar(QString& text, char32_t scalar) {
    if (QChar::requiresSurrogates(scalar)) {
        text += QChar(QChar::highSurrogate(scalar));
        text += QChar(QChar::lowSurrogate(scalar));
    } else {
        text += QChar(static_cast<char16_t>(scalar));
    }
}

// Visits whole characters, joining surrogate pairs. A surrogate without its partner is visited as
// it stands.
template <typename Visit>
void forEachScalar(QStringView path, Visit visit) {
    for (qsizetype i = 0; i < path.size(); ++i) {
        char32_t scalar = path[i].unicode();
        if (path[i].isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(path[i], path[i + 1]);
            ++i;
        }
        visit(scalar);
    }
}

}  // namespace

QString pathFromBytes(QByteArrayView bytes) {
    QString text;
    // Only a first estimate: a kept byte takes two QChars, so the text may grow beyond it.
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t scalar = 0;
        const qsizetype length = decodeOne(bytes, at, scalar);
        if (length > 0 && !isKeptByte(scalar)) {
            appendScalar(text, scalar);
            at += length;
            continue;
        }
        // Not UTF-8, or UTF-8 of a kept-byte character itself: every byte is kept on its own, so
        // the way back is unambiguous.
        const qsizetype count = length > 0 ? length : 1;
        // F4 8F B6 80 decodes to U+10FD80, the same character that stands for a lone byte 80. Kept
        // as four separate characters it comes back as four bytes instead of one.
        for (qsizetype i = 0; i < count; ++i) {
            appendScalar(text, kPathByteBase + static_cast<unsigned char>(bytes[at + i]));
        }
        // After a failed decode this moves one byte only, so a valid character right behind a bad
        // byte is still recognised. The cut-off E2 82 becomes two kept bytes.
        at += count;
    }
    return text;
}

QByteArray pathToBytes(QStringView path) {
    if (!holdsPathBytes(path)) {
        return path.toUtf8();
    }
    QByteArray bytes;
    forEachScalar(path, [&](char32_t scalar) {
        if (isKeptByte(scalar)) {
            // Undoes the mapping: U+10FDE9 minus the base is byte E9.
            bytes += static_cast<char>(scalar - kPathByteBase);
        } else {
            QString one;
            appendScalar(one, scalar);
            bytes += one.toUtf8();
        }
    });
    return bytes;
}

bool holdsPathBytes(QStringView path) {
    bool holds = false;
    forEachScalar(path, [&](char32_t scalar) { holds = holds || isKeptByte(scalar); });
    return holds;
}

QString visiblePath(QStringView path) {
    if (!holdsPathBytes(path)) {
        return path.toString();
    }
    QString text;
    forEachScalar(path, [&](char32_t scalar) {
        if (isKeptByte(scalar)) {
            // The prefix stays outside toUpper, so the x remains lower case while the two hex
            // digits become capitals, as in \xE9.
            text += QStringLiteral("\\x") +
                    QStringLiteral("%1")
                        .arg(static_cast<uint>(scalar - kPathByteBase), 2, 16, QLatin1Char('0'))
                        .toUpper();
        } else {
            appendScalar(text, scalar);
        }
    });
    return text;
}

}  // namespace brimvale
