#pragma once

#include "utilities/annotation/annotation_mark.h"

#include <QImage>
#include <QPainter>

namespace brimvale {

// Draws one mark onto `canvas` as it looks in the final picture. Mark geometry is in the
// canvas's pixels with the origin at the lower left, y upwards; covers, mosaics and blurs stay
// inside the canvas, and mosaics and blurs work on everything already drawn. `canvas` should be
// premultiplied 32-bit ARGB (what renderAnnotatedImage makes); other formats are converted in place.
void drawAnnotationMark(QImage& canvas, const UtilityAnnotationMark& mark);

// The same with a painter whose coordinates are the picture's pixels with rows counted from the
// top, over a picture of `bounds` (0, 0, width, height): for a mark still being drawn on screen.
// Mosaics and blurs need the pixels beneath and draw nothing here.
void drawAnnotationMark(QPainter& painter, const UtilityAnnotationMark& mark, const QRectF& bounds);

// The screenshot with every mark of `state` drawn over it in order, as premultiplied ARGB of the
// screenshot's size; with `applyingCrop` only the state's crop (rounded outwards to whole
// pixels) when it covers at least one pixel. A null result when the screenshot is null.
QImage renderAnnotatedImage(const QImage& image, const UtilityAnnotationState& state, bool applyingCrop);

}  // namespace brimvale
