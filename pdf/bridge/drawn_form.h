#pragma once

#include <QRectF>

#include <functional>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

class QPainter;
class QPdfWriter;

// Pictures drawn with Qt and placed in a document as form XObjects: Qt's PDF writer draws one page
// in memory and qpdf turns that page into a form. Fonts are embedded by Qt; needs a QGuiApplication.
namespace brimvale::bv {

// A form of `pdf` covering `box` (in the coordinates of whatever draws it, y up) whose picture is
// what `draw` paints: the painter's origin is the box's top-left corner, y down, one unit a point.
// Throws std::runtime_error("unable to create widget appearance") when the writer cannot start.
QPDFObjectHandle drawnForm(QPDF& pdf, const QRectF& box,
                           const std::function<void(QPainter&, QPdfWriter&)>& draw);

}  // namespace brimvale::bv
