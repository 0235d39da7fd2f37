#pragma once

#include "foundation/theme/app_theme.h"

#include <QStringView>

namespace brimvale {

// The palette of the tool pages (tasks, API debugger, downloads, container manager, disk
// clean-up, archives and the others).
struct ToolPalette {
    static constexpr AdaptiveColor pageBackground{0xF8FAFD, 0x0D1519};
    // Fields and rows.
    static constexpr AdaptiveColor raisedBackground{0xF3F7FD, 0x172127};
    static constexpr AdaptiveColor panelBackground = AppTheme::panelBackground;
    static constexpr AdaptiveColor border = AppTheme::border;
    static constexpr AdaptiveColor primaryText{0x142541, 0xEFF4F8};
    static constexpr AdaptiveColor secondaryText = AppTheme::secondaryText;
    static constexpr AdaptiveColor accent = AppTheme::toolAccent;
    static constexpr AdaptiveColor success{0x137740, 0x30D575};
    static constexpr AdaptiveColor danger{0xB82829, 0xFF655E};
    static constexpr AdaptiveColor warning{0x805500, 0xFFC043};
    static constexpr AdaptiveColor purple{0x6945AE, 0xA55FFF};
    static constexpr AdaptiveColor neutral{0x556576, 0x91A0B3};

    // The colour a tool names in its data: "blue" the accent, "green" success, "red" danger,
    // "yellow" warning, "purple" purple, and any other name the neutral grey.
    static AdaptiveColor named(QStringView name);
};

}  // namespace brimvale
