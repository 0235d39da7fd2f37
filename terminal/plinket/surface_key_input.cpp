/*
 * Sorts a Qt key press by who it belongs to and turns it into engine input, from the event alone
 * and with no state kept. surfaceShortcut and scrollbackKey name an action of the view,
 * isShellControlKey and belongsToTheProgram say whether the terminal's program comes before the
 * window's shortcuts, and sendKeyToEngine does the sending. The groups overlap: sendKeyToEngine
 * does not look for shortcuts, so a Ctrl+Shift+C handed to it goes to the engine. A caller that
 * wants the action must ask for it first.
 */
#include "terminal/plinket/surface_key_input.h"

#include <QKeyEvent>

#include <optional>

namespace brimvale {

namespace {

// The fields are filled by position: shift, alt, control. Meta counts as Alt, so either key gives
// the engine the same modifier.
TerminalModifiers modifiersOf(const QKeyEvent& event) {
    const auto m = event.modifiers();
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier) || m.testFlag(Qt::MetaModifier),
            m.testFlag(Qt::ControlModifier)};
}

// Keys the engine knows by name rather than by character. Qt reports Shift+Tab as Key_Backtab,
// which shares Tab's entry here, so the shift has to travel in the modifiers.
std::optional<TerminalKey> specialKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return TerminalKey::enter;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return TerminalKey::tab;
        case Qt::Key_Backspace: return TerminalKey::backspace;
        case Qt::Key_Escape: return TerminalKey::escape;
        case Qt::Key_Up: return TerminalKey::up;
        case Qt::Key_Down: return TerminalKey::down;
        case Qt::Key_Left: return TerminalKey::left;
        case Qt::Key_Right: return TerminalKey::right;
        case Qt::Key_Insert: return TerminalKey::insert;
        case Qt::Key_Delete: return TerminalKey::deleteForward;
        case Qt::Key_Home: return TerminalKey::home;
        case Qt::Key_End: return TerminalKey::end;
        case Qt::Key_PageUp: return TerminalKey::pageUp;
        case Qt::Key_PageDown: return TerminalKey::pageDown;
        default: break;
    }
    // Counts from f1, so f1 to f12 must stay consecutive in TerminalKey: Key_F5 is 4 past Key_F1
    // and becomes f1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return static_cast<TerminalKey>(static_cast<int>(TerminalKey::f1) + (key - Qt::Key_F1));
    }
    return std::nullopt;
}

// The character a Ctrl combination stands for: the unshifted letter or symbol of the key.
std::optional<char32_t> controlCharacter(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<char32_t>(U'a' + (key - Qt::Key_A));
    }
    if (key == Qt::Key_Space) {
        return U' ';
    }
    // Qt's key codes equal ASCII in this range: Key_BracketLeft (0x5b) gives '['. Modifier keys
    // have far larger codes and end in nullopt.
    if (key >= 0x20 && key < 0x7f) {
        return static_cast<char32_t>(key);
    }
    return std::nullopt;
}

}  // namespace

SurfaceShortcut surfaceShortcut(const QKeyEvent& event) {
    // The mask drops the keypad flag, so Ctrl with the keypad's plus zooms too, while an added Alt
    // or Meta still defeats the exact comparisons below.
    const auto m = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    if ((m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)) &&
        (key == Qt::Key_Equal || key == Qt::Key_Plus)) {
        return SurfaceShortcut::zoomIn;
    }
    if (m == Qt::ControlModifier && key == Qt::Key_Minus) {
        return SurfaceShortcut::zoomOut;
    }
    if (m == Qt::ControlModifier && key == Qt::Key_0) {
        return SurfaceShortcut::zoomReset;
    }
    if (m == Qt::ShiftModifier && key == Qt::Key_Insert) {
        return SurfaceShortcut::pasteSelection;
    }
    if (m != (Qt::ControlModifier | Qt::ShiftModifier)) {
        return SurfaceShortcut::none;
    }
    if (event.key() == Qt::Key_C) {
        return SurfaceShortcut::copy;
    }
    if (event.key() == Qt::Key_V) {
        return SurfaceShortcut::paste;
    }
    return SurfaceShortcut::none;
}

// Judges the key alone; which screen is showing is for the caller to check.
ScrollbackKey scrollbackKey(const QKeyEvent& event) {
    const auto m = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (m != Qt::ShiftModifier) {
        return ScrollbackKey::none;
    }
    switch (event.key()) {
        case Qt::Key_PageUp: return ScrollbackKey::pageUp;
        case Qt::Key_PageDown: return ScrollbackKey::pageDown;
        case Qt::Key_Home: return ScrollbackKey::top;
        case Qt::Key_End: return ScrollbackKey::bottom;
        default: return ScrollbackKey::none;
    }
}

bool isShellControlKey(const QKeyEvent& event) {
    const auto m = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const auto withoutShift = m & ~Qt::ShiftModifier;
    if (withoutShift != Qt::ControlModifier && withoutShift != (Qt::ControlModifier | Qt::AltModifier)) {
        return false;
    }
    // The keys a shell reads with Ctrl: the letters, the signs and digits whose Ctrl makes a
    // control character, and the keys of no character (an arrow moves a word). Any other Ctrl key
    // sends its own character, which no program reads as a command. Ctrl+Shift with a letter or a
    // key of no character stays the window's and the surface's (Ctrl+Shift+C copies).
    const int key = event.key();
    switch (key) {
        case Qt::Key_Space:
        case Qt::Key_At:
        case Qt::Key_BracketLeft:
        case Qt::Key_Backslash:
        case Qt::Key_BracketRight:
        case Qt::Key_AsciiCircum:
        case Qt::Key_Underscore:
        case Qt::Key_QuoteLeft:
        case Qt::Key_BraceLeft:
        case Qt::Key_Bar:
        case Qt::Key_BraceRight:
        case Qt::Key_AsciiTilde:
        case Qt::Key_Question:
        case Qt::Key_Slash:
            return true;
        default:
            // Shift is accepted for these digits. 0 lies outside the range, which leaves Ctrl+0 to
            // the zoom reset.
            if (key >= Qt::Key_2 && key <= Qt::Key_8) {
                return true;
            }
            return m == withoutShift && ((key >= Qt::Key_A && key <= Qt::Key_Z) || specialKey(key).has_value());
    }
}

bool belongsToTheProgram(const QKeyEvent& event) {
    if (isShellControlKey(event)) {
        return true;
    }
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return true;
    }
    // Shift is not in this mask, so Alt+Shift+F counts as an Alt key. A modifier pressed while Alt
    // is held is no command yet and is not claimed.
    const auto m = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool modifierAlone = key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Control ||
                               key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_unknown;
    return m == Qt::AltModifier && !modifierAlone;
}

bool sendKeyToEngine(TerminalEngine& engine, const QKeyEvent& event) {
    TerminalModifiers modifiers = modifiersOf(event);
    if (event.key() == Qt::Key_Backtab) {
        modifiers.shift = true;
    }
    // Comes before the text: Enter, Tab and Escape carry control characters as their text, which
    // the loop below would drop.
    if (const auto key = specialKey(event.key())) {
        engine.key(*key, modifiers);
        return true;
    }
    // Works from the key code, since with Ctrl held event.text() is usually a control character
    // already. Ctrl+C reaches the engine as 'c' with the control flag; a lone Ctrl has no
    // character and returns false.
    if (modifiers.control) {
        if (const auto c = controlCharacter(event.key())) {
            engine.text(*c, modifiers);
            return true;
        }
        return false;
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return false;
    }
    // Shift is already in the text, but modifyOtherKeys' level 2 still names it; Alt is sent as
    // the ESC prefix.
    const TerminalModifiers textModifiers{modifiers.shift, modifiers.alt, false};
    // Goes by whole code points, so an emoji stored as two UTF-16 units is sent as one character.
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7f) {
            continue;
        }
        engine.text(c, textModifiers);
    }
    return true;
}

// One control character rejects the whole text: "a\nb" is refused, not shortened. Empty text is
// refused too.
bool isCommittableText(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20) {
            return false;
        }
    }
    return !text.isEmpty();
}

}  // namespace brimvale
