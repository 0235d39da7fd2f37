#pragma once

namespace brimvale {

// Whether libvterm adds this code point to the character before it, by libvterm's own table
// of combining marks (older than current Unicode). Asked of a private libvterm once per code
// point and thread, then remembered.
bool vtermCombines(char32_t codePoint);

}  // namespace brimvale
