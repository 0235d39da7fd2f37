/*
 * Measures how well text in a screenshot stands out: areaContrast counts the colours of an area,
 * takes the commonest as the background, then keeps the colour with the highest contrastRatio
 * against it. keepScreenshot stands apart and writes nothing unless the environment names a
 * folder.
 */
#include "testing/support/pixel_contrast.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace brimvale::testing {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    // The lighter goes on top, so the order of the arguments does not matter: black and white give
    // (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

AreaContrast areaContrast(const QImage& image, const QRect& area) {
    // An area wholly outside the image leaves no counts, so both colours stay invalid and the
    // ratio 1.
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Alpha is forced to opaque, so pixels that differ in it alone count as one colour.
            ++counts[image.pixel(x, y) | 0xFF000000u];
        }
    }
    AreaContrast result;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            result.background = QColor::fromRgb(it.key());
        }
    }
    result.text = result.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrastRatio(QColor::fromRgb(it.key()), result.background);
        if (ratio > result.ratio) {
            result.ratio = ratio;
            result.text = QColor::fromRgb(it.key());
        }
    }
    return result;
}

void keepScreenshot(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("BRIMVALE_TEST_SCREENSHOTS");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace brimvale::testing
