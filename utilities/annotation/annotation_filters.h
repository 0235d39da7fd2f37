#pragma once

#include <QImage>
#include <QRect>

namespace brimvale {

// The two picture filters of the mosaic and blur marks, on premultiplied 32-bit ARGB images
// (QImage::Format_ARGB32_Premultiplied), changing only the pixels of `area` (image rows counted from the
// top), reading beyond it with the image's edge pixels repeated.

// Cells of `cellSize` pixels, each showing the colour at its centre. The grid is laid as the
// desktop's pixellate filter lays it: a cell centred on (150, 150) counted from the lower left.
void pixellate(QImage& image, const QRect& area, double cellSize);

// A Gaussian blur whose standard deviation is `radius` pixels.
void gaussianBlur(QImage& image, const QRect& area, double radius);

}  // namespace brimvale
