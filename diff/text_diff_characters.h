#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace brimvale::text_diff {

// A character here is a user-perceived character (an extended grapheme cluster).

// Unicode White_Space: tab through CR, space, U+0085, U+00A0, U+1680, U+2000–U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
bool isWhiteSpaceScalar(char32_t scalar);
// The first scalar of a character decides whether the character is whitespace.
bool isWhitespaceCharacter(QStringView character);
// Every character of the text is whitespace (true for an empty text).
bool isBlank(QStringView text);

// The characters of a text, in order, as views into it.
std::vector<QStringView> characters(QStringView text);

// The first scalar of a text (0 for an empty text).
char32_t firstScalar(QStringView text);

// The text without any whitespace character.
QString removingWhitespace(QStringView text);
// The text without leading and trailing tab and space-separator (Zs) scalars; vertical tab,
// form feed and U+0085 stay.
QString trimmingSpaces(QStringView text);

// How many characters of the text are not whitespace.
qsizetype nonWhitespaceCount(QStringView text);

}  // namespace brimvale::text_diff
