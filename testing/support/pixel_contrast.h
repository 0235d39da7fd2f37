#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace brimvale::testing {

// The contrast ratio of two opaque colours as the accessibility guidelines define it: from 1
// (the same) to 21 (black on white). Body text needs at least 4.5.
double contrastRatio(const QColor& first, const QColor& second);

// What a reader sees in one area of a screenshot: the colour most of its pixels have (what the
// text stands on) and the pixel that differs most from it (the core of the glyphs).
struct AreaContrast {
    QColor background;
    QColor text;
    double ratio = 1;
};
AreaContrast areaContrast(const QImage& image, const QRect& area);

// Saves a screenshot under the folder named by BRIMVALE_TEST_SCREENSHOTS, when it is set, so
// a person can look at what a test checked.
void keepScreenshot(const QImage& image, const QString& name);

}  // namespace brimvale::testing
