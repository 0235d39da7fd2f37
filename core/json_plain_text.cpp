/*
 * Measures the leading run of plain bytes in whole blocks first, then byte by byte. On x86-64
 * plainTextRun picks the 32-byte or the 16-byte scanner by what the processor supports, and its
 * closing loop handles the tail; elsewhere that loop does all the work. The block compares and
 * isPlainByte must accept the same bytes, or the result would depend on where in the text a byte
 * falls.
 */
#include "core/json_plain_text.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace brimvale::json::detail {
namespace {

#if defined(__x86_64__)

// Signed compares: a byte from 0x80 up is below the space too.
__attribute__((target("avx2"))) std::size_t wideRun(const char* at, std::size_t size) {
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i space = _mm256_set1_epi8(' ');
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i));
        // AVX2 has no less-than compare for bytes, so "c below space" is written as "space above
        // c".
        const __m256i stop = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(c, quote), _mm256_cmpeq_epi8(c, backslash)),
                                             _mm256_cmpgt_epi8(space, c));
        if (const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(stop)); mask != 0) {
            // The lowest set bit belongs to the earliest byte of the block.
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
        }
    }
    return i;
}

// SSE2 is part of x86-64, so this one needs no processor check.
std::size_t narrowRun(const char* at, std::size_t size) {
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(' ');
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, quote), _mm_cmpeq_epi8(c, backslash)),
                                          _mm_cmplt_epi8(c, space));
        if (const int mask = _mm_movemask_epi8(stop); mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
    return i;
}

bool hasAvx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

#endif

bool isPlainByte(char byte) {
    const auto c = static_cast<unsigned char>(byte);
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

}  // namespace

std::size_t plainTextRun(std::string_view text) {
    const char* const at = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
#if defined(__x86_64__)
    // A block stops at the first byte that is not plain, or leaves fewer than a block's bytes.
    i = hasAvx2() ? wideRun(at, size) : narrowRun(at, size);
    // With 50 bytes and AVX2, a quote at 5 returns here, as 5 + 32 fits. A quote at 20 does not,
    // and the loop below stops on it at once.
    if (i + (hasAvx2() ? 32 : 16) <= size) {
        return i;
    }
#endif
    for (; i < size; ++i) {
        if (!isPlainByte(at[i])) {
            return i;
        }
    }
    return size;
}

}  // namespace brimvale::json::detail
