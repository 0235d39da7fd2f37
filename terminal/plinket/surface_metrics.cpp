/*
 * Derives from the chosen font a cell of whole pixels and a font adjusted to fill it.
 * forAppearance picks the font and leaves the measuring to forFont.
 */
#include "terminal/plinket/surface_metrics.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

namespace brimvale {

SurfaceMetrics SurfaceMetrics::forAppearance(const PlinketTerminalAppearance& appearance) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (const auto family = appearance.trimmedFontFamily()) {
        font.setFamily(*family);
    }
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(appearance.clampedFontSize().value_or(kDefaultFontSize));
    font.setKerning(false);
    return forFont(font);
}

SurfaceMetrics SurfaceMetrics::forFont(const QFont& given) {
    QFont font = given;
    const QFontMetricsF metrics(font);
    SurfaceMetrics result;
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
    // Rounded up and at least 1, so a division by the cell width cannot meet zero. An advance of
    // 7.8 gives a cell of 8, and the remaining 0.2 becomes letter spacing.
    result.cellWidth = std::max(1, static_cast<int>(std::ceil(advance)));
    // Each character then advances by exactly one cell, so a run of cells is drawn as one text.
    font.setLetterSpacing(QFont::AbsoluteSpacing, result.cellWidth - advance);
    result.font = font;
    result.cellHeight = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    result.ascent = static_cast<int>(std::ceil(metrics.ascent()));
    return result;
}

}  // namespace brimvale
