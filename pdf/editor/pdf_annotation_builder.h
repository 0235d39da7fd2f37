#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// The annotations the editor adds to a working copy, each with the appearance stream it is shown
// with, so that every viewer draws it the same way. Rectangles and points are in the page's own
// space (y up).
namespace brimvale::annotations {

// "Highlight", "Underline" or "StrikeOut" over `bounds`, its quadrilateral covering the bounds.
QPDFObjectHandle markup(QPDF& pdf, const QString& subtype, const QRectF& bounds, const QColor& color);

// An ink drawing of the strokes (strokes of one point add to the bounds but draw nothing).
QPDFObjectHandle ink(QPDF& pdf, const std::vector<std::vector<QPointF>>& strokes, const QRectF& bounds,
                     const QColor& color);

// A sticky note (22 by 22 points) holding `text`.
QPDFObjectHandle note(QPDF& pdf, const QRectF& bounds, const QString& text);

// A free-text box showing `text` in black, 14 points, without border.
QPDFObjectHandle freeText(QPDF& pdf, const QRectF& bounds, const QString& text);

// Sets a note's or free-text box's text and draws it anew (a free-text box in `bounds`).
void setText(QPDF& pdf, QPDFObjectHandle annotation, const QRectF& bounds, const QString& text);

// Appends the annotation to the page's /Annots, made indirect, with /P set.
void addToPage(QPDF& pdf, QPDFObjectHandle page, QPDFObjectHandle annotation);

// The font notes and free-text boxes are laid out in: the system font at 14 points.
QFont textFont();

}  // namespace brimvale::annotations
