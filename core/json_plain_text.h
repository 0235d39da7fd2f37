#pragma once

#include <cstddef>
#include <string_view>

namespace brimvale::json::detail {

// How many bytes from the start of `text` go into a JSON string as they are: printable ASCII (and
// DEL) without '"' or '\\'. Most of a large message is Base64 of this kind, so 32 bytes are looked
// at together where the processor has AVX2, sixteen elsewhere on x86-64.
std::size_t plainTextRun(std::string_view text);

inline bool isPlainText(std::string_view text) {
    return plainTextRun(text) == text.size();
}

}  // namespace brimvale::json::detail
