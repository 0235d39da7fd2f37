#pragma once

#include "foundation/theme/app_theme.h"

namespace brimvale {

// The colours of the account pages, resolved when drawn so a theme change recolours them at once.
struct AccountColors {
    static constexpr AdaptiveColor pageBackground{0xF4F6F8, 0x090A0C};
    // Cards and the feedback editor.
    static constexpr AdaptiveColor cardBackground = AppTheme::panelBackground;
    // Dividers inside cards.
    static constexpr AdaptiveColor separator = AppTheme::border;
    // Secondary texts, row symbols, trailing symbols.
    static constexpr AdaptiveColor secondaryText = AppTheme::secondaryText;
    // Text buttons and the avatar disc.
    static constexpr AdaptiveColor accent = AppTheme::toolAccent;
    static constexpr AdaptiveColor avatarInitial{0x084D81, 0xB5D7F1};
};

}  // namespace brimvale
