/*
 * Builds the default terminal appearance once, on the first call, and returns a reference to that
 * same constant object on later calls.
 */
#include "terminal/workspace/terminal_palette.h"

namespace brimvale {

const PlinketTerminalAppearance& terminalDefaultAppearance() {
    static const PlinketTerminalAppearance appearance = [] {
        PlinketTerminalTheme theme = PlinketTerminalTheme::midnightBloom();
        // These hex values repeat navy900, mist100 and slate600 from terminal_palette, so change
        // both together.
        theme.background = PlinketTerminalColor::fromHex(0x1B293C);
        theme.foreground = PlinketTerminalColor::fromHex(0xE9F0FA);
        theme.cursor = PlinketTerminalColor::fromHex(0xE9F0FA);
        theme.selectionBackground = PlinketTerminalColor::fromHex(0x445C7B);
        theme.selectionForeground = PlinketTerminalColor::fromHex(0xE9F0FA);
        PlinketTerminalAppearance result;
        result.theme = theme;
        result.fontSize = 13;
        return result;
    }();
    return appearance;
}

}  // namespace brimvale
