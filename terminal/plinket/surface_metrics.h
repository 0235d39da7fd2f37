#pragma once

#include "terminal/plinket/terminal_appearance.h"

#include <QFont>

namespace brimvale {

// The font a surface draws with and the size of one cell in it.
struct SurfaceMetrics {
    static constexpr double kDefaultFontSize = 13;
    static constexpr int kPadding = 4;

    QFont font;
    int cellWidth = 8;
    int cellHeight = 16;
    int ascent = 12;

    // The appearance's family (else the desktop's fixed-width font) at its size, in points.
    static SurfaceMetrics forAppearance(const PlinketTerminalAppearance& appearance);
    static SurfaceMetrics forFont(const QFont& font);
};

}  // namespace brimvale
