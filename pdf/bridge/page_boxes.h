#pragma once

#include <QRectF>

#include <optional>

#include <qpdf/QPDFObjectHandle.hh>

// Page boxes (/MediaBox, /CropBox, /BleedBox, /TrimBox, /ArtBox) and annotation rectangles are
// given by any two opposite corners, in either order: every reader of them goes through here, so
// each is put in order before it is intersected with another or handed to the renderer.
namespace brimvale::bv {

// The rectangle `box` names, lower-left corner first; none when it is not four numbers.
std::optional<QRectF> orderedBox(QPDFObjectHandle box);

// Writes each box of `page`, its own or one it inherits from the page tree, in order on the page
// itself when it was given the other way round. True when one was.
bool orderPageBoxes(QPDFObjectHandle page);

// The part of a page a reader shows: `crop` (the media box when none) within `media`, both in
// order. A crop box wider than the media box leaves the media box's width, one taller its
// height, as poppler reads them; one that leaves nothing leaves the whole media box.
QRectF shownBox(const QRectF& media, const std::optional<QRectF>& crop);

// Writes the crop box of `page` as shownBox reads it on the page itself when it reached out of
// the media box, so that a renderer that only intersects the two shows the same. True when it
// did.
bool fitCropBox(QPDFObjectHandle page);

}  // namespace brimvale::bv
