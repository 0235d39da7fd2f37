#include "platform/crypto/base64_groups.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace brimvale::base64_groups {
namespace {

constexpr const char* kStandardCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr const char* kUrlCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The 6-bit value of each byte, or -1 for one outside the alphabet.
struct SextetTable {
    std::array<std::int8_t, 256> values{};

    explicit constexpr SextetTable(const char* characters) {
        for (auto& value : values) {
            value = -1;
        }
        for (int i = 0; i < 64; ++i) {
            values[static_cast<unsigned char>(characters[i])] = static_cast<std::int8_t>(i);
        }
    }
};

constexpr SextetTable kStandardSextets(kStandardCharacters);
constexpr SextetTable kUrlSextets(kUrlCharacters);

#if defined(__x86_64__)

// Three bytes to four sextets, 24 bytes at a time: each 32-bit lane gets its group's bytes as
// [b1 b0 b2 b1], and two multiplications move each sextet into a byte of its own. Reads 28
// bytes for the 24 it encodes.
__attribute__((target("avx2"))) void encodeWide(const char*& dataAt, std::size_t& groupsLeft, char*& outAt,
                                                Alphabet alphabet) {
    // In locals: the stores through `out` could alias the references, which would then be
    // stored and loaded again in every round.
    const char* data = dataAt;
    std::size_t groups = groupsLeft;
    char* out = outAt;
    const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0, 2, 1, 4,
                                            3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    // What each range of sextets adds to become its character: 0-25 "A", 26-51 "a", 52-61 "0",
    // then the alphabet's two last characters.
    const char at62 = alphabet == Alphabet::standard ? '+' - 62 : '-' - 62;
    const char at63 = alphabet == Alphabet::standard ? '/' - 63 : '_' - 63;
    const __m256i offsets =
        _mm256_setr_epi8(65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, at62, at63, 0, 0, 65, 71, -4, -4, -4,
                         -4, -4, -4, -4, -4, -4, -4, at62, at63, 0, 0);
    while (groups >= 10) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 12));
        const __m256i in = _mm256_shuffle_epi8(_mm256_set_m128i(high, low), spread);
        const __m256i ac = _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0fc0fc00)),
                                              _mm256_set1_epi32(0x04000040));
        const __m256i bd = _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003f03f0)),
                                              _mm256_set1_epi32(0x01000010));
        const __m256i sextets = _mm256_or_si256(ac, bd);
        __m256i range = _mm256_subs_epu8(sextets, _mm256_set1_epi8(51));
        range = _mm256_sub_epi8(range, _mm256_cmpgt_epi8(sextets, _mm256_set1_epi8(25)));
        const __m256i characters = _mm256_add_epi8(sextets, _mm256_shuffle_epi8(offsets, range));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), characters);
        data += 24;
        out += 32;
        groups -= 8;
    }
    dataAt = data;
    groupsLeft = groups;
    outAt = out;
}

// Joins 32 sextets into 24 bytes at `out` (and 8 bytes of zeros after them):
// [a b c d] -> (a << 6 | b, c << 6 | d) -> a << 18 | b << 12 | c << 6 | d, little-endian.
__attribute__((target("avx2"))) inline void storeJoined(__m256i sextets, char* out) {
    const __m256i join = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6,
                                          5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    const __m256i pairs = _mm256_maddubs_epi16(sextets, _mm256_set1_epi32(0x01400140));
    const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(quads, join), lanes));
}

// 32 characters to 24 bytes at a time. Every character is checked by range (signed, so no
// byte from 0x80 up falls in one), turned into its sextet, and the sextets are joined by two
// multiply-adds. Writes 32 bytes for the 24 it decodes.
__attribute__((target("avx2"))) bool decodeWide(const char*& textAt, std::size_t& groupsLeft, char*& outAt,
                                                Alphabet alphabet) {
    const char* text = textAt;  // in locals, as in encodeWide
    std::size_t groups = groupsLeft;
    char* out = outAt;
    const bool standard = alphabet == Alphabet::standard;
    const __m256i char62 = _mm256_set1_epi8(standard ? '+' : '-');
    const __m256i char63 = _mm256_set1_epi8(standard ? '/' : '_');
    const __m256i shift62 = _mm256_set1_epi8(static_cast<char>(62 - (standard ? '+' : '-')));
    const __m256i shift63 = _mm256_set1_epi8(static_cast<char>(63 - (standard ? '/' : '_')));
    while (groups >= 11) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
        const __m256i upper = _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8('A' - 1)),
                                               _mm256_cmpgt_epi8(_mm256_set1_epi8('Z' + 1), c));
        const __m256i lower = _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8('a' - 1)),
                                               _mm256_cmpgt_epi8(_mm256_set1_epi8('z' + 1), c));
        const __m256i digit = _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8('0' - 1)),
                                               _mm256_cmpgt_epi8(_mm256_set1_epi8('9' + 1), c));
        const __m256i is62 = _mm256_cmpeq_epi8(c, char62);
        const __m256i is63 = _mm256_cmpeq_epi8(c, char63);
        const __m256i valid = _mm256_or_si256(_mm256_or_si256(upper, lower),
                                              _mm256_or_si256(digit, _mm256_or_si256(is62, is63)));
        if (_mm256_movemask_epi8(valid) != -1) {
            return false;
        }
        const __m256i shift = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(upper, _mm256_set1_epi8(-'A')),
                            _mm256_and_si256(lower, _mm256_set1_epi8(26 - 'a'))),
            _mm256_or_si256(
                _mm256_and_si256(digit, _mm256_set1_epi8(52 - '0')),
                _mm256_or_si256(_mm256_and_si256(is62, shift62), _mm256_and_si256(is63, shift63))));
        storeJoined(_mm256_add_epi8(c, shift), out);
        text += 32;
        out += 24;
        groups -= 8;
    }
    textAt = text;
    groupsLeft = groups;
    outAt = out;
    return true;
}

// The standard alphabet by nibble tables: a character is outside it when the table of its low
// nibble and the table of its high nibble share a bit, and its sextet is the character plus an
// offset chosen by its high nibble ("/" shares its nibble with "+" and is told apart). About half
// the work of the ranges above, for the alphabet every file chunk uses.
__attribute__((target("avx2"))) bool decodeWideStandard(const char*& textAt, std::size_t& groupsLeft,
                                                        char*& outAt) {
    const char* text = textAt;  // in locals, as in encodeWide
    std::size_t groups = groupsLeft;
    char* out = outAt;
    const __m256i lowTable = _mm256_setr_epi8(
        0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A, 0x15,
        0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i highTable = _mm256_setr_epi8(
        0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
        0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i offsets = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16,
                                             19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i slash = _mm256_set1_epi8('/');
    while (groups >= 11) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(c, 4), nibble);
        const __m256i low = _mm256_and_si256(c, nibble);
        if (_mm256_testz_si256(_mm256_shuffle_epi8(lowTable, low), _mm256_shuffle_epi8(highTable, high)) ==
            0) {
            return false;
        }
        const __m256i offset =
            _mm256_shuffle_epi8(offsets, _mm256_add_epi8(_mm256_cmpeq_epi8(c, slash), high));
        storeJoined(_mm256_add_epi8(c, offset), out);
        text += 32;
        out += 24;
        groups -= 8;
    }
    textAt = text;
    groupsLeft = groups;
    outAt = out;
    return true;
}

#endif

}  // namespace

void encodeOneByOne(const char* data, std::size_t groups, char* out, Alphabet alphabet) {
    const char* const characters = alphabet == Alphabet::standard ? kStandardCharacters : kUrlCharacters;
    for (std::size_t g = 0; g < groups; ++g, data += 3, out += 4) {
        const std::uint32_t bits = static_cast<std::uint32_t>(static_cast<unsigned char>(data[0])) << 16 |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(data[1])) << 8 |
                                   static_cast<unsigned char>(data[2]);
        out[0] = characters[bits >> 18];
        out[1] = characters[(bits >> 12) & 63];
        out[2] = characters[(bits >> 6) & 63];
        out[3] = characters[bits & 63];
    }
}

bool decodeOneByOne(const char* text, std::size_t groups, char* out, Alphabet alphabet) {
    const SextetTable& table = alphabet == Alphabet::standard ? kStandardSextets : kUrlSextets;
    for (std::size_t g = 0; g < groups; ++g, text += 4, out += 3) {
        const int a = table.values[static_cast<unsigned char>(text[0])];
        const int b = table.values[static_cast<unsigned char>(text[1])];
        const int c = table.values[static_cast<unsigned char>(text[2])];
        const int d = table.values[static_cast<unsigned char>(text[3])];
        if ((a | b | c | d) < 0) {
            return false;
        }
        const auto bits = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
        out[0] = static_cast<char>(bits >> 16);
        out[1] = static_cast<char>((bits >> 8) & 0xff);
        out[2] = static_cast<char>(bits & 0xff);
    }
    return true;
}

bool wide() {
#if defined(__x86_64__)
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

void encode(const char* data, std::size_t groups, char* out, Alphabet alphabet) {
#if defined(__x86_64__)
    if (wide()) {
        encodeWide(data, groups, out, alphabet);
    }
#endif
    encodeOneByOne(data, groups, out, alphabet);
}

bool decode(const char* text, std::size_t groups, char* out, Alphabet alphabet) {
#if defined(__x86_64__)
    if (wide()) {
        const bool taken = alphabet == Alphabet::standard ? decodeWideStandard(text, groups, out)
                                                          : decodeWide(text, groups, out, alphabet);
        if (!taken) {
            return false;
        }
    }
#endif
    return decodeOneByOne(text, groups, out, alphabet);
}

}  // namespace brimvale::base64_groups
