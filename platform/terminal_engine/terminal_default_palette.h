#pragma once

#include "platform/terminal_engine/terminal_engine.h"

#include <array>

namespace brimvale {

// The xterm colours: 16 named ones, the 6x6x6 cube and the grey ramp.
std::array<TerminalRgb, 256> defaultTerminalPalette();

}  // namespace brimvale
