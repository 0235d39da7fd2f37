#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace brimvale::json::detail {

// Whether `text` goes into a JSON string as it is: printable ASCII (and DEL) without '"' or
// '\\'. Eight bytes at a time, as most of a large message is Base64 of this kind.
inline bool isPlainText(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    // A byte of `x` below `n` (n at most 0x80, every byte of x below 0x80) sets its high bit.
    const auto below = [](std::uint64_t x, std::uint64_t n) { return (x - kOnes * n) & ~x & kHigh; };
    const char* at = text.data();
    std::size_t left = text.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t x = 0;
        std::memcpy(&x, at, 8);
        if ((x & kHigh) != 0 || below(x, 0x20) != 0 || below(x ^ (kOnes * '"'), 1) != 0 ||
            below(x ^ (kOnes * '\\'), 1) != 0) {
            return false;
        }
    }
    for (; left > 0; ++at, --left) {
        const auto c = static_cast<unsigned char>(*at);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
            return false;
        }
    }
    return true;
}

}  // namespace brimvale::json::detail
