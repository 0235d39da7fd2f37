#pragma once

#include "foundation/theme/adaptive_color.h"

namespace brimvale {

// The colours the capture tools' panels draw with, light and dark.
struct PanelPalette {
    static constexpr AdaptiveColor surface{0xFFFFFF, 0x151E23};
    static constexpr AdaptiveColor text{0x142541, 0xEFF4F8};
    static constexpr AdaptiveColor secondaryText{0x4C5F7D, 0xA5B8C9};
    static constexpr AdaptiveColor danger{0xB82829, 0xFF655E};
    static constexpr AdaptiveColor warning{0x805500, 0xFFC043};
};

}  // namespace brimvale
