#pragma once

#include "platform/terminal_engine/terminal_engine.h"

class QKeyEvent;

namespace brimvale {

enum class SurfaceShortcut { none, copy, paste, zoomIn, zoomOut, zoomReset };

// The terminal's own keys: Ctrl+Shift+C and Ctrl+Shift+V copy and paste; Ctrl+Shift+= (or
// Ctrl+=, Ctrl++), Ctrl+- and Ctrl+0 make the font larger, smaller and the theme's size again.
SurfaceShortcut surfaceShortcut(const QKeyEvent& event);

// A Ctrl key without Shift or Alt (or with Alt only): the shell gets it, so the window's
// shortcuts (Ctrl+W, Ctrl+Q, Ctrl+D among them) must not take it while the terminal has focus.
bool isShellControlKey(const QKeyEvent& event);

// Sends one key press to the engine; false when the key means nothing to a terminal (a lone
// modifier, for example).
bool sendKeyToEngine(TerminalEngine& engine, const QKeyEvent& event);

// Text committed by an input method, unless it holds a control character.
bool isCommittableText(const QString& text);

}  // namespace brimvale
