/*
 * Builds the 256-entry colour table from 16 fixed values, a computed colour cube and a computed
 * grey ramp, in that index order.
 */
#include "platform/terminal_engine/terminal_default_palette.h"

namespace brimvale {

std::array<TerminalRgb, 256> defaultTerminalPalette() {
    std::array<TerminalRgb, 256> palette{};
    const std::uint32_t named[16] = {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
                                     0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
    for (int i = 0; i < 16; ++i) {
        palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(named[i] >> 16),
                                                static_cast<std::uint8_t>(named[i] >> 8),
                                                static_cast<std::uint8_t>(named[i])};
    }
    const std::uint8_t levels[6] = {0, 95, 135, 175, 215, 255};
    for (int i = 0; i < 216; ++i) {
        // The offset is read as three base-6 digits, red first. Offset 37 has digits 1, 0, 1, so
        // entry 53 is {95, 0, 95}.
        palette[static_cast<std::size_t>(16 + i)] = {levels[i / 36], levels[(i / 6) % 6], levels[i % 6]};
    }
    for (int i = 0; i < 24; ++i) {
        // Runs from 8 to 238, so it stays within a byte.
        const auto grey = static_cast<std::uint8_t>(8 + 10 * i);
        palette[static_cast<std::size_t>(232 + i)] = {grey, grey, grey};
    }
    return palette;
}

}  // namespace brimvale
