#pragma once

#include "platform/terminal_engine/terminal_engine.h"

#include <optional>
#include <string_view>

namespace brimvale {

// X11 colour specifications as programs write them in OSC colour commands: "rgb:R/G/B" with one
// to four hexadecimal digits per channel, and "#RGB", "#RRGGBB", "#RRRGGGBBB", "#RRRRGGGGBBBB".
std::optional<TerminalRgb> parseColorSpec(std::string_view spec);
// "rgb:RRRR/GGGG/BBBB", as terminals answer colour queries.
std::string colorSpec(TerminalRgb color);

}  // namespace brimvale
