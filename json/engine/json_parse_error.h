#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>

namespace brimvale {

// The one error of a text that is not JSON: what went wrong, where in the UTF-8 bytes, and the
// same place as line, column and character offset (grapheme clusters) and as a UTF-16 range.
struct JSONParseError {
    // In the order of their numbers; messageTemplate gives each one's sentence.
    enum class Kind : std::uint8_t {
        unexpectedEnd,
        expectedValue,
        expectedKey,
        expectedCommaOrClose,
        trailingComma,
        missingComma,
        mismatchedBracket,
        controlCharacter,
        invalidEscape,
        unexpectedInNumber,
        nonFiniteNumber,
        literalCase,
        invalidLiteral,
        tooDeep,
        emptyInput,
        unexpectedEndExpectingValue,
        singleQuotes,
        smartQuotes,
        unquotedKey,
        comment,
        missingColon,
        unterminatedString,
        lineBreakInString,
        invalidUnicodeEscape,
        leadingZero,
        leadingPlus,
        leadingDecimalPoint,
        missingDigitAfterMinus,
        missingFractionDigits,
        missingExponentDigits,
        extraData,
    };
    static constexpr int kKindCount = 31;

    Kind kind = Kind::emptyInput;
    // The payload of the kind: up to two texts (expected, found, close, before, suggestion, the
    // found text of a number or literal), the object flag of missingComma and the limit of tooDeep.
    QString first;
    QString second;
    bool inObject = false;
    int limit = 0;

    qint64 byteOffset = 0;
    qint64 byteLength = 0;
    qint64 line = 1;
    qint64 column = 1;
    qint64 offset = 0;
    qint64 utf16Location = 0;
    qint64 utf16Length = 0;

    // The English sentence of the kind, the lookup key of its translations.
    QString messageTemplate() const;
    // What fills the template's placeholders, in order.
    QStringList messageArguments() const;
    // The sentence in the app language, every placeholder filled in one pass: a found text that
    // holds "%@" or "%1" is shown as it is.
    QString message() const;

    // Fills line, column, offset and the UTF-16 range from the byte range, over the whole text.
    void locate(std::string_view utf8);

    friend bool operator==(const JSONParseError& a, const JSONParseError& b);
};

}  // namespace brimvale
