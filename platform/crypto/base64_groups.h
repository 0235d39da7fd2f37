#pragma once

#include <cstddef>

namespace brimvale::base64_groups {

enum class Alphabet { standard, url };

// Whole groups only, no padding: three bytes become four characters and back. A file chunk is
// 10,922 groups each way, for every chunk sent or received, so where the processor has AVX2 the
// groups go 24 bytes to 32 characters (and back) at a time, and one group at a time elsewhere.

// Writes groups * 4 characters of `data`'s first groups * 3 bytes.
void encode(const char* data, std::size_t groups, char* out, Alphabet alphabet);

// Writes groups * 3 bytes of `text`'s first groups * 4 characters; false, with `out` left in
// any state, when one of them is outside the alphabet ("=" included).
bool decode(const char* text, std::size_t groups, char* out, Alphabet alphabet);

// The same, one group at a time: what the wide form is held against.
void encodeOneByOne(const char* data, std::size_t groups, char* out, Alphabet alphabet);
bool decodeOneByOne(const char* text, std::size_t groups, char* out, Alphabet alphabet);

// Whether encode() and decode() take the wide form on this processor.
bool wide();

}  // namespace brimvale::base64_groups
