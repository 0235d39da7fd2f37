#pragma once

#include "platform/terminal_engine/terminal_engine.h"

#include <optional>
#include <string>

namespace brimvale {

// What xterm 379 sends, with metaSendsEscape and its default formatOtherKeys (CSI 27 ; m ; k ~),
// while a program asked for modifyOtherKeys `level` (1 or 2), for the key of `character` with
// `modifiers`: the character as typed, Shift applied (a letter with Ctrl comes lower case). None
// where xterm sends what it sends without modifyOtherKeys: a plain key, and at level 1 a key
// without Ctrl. Level 1 keeps every control character X makes (Ctrl+I, J, M, [, Ctrl+2, Ctrl+/)
// and encodes the rest with Ctrl and Shift only; level 2 encodes every key with Ctrl or Alt, and
// with Shift alone the letters, the signs from @ to ~ and Space.
std::optional<std::string> xtermOtherKeysText(int level, char32_t character, TerminalModifiers modifiers);

// The same for Enter, Tab, Backspace and Escape; none for the other keys, which modifyOtherKeys
// leaves, and where xterm sends what it sends without it.
std::optional<std::string> xtermOtherKeysKey(int level, TerminalKey key, TerminalModifiers modifiers);

}  // namespace brimvale
