#pragma once

#include "foundation/theme/adaptive_color.h"

namespace brimvale {

// The colours of the sidebar column and the compact rail: blue with white in the light
// appearance, near-black with blue icons in the dark one.
struct TolmSidebarPalette {
    static constexpr AdaptiveColor background{0x0152EA, 0x0D1519};
    static constexpr AdaptiveColor text{0xFFFFFF, 0xEFF4F8};
    static constexpr AdaptiveColor secondaryText{0xE3F2FF, 0xA5B8C9};
    static constexpr AdaptiveColor icon{0xF5FCFF, 0x0099FF};
    static constexpr AdaptiveColor highlight{0xDDF3FF, 0x10374D};
    static constexpr AdaptiveColor highlightText{0x063777, 0xEFF4F8};
    static constexpr AdaptiveColor highlightIcon{0x063777, 0x8BC9FF};

    // The floating label of the compact rail.
    static constexpr AdaptiveColor themeSurface{0xFFFFFF, 0x151E23};
    static constexpr AdaptiveColor themeText{0x142541, 0xEFF4F8};
    static constexpr AdaptiveColor themeBorder{0xD2DEEF, 0x303E47};
};

}  // namespace brimvale
