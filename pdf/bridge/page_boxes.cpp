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
        page.replaceKey(name, QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                  ordered.left(), ordered.top(), ordered.right(), ordered.bottom())));
        changed = true;
    }
    return changed;
}

}  // namespace brimvale::bv
