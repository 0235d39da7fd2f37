#pragma once

#include <QColor>

#include <cstdint>

namespace brimvale {

// Whether windows are drawn light or dark.
enum class Appearance { light, dark };

// The appearance windows are drawn in now. AppThemeController sets it; until then it is light.
// Read it while painting, on the main thread.
Appearance currentAppearance();
void setCurrentAppearance(Appearance appearance);

// A colour with one value for the light and one for the dark appearance, each an opaque sRGB
// colour written 0xRRGGBB. It is resolved when drawn, so a theme change recolours every window
// that repaints without rebuilding anything.
struct AdaptiveColor {
    std::uint32_t light;
    std::uint32_t dark;

    QColor resolved(Appearance appearance) const;
    // The value for the appearance windows are drawn in now; call it from paint code.
    QColor resolved() const { return resolved(currentAppearance()); }

    friend constexpr bool operator==(const AdaptiveColor&, const AdaptiveColor&) = default;
};

}  // namespace brimvale
