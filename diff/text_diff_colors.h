#pragma once

#include "foundation/theme/adaptive_color.h"

namespace brimvale::text_diff_colors {

// Colours of the result rows; each resolves when drawn.
inline constexpr AdaptiveColor removedLine{0xFCE9E8, 0x3A1F22};
inline constexpr AdaptiveColor addedLine{0xE3F5E9, 0x173323};
inline constexpr AdaptiveColor removedSpan{0xF5B8B4, 0x7A3036};
inline constexpr AdaptiveColor addedSpan{0xA9E2BD, 0x22633E};
inline constexpr AdaptiveColor missingLine{0xF1F3F6, 0x1A2329};

}  // namespace brimvale::text_diff_colors
