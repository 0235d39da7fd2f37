#pragma once

#include "platform/terminal_engine/terminal_engine.h"

#include <memory>

namespace brimvale {

// The terminal engine over libvterm. libvterm parses, keeps the screen and encodes input; this
// layer adds what it lacks: the scrollback ring, the selection, the colour commands (palette,
// default, cursor and selection colours with their resets), bracketed-paste tracking and the
// paste check.
std::unique_ptr<TerminalEngine> makeLibvtermTerminalEngine(int rows, int columns, TerminalEngine::Events events);

}  // namespace brimvale
