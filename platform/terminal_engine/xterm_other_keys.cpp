/*
 * Encodes modified keys as sequences of the form ESC [ 27 ; modifiers ; code ~, one function
 * taking characters and the other named keys. Level 1 prefers the traditional control bytes where
 * a key has them, while higher levels encode nearly every combination. An empty optional means
 * these rules give the key no bytes, as they do at level 0 or below.
 */
#include "platform/terminal_engine/xterm_other_keys.h"

namespace brimvale {

namespace {

// The control character X's keyboard mapping makes of Ctrl and `c`, if any.
std::optional<char> controlOf(char32_t c) {
    if ((c >= U'@' && c < 0x7f) || c == U' ') {
        return static_cast<char>(c & 0x1f);
    }
    if (c == U'2') {
        return '\0';
    }
    if (c >= U'3' && c <= U'7') {
        return static_cast<char>(0x1b + (c - U'3'));
    }
    if (c == U'8') {
        return '\x7f';
    }
    if (c == U'/') {
        return '\x1f';
    }
    return std::nullopt;
}

// One plus 1 for Shift, 2 for Alt and 4 for Ctrl, so Shift+Ctrl gives 6; `withAlt` false leaves
// Alt out even when it is held.
int parameter(TerminalModifiers modifiers, bool withAlt = true) {
    return 1 + (modifiers.shift ? 1 : 0) + (withAlt && modifiers.alt ? 2 : 0) + (modifiers.control ? 4 : 0);
}

std::string encoded(int modifierParameter, char32_t code) {
    return "\x1b[27;" + std::to_string(modifierParameter) + ';' + std::to_string(static_cast<unsigned>(code)) + '~';
}

std::string escaped(bool alt, std::string bytes) {
    return alt ? '\x1b' + bytes : bytes;
}

}  // namespace

std::optional<std::string> xtermOtherKeysText(int level, char32_t character, TerminalModifiers modifiers) {
    if (level <= 0) {
        return std::nullopt;
    }
    // Shift on a to z reports the capital: `a` (97) goes out as 65.
    const char32_t code = modifiers.shift && character >= U'a' && character <= U'z' ? character - 0x20 : character;
    if (level == 1) {
        if (!modifiers.control) {
            return std::nullopt;
        }
        if (const auto control = controlOf(character)) {
            return escaped(modifiers.alt, std::string(1, *control));
        }
        // Level 1 leaves Alt out of the number, and sends no ESC for it.
        return encoded(parameter(modifiers, false), code);
    }
    // Shift alone is encoded only for a space and `@` to `~`; `!` gives nothing, as its character
    // already shows the Shift.
    if (!modifiers.control && !modifiers.alt) {
        if (!modifiers.shift || !((code >= U'@' && code < 0x7f) || code == U' ')) {
            return std::nullopt;
        }
    }
    return encoded(parameter(modifiers), code);
}

std::optional<std::string> xtermOtherKeysKey(int level, TerminalKey key, TerminalModifiers modifiers) {
    const bool any = modifiers.shift || modifiers.alt || modifiers.control;
    if (level <= 0 || !any) {
        return std::nullopt;
    }
    const bool altOnly = modifiers.alt && !modifiers.shift && !modifiers.control;
    switch (key) {
        case TerminalKey::enter:
            // Alt+Enter is xterm's own (its full-screen toggle) and reaches no program there; it
            // stays ESC CR.
            if (altOnly) {
                return std::nullopt;
            }
            // Shift+Alt+Enter is numbered 2 at level 1 and 4 at level 2.
            return encoded(parameter(modifiers, level == 2), 13);
        case TerminalKey::tab:
            if (level == 1) {
                if (modifiers.shift) {
                    return "\x1b[Z";
                }
                // Alt wins over Ctrl here, so Ctrl+Alt+Tab sends ESC and a tab, and only Ctrl+Tab
                // is encoded.
                return modifiers.alt ? "\x1b\t" : encoded(parameter(modifiers), 9);
            }
            if (modifiers.shift && !modifiers.alt && !modifiers.control) {
                return "\x1b[Z";
            }
            return encoded(parameter(modifiers), 9);
        case TerminalKey::backspace:
            if (level == 1 || (modifiers.control && !modifiers.shift && !modifiers.alt)) {
                // Ctrl alone comes here above level 1 too, and sends a bare 0x08.
                return escaped(level == 1 && modifiers.alt, modifiers.control ? "\x08" : "\x7f");
            }
            return encoded(parameter(modifiers), modifiers.control ? 8 : 127);
        case TerminalKey::escape:
            if (level == 1) {
                // Alt decides that the key is encoded yet stays out of the number: Ctrl+Alt+Escape
                // gives 5.
                if (modifiers.alt && (modifiers.shift || modifiers.control)) {
                    return encoded(parameter(modifiers, false), 27);
                }
                return escaped(modifiers.alt, "\x1b");
            }
            return encoded(parameter(modifiers), 27);
        default:
            return std::nullopt;
    }
}

}  // namespace brimvale
