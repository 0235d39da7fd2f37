#pragma once

#include <string>

namespace brimvale {

// The bytes xterm sends for Ctrl (with Alt when `alt`) and the key of `character`, with its
// modifyOtherKeys off: the control character X makes of it (Ctrl+J a line feed, Ctrl+[ an
// escape, Ctrl+2 and Ctrl+Space NUL, Ctrl+3 to Ctrl+7 ESC to US, Ctrl+8 and Ctrl+? DEL, Ctrl+/ US), the
// character itself for a key that makes none (Ctrl+1, Ctrl+.), and Alt as an ESC before it.
std::string xtermControlKey(char32_t character, bool alt);

}  // namespace brimvale
