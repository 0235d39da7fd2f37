/*
 * Turns a parse error into what a view shows: a sentence with %@ placeholders, the arguments that
 * fill them, and its place in the text. The sentence is picked by kind from a table indexed by the
 * enumerator's value, so the table must follow the enum's order. The arguments must match the
 * placeholders of that sentence in number and order. locate() derives line, column and UTF-16
 * range from the byte offset, and needs the same text that the offset was measured in.
 */
#include "json/engine/json_parse_error.h"

#include "core/text_measures.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace brimvale {
namespace {

// The sentences, marked for the string extraction; looked up at run time.
const std::array<const char*, JSONParseError::kKindCount> kTemplates = {
    QT_TRANSLATE_NOOP("Localizable", "Unexpected end of input; expected '%@'."),
    QT_TRANSLATE_NOOP("Localizable", "Expected a value but found %@."),
    QT_TRANSLATE_NOOP("Localizable", "Expected a double-quoted key but found %@."),
    QT_TRANSLATE_NOOP("Localizable", "Expected ',' or '%@' but found %@."),
    QT_TRANSLATE_NOOP("Localizable", "Trailing comma before '%@' is not allowed."),
    nullptr,  // missingComma has two sentences
    QT_TRANSLATE_NOOP("Localizable", "Expected '%@' but found '%@'."),
    QT_TRANSLATE_NOOP("Localizable", "Control character %@ must be escaped in strings."),
    QT_TRANSLATE_NOOP("Localizable", "Invalid escape sequence %@."),
    QT_TRANSLATE_NOOP("Localizable", "Unexpected %@ in number."),
    QT_TRANSLATE_NOOP("Localizable", "%@ is not a valid JSON number."),
    QT_TRANSLATE_NOOP("Localizable", "JSON literals are lowercase; use %@ instead of %@."),
    QT_TRANSLATE_NOOP("Localizable",
                      "Unexpected %@; expected a string, number, object, array, true, false, or null."),
    QT_TRANSLATE_NOOP("Localizable", "Nesting is deeper than %@ levels."),
    QT_TRANSLATE_NOOP("Localizable", "The input is empty."),
    QT_TRANSLATE_NOOP("Localizable", "Unexpected end of input; expected a value."),
    QT_TRANSLATE_NOOP("Localizable", "Strings must use double quotes, not single quotes."),
    QT_TRANSLATE_NOOP("Localizable", "Curly quotes are not valid; use straight double quotes."),
    QT_TRANSLATE_NOOP("Localizable", "Object keys must be double-quoted strings."),
    QT_TRANSLATE_NOOP("Localizable", "Comments are not allowed in JSON."),
    QT_TRANSLATE_NOOP("Localizable", "Missing ':' after object key."),
    QT_TRANSLATE_NOOP("Localizable", "Unterminated string; missing closing double quote."),
    QT_TRANSLATE_NOOP("Localizable", "Strings cannot contain line breaks; add the closing quote or write \\n."),
    QT_TRANSLATE_NOOP("Localizable", "Invalid Unicode escape; expected four hex digits after \\u."),
    QT_TRANSLATE_NOOP("Localizable", "Numbers cannot have leading zeros."),
    QT_TRANSLATE_NOOP("Localizable", "Numbers cannot start with '+'."),
    QT_TRANSLATE_NOOP("Localizable", "Numbers need a digit before the decimal point."),
    QT_TRANSLATE_NOOP("Localizable", "Expected a digit after '-'."),
    QT_TRANSLATE_NOOP("Localizable", "Expected a digit after the decimal point."),
    QT_TRANSLATE_NOOP("Localizable", "Expected a digit in the exponent."),
    QT_TRANSLATE_NOOP("Localizable", "Unexpected data after the root value."),
};

// The table holds one sentence per kind, so the two for a missing comma stand apart and `inObject`
// chooses between them.
const char* const kMissingCommaInObject =
    QT_TRANSLATE_NOOP("Localizable", "Missing comma between object members.");
const char* const kMissingCommaInArray =
    QT_TRANSLATE_NOOP("Localizable", "Missing comma between array elements.");

}  // namespace

// missingComma has to be handled before the lookup, since its slot in the table is null. The
// result still holds its placeholders and is not yet translated.
QString JSONParseError::messageTemplate() const {
    if (kind == Kind::missingComma) {
        return QString::fromUtf8(inObject ? kMissingCommaInObject : kMissingCommaInArray);
    }
    return QString::fromUtf8(kTemplates[static_cast<std::size_t>(kind)]);
}

// A new kind whose sentence has a %@ needs a case here; under the default it would get no
// arguments and the placeholder would stay unfilled.
QStringList JSONParseError::messageArguments() const {
    switch (kind) {
        case Kind::unexpectedEnd:
        case Kind::expectedValue:
        case Kind::expectedKey:
        case Kind::trailingComma:
        case Kind::controlCharacter:
        case Kind::invalidEscape:
        case Kind::unexpectedInNumber:
        case Kind::nonFiniteNumber:
        case Kind::invalidLiteral:
            return {first};
        case Kind::expectedCommaOrClose:
        case Kind::mismatchedBracket:
            return {first, second};
        case Kind::literalCase:
            // found is `first`, the suggestion `second`; the sentence names the suggestion first.
            return {second, first};
        case Kind::tooDeep:
            // Plain digits, without the grouping of a locale.
            return {QString::number(limit)};
        default:
            return {};
    }
}

// Walks the text once up to the error, counting line breaks and UTF-16 units together, then over
// the bytes the error covers. The offset is clamped first, so one beyond the end points just after
// the last byte.
void JSONParseError::locate(std::string_view utf8) {
    const auto n = static_cast<qint64>(utf8.size());
    const qint64 p = std::clamp<qint64>(byteOffset, 0, n);
    qint64 lines = 1;
    qint64 lineStart = 0;
    qint64 units = 0;
    // UTF-16 units by lead byte: continuation bytes add nothing, and a lead byte from 0xF0 stands
    // for a surrogate pair. é (C3 A9) gives 1 + 0, and 😀 (F0 9F 98 80) gives 2 + 0 + 0 + 0.
    const auto unitsOf = [](unsigned char byte) -> qint64 {
        if (byte >= 0x80 && byte <= 0xBF) {
            return 0;
        }
        return byte >= 0xF0 ? 2 : 1;
    };
    for (qint64 i = 0; i < p; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[static_cast<std::size_t>(i)]);
        if (byte == '\n' || (byte == '\r' && (i + 1 == n || utf8[static_cast<std::size_t>(i + 1)] != '\n'))) {
            ++lines;
            lineStart = i + 1;
        }
        units += unitsOf(byte);
    }
    qint64 covered = 0;
    // Never before p and never past the end, so the covered length cannot be negative and an error
    // at the end of the input covers nothing.
    const qint64 stop = std::min(n, std::max(p, byteOffset + byteLength));
    for (qint64 i = p; i < stop; ++i) {
        covered += unitsOf(static_cast<unsigned char>(utf8[static_cast<std::size_t>(i)]));
    }
    line = lines;
    // A byte-order mark is a character of the text here: fromUtf8 would drop it.
    const auto textOf = [&utf8](qint64 from, qint64 to) -> QString {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(utf8.data() + from, static_cast<qsizetype>(to - from)));
    };
    // Column counts from 1 within the line, offset from 0 within the text. Both count graphemes,
    // unlike the UTF-16 fields: an e followed by U+0301 is one here and two there.
    column = text::graphemeCount(textOf(lineStart, p)) + 1;
    offset = text::graphemeCount(textOf(0, p));
    utf16Location = units;
    utf16Length = covered;
}

// Includes the fields that locate() sets, so an error compared before and after locating can
// differ. A field added to the struct must be added here too, or it is ignored.
bool operator==(const JSONParseError& a, const JSONParseError& b) {
    return a.kind == b.kind && a.first == b.first && a.second == b.second && a.inObject == b.inObject &&
           a.limit == b.limit && a.byteOffset == b.byteOffset && a.byteLength == b.byteLength &&
           a.line == b.line && a.column == b.column && a.offset == b.offset &&
           a.utf16Location == b.utf16Location && a.utf16Length == b.utf16Length;
}

}  // namespace brimvale
