#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brimvale {

// Where each key of the wire's key codes sits on a keyboard, as an XKB key name ("AC01" is the
// key right of Caps Lock, whatever letter the layout puts on it). Wire key codes name positions,
// not characters, and so do XKB names; the keymap of the running X server turns a name into its
// key code. The one table both ways: the host presses keys by it, the controlling side reads
// pressed keys back through it.
//
// Modifiers follow what each side's users press for the same shortcut: the wire's Command keys
// are Linux's Control keys and the wire's Control keys are the Super keys, so Ctrl+C here is
// Command-C there and back. The Function key has no XKB counterpart.
struct VirtualKeyPosition {
    std::uint16_t virtualKey = 0;
    std::string_view xkbName;
};

// The XKB key name of a wire key code; nothing for codes without a key here.
std::optional<std::string_view> xkbKeyName(std::uint16_t virtualKey);

// The wire key code of an XKB key name; nothing for keys the wire has no code for.
std::optional<std::uint16_t> virtualKeyForXkbName(std::string_view xkbName);

// Every entry, in key-code order.
const VirtualKeyPosition* virtualKeyPositionsBegin();
const VirtualKeyPosition* virtualKeyPositionsEnd();

// What the wire's modifier flags mean here, as X modifier bits (Shift 1, Lock 2, Control 4,
// Mod1 8 for Alt, Mod4 64 for Super). Bits without a counterpart are dropped.
std::uint16_t xModifiersForFlags(std::uint64_t flags);
std::uint64_t flagsForXModifiers(std::uint16_t xModifiers);

}  // namespace brimvale
