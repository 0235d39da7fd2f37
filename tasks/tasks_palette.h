#pragma once

#include "foundation/theme/adaptive_color.h"
#include "foundation/theme/tool_palette.h"

#include <QStringView>

namespace brimvale {

// The colours every tool page draws with. Each resolves when drawn (AdaptiveColor), so a theme
// change recolours a page at its next repaint.
struct TasksPalette {
    static constexpr AdaptiveColor surface = ToolPalette::panelBackground;
    static constexpr AdaptiveColor text = ToolPalette::primaryText;
    static constexpr AdaptiveColor secondaryText = ToolPalette::secondaryText;
    static constexpr AdaptiveColor border = ToolPalette::border;
    static constexpr AdaptiveColor fieldBackground = ToolPalette::raisedBackground;
    static constexpr AdaptiveColor accent = ToolPalette::accent;
    static constexpr AdaptiveColor danger = ToolPalette::danger;
    static constexpr AdaptiveColor warning = ToolPalette::warning;
    static constexpr AdaptiveColor success = ToolPalette::success;
    static constexpr AdaptiveColor background = ToolPalette::pageBackground;
};

// The same colours under the names the pages use for them.
inline constexpr AdaptiveColor tasksPageBackground = TasksPalette::background;
inline constexpr AdaptiveColor tasksCardBackground = TasksPalette::surface;
inline constexpr AdaptiveColor tasksControlBackground = TasksPalette::fieldBackground;
inline constexpr AdaptiveColor tasksPrimaryText = TasksPalette::text;
inline constexpr AdaptiveColor tasksSecondaryText = TasksPalette::secondaryText;
inline constexpr AdaptiveColor tasksBorder = TasksPalette::border;
inline constexpr AdaptiveColor tasksAccent = TasksPalette::accent;
inline constexpr AdaptiveColor tasksGreen = TasksPalette::success;
inline constexpr AdaptiveColor tasksRed = TasksPalette::danger;
inline constexpr AdaptiveColor tasksAmber = TasksPalette::warning;

// The colour a project or status names under "color": "blue", "yellow", "green", "purple" and
// "red" exactly (letter case counts, nothing is trimmed); anything else is the neutral grey.
AdaptiveColor paletteColor(QStringView name);

}  // namespace brimvale
