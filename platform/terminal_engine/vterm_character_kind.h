#pragma once

namespace brimvale {

// How libvterm writes a code point after a character, by its own tables (older than current
// Unicode): added to that character as a combining mark, as a character of one cell or of two,
// or otherwise (controls, characters of no width). Asked of a private libvterm once per code
// point and thread, then remembered.
enum class VtermCharacterKind { combining, narrow, wide, other };
VtermCharacterKind vtermCharacterKind(char32_t codePoint);

// Whether libvterm adds this code point to the character before it.
bool vtermCombines(char32_t codePoint);

}  // namespace brimvale
