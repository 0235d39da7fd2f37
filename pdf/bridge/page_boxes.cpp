/*
 * Puts the corners of page boxes in order and works out which part of a page is shown, using qpdf
 * objects for the file and QRectF for the arithmetic. orderPageBoxes and fitCropBox write to the
 * page only when a box has to change, and return whether they did. Both look boxes up through the
 * page tree but write to the page itself, so an inherited box stays as it was for the other pages.
 */
#include "pdf/bridge/page_boxes.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>

namespace brimvale::bv {

std::optional<QRectF> orderedBox(QPDFObjectHandle box) {
    if (!box.isRectangle()) {
        return std::nullopt;
    }
    const auto r = box.getArrayAsRectangle();
    return QRectF(QPointF(std::min(r.llx, r.urx), std::min(r.lly, r.ury)),
                  QPointF(std::max(r.llx, r.urx), std::max(r.lly, r.ury)));
}

bool orderPageBoxes(QPDFObjectHandle page) {
    bool changed = false;
    for (const char* name : {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}) {
        // getAttribute follows the page tree for the boxes that inherit.
        auto box = QPDFPageObjectHelper(page).getAttribute(name, false);
        if (!box.isRectangle()) {
            continue;
        }
        // qpdf's rectangle comes in order already: the numbers as written tell.
        auto corners = box.getArrayAsVector();
        if (corners[0].getNumericValue() <= corners[2].getNumericValue() &&
            corners[1].getNumericValue() <= corners[3].getNumericValue()) {
            continue;
        }
        const QRectF ordered = *orderedBox(box);
        // PDF's y axis points up, so top() holds the smaller y and this order gives lower-left,
        // then upper-right.
        page.replaceKey(name, QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                  ordered.left(), ordered.top(), ordered.right(), ordered.bottom())));
        changed = true;
    }
    return changed;
}

QRectF shownBox(const QRectF& media, const std::optional<QRectF>& crop) {
    if (!crop) {
        return media;
    }
    QRectF shown = *crop;
    // Size is compared before intersecting: media 0 to 612 with crop 300 to 1500 gives 0 to 612,
    // where intersecting alone would give 300 to 612.
    if (shown.width() > media.width()) {
        shown = QRectF(media.left(), shown.top(), media.width(), shown.height());
    }
    if (shown.height() > media.height()) {
        shown = QRectF(shown.left(), media.top(), shown.width(), media.height());
    }
    shown = shown.intersected(media);
    return shown.isEmpty() ? media : shown;
}

bool fitCropBox(QPDFObjectHandle page) {
    QPDFPageObjectHelper helper(page);
    const std::optional<QRectF> media = orderedBox(helper.getAttribute("/MediaBox", false));
    const std::optional<QRectF> crop = orderedBox(helper.getAttribute("/CropBox", false));
    if (!media || !crop) {
        return false;
    }
    const QRectF shown = shownBox(*media, crop);
    // Corner order alone makes no difference here, as both rectangles are already ordered.
    if (shown == *crop) {
        return false;
    }
    page.replaceKey("/CropBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                    shown.left(), shown.top(), shown.right(), shown.bottom())));
    return true;
}

}  // namespace brimvale::bv
