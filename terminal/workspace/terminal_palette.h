#pragma once

#include "terminal/plinket/terminal_appearance.h"

#include <QColor>

namespace brimvale::terminal_palette {

// The navy palette the terminal's own controls are drawn in, matching the terminal's colours.
inline const QColor navy900{0x1B, 0x29, 0x3C};
inline const QColor navy800{0x26, 0x34, 0x4A};
inline const QColor navy750{0x28, 0x36, 0x4B};
inline const QColor navy700{0x31, 0x41, 0x58};
inline const QColor slate600{0x44, 0x5C, 0x7B};
inline const QColor slate550{0x45, 0x58, 0x70};
inline const QColor slate400{0x6D, 0x87, 0xA6};
inline const QColor sky300{0x83, 0xAE, 0xE0};
inline const QColor mist200{0xC9, 0xD5, 0xE4};
inline const QColor mist100{0xE9, 0xF0, 0xFA};

}  // namespace brimvale::terminal_palette

namespace brimvale {

// Midnight Bloom on the navy background, 13 points.
const PlinketTerminalAppearance& terminalDefaultAppearance();

}  // namespace brimvale
