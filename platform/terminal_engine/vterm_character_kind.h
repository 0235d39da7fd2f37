#pragma once

#include <string_view>

namespace brimvale {

// How libvterm writes a code point after a character, by its own tables (older than current
// Unicode): added to that character as a combining mark, as a character of one cell or of two,
// or otherwise (controls, characters of no width). Asked of a private libvterm once per code
// point and thread, then remembered.
enum class VtermCharacterKind { combining, narrow, wide, other };
VtermCharacterKind vtermCharacterKind(char32_t codePoint);

// Whether libvterm adds this code point to the character before it.
bool vtermCombines(char32_t codePoint);

// The code point of one whole UTF-8 sequence of one to four bytes (its lead byte alone when it
// is a single byte).
char32_t decodeUtf8(std::string_view bytes);

}  // namespace brimvale
