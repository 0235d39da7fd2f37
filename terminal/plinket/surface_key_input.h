#pragma once

#include "platform/terminal_engine/terminal_engine.h"

class QKeyEvent;

namespace brimvale {

enum class SurfaceShortcut { none, copy, paste, pasteSelection, zoomIn, zoomOut, zoomReset };

// The terminal's own keys: Ctrl+Shift+C and Ctrl+Shift+V copy and paste; Shift+Insert pastes the
// primary selection, as xterm and the middle button do; Ctrl+Shift+= (or Ctrl+=, Ctrl++), Ctrl+-
// and Ctrl+0 make the font larger, smaller and the theme's size again.
SurfaceShortcut surfaceShortcut(const QKeyEvent& event);

enum class ScrollbackKey { none, pageUp, pageDown, top, bottom };

// Shift+PageUp and Shift+PageDown (half a screen, as in xterm), Shift+Home and Shift+End (the
// oldest line, the screen again): the scrollback's keys while the normal screen shows. On the
// alternate screen, which has no scrollback, they are the program's.
ScrollbackKey scrollbackKey(const QKeyEvent& event);

// A Ctrl key (or Ctrl+Alt key) the shell reads: a letter, a key whose Ctrl makes a control
// character in xterm (Ctrl+@ to Ctrl+_, Ctrl+Space, Ctrl+2 to Ctrl+8, Ctrl+/, Ctrl+?, with Shift
// where the sign needs it) and the keys of no character (arrows, Enter, Tab, F-keys). The window's shortcuts (Ctrl+W, Ctrl+Q, Ctrl+D among
// them) must not take these while the terminal has focus; other Ctrl keys (Ctrl+, for Settings)
// are the application's first, and reach the terminal when no shortcut takes them.
bool isShellControlKey(const QKeyEvent& event);

// A key the program in the terminal reads before any of the window's shortcuts: the shell's
// Ctrl keys above, every function key with or without modifiers (htop and mc quit with F10, sort
// and move with F6), and every Alt key (readline's Alt+F and Alt+D, an editor's Meta keys), which
// would otherwise open the window's menus by their access keys. Ctrl+Tab is the way out, taken by
// the application before this is asked.
bool belongsToTheProgram(const QKeyEvent& event);

// Sends one key press to the engine; false when the key means nothing to a terminal (a lone
// modifier, for example).
bool sendKeyToEngine(TerminalEngine& engine, const QKeyEvent& event);

// Text committed by an input method, unless it holds a control character.
bool isCommittableText(const QString& text);

}  // namespace brimvale
