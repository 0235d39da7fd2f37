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
// is a single byte). Inline: it runs once per character of text outside ASCII.
inline char32_t decodeUtf8(std::string_view bytes) {
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]));
    };
    switch (bytes.size()) {
        case 2:
            return ((byte(0) & 0x1f) << 6) | (byte(1) & 0x3f);
        case 3:
            return ((byte(0) & 0x0f) << 12) | ((byte(1) & 0x3f) << 6) | (byte(2) & 0x3f);
        case 4:
            return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3f) << 12) | ((byte(2) & 0x3f) << 6) |
                   (byte(3) & 0x3f);
        default:
            return bytes.empty() ? 0 : byte(0);
    }
}

}  // namespace brimvale
