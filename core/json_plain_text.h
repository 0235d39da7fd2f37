#pragma once

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brimvale::json::detail {

// How many bytes from the start of `text` go into a JSON string as they are: printable ASCII (and
// DEL) without '"' or '\\'. Most of a large message is Base64 of this kind, so sixteen bytes are
// looked at together where the processor allows it.
inline std::size_t plainTextRun(std::string_view text) {
    const char* const at = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    // Signed: a byte from 0x80 up is below the space too.
    const __m128i space = _mm_set1_epi8(' ');
    for (; i + 16 <= size; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, quote), _mm_cmpeq_epi8(c, backslash)),
                                          _mm_cmplt_epi8(c, space));
        if (const int mask = _mm_movemask_epi8(stop); mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(at[i]);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
            return i;
        }
    }
    return size;
}

inline bool isPlainText(std::string_view text) {
    return plainTextRun(text) == text.size();
}

}  // namespace brimvale::json::detail
