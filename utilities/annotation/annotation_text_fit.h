#pragma once

#include "utilities/annotation/annotation_mark.h"

#include <QFont>
#include <QRectF>

namespace brimvale {

// "Helvetica" of the annotation texts: Liberation Sans, which has its metrics.
QFont annotationFont(double pixelSize, bool bold = false);

// The automatic text size for a mark width: 5 × width, at least 18, shrunk only until the line
// fits `height` - 2.
QFont annotationTextFont(double width, double height);

// The frame of a text set at `fontSize`, wrapped at min(area width, 500), hanging down from
// `anchor` (its upper left corner) and pushed back inside `area` where it would leave it.
QRectF annotationTextBox(const QString& text, double fontSize, QPointF anchor, const QRectF& area);

// Sets the mark's width; a text or watermark mark also gets the automatic font size for it and a
// frame refitted around its text inside `visible` (the crop, or the whole image).
void setMarkWidth(double width, UtilityAnnotationMark& mark, const QRectF& visible);

}  // namespace brimvale
