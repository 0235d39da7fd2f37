/*
 * Reads one page of a PDF into plain Qt values and converts between the page's own space and the
 * page as shown. BVPDFPageLayout opens the bytes anew on each call, and the result keeps no tie to
 * the qpdf document. The geometry methods work from cropBox and rotation alone; hit testing uses
 * the annotation rectangles, which stay in page space, so a point on the shown page must first go
 * through the inverse of userToDisplay().
 */
#include "pdf/bridge/page_layout.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/form_fields.h"
#include "pdf/bridge/page_boxes.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

QRectF boxOf(QPDFObjectHandle box) {
    return bv::orderedBox(box).value_or(QRectF());
}

// A missing or undecodable string becomes empty, so one bad annotation text does not cost the
// caller the whole page.
QString textOf(QPDFObjectHandle string) {
    if (!string.isString()) {
        return {};
    }
    try {
        return QString::fromStdString(bv::textValue(string));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

QTransform PdfPageLayout::userToDisplay() const {
    const double w = cropBox.width();
    const double h = cropBox.height();
    // Moves the crop box's top-left corner to the origin and turns y downwards: y becomes
    // cropBox.y() + h - y.
    const QTransform flip(1, 0, 0, -1, -cropBox.x(), cropBox.y() + h);
    switch (rotation) {
        case 90:
            // Qt applies the left factor first, so the turn works on flipped coordinates. For a
            // 200 by 100 box at the origin, the page's (0, 0) flips to (0, 100) and then lands at
            // (0, 0): the bottom-left corner becomes the top-left.
            return flip * QTransform(0, 1, -1, 0, h, 0);
        case 180:
            return flip * QTransform(-1, 0, 0, -1, w, h);
        case 270:
            return flip * QTransform(0, -1, 1, 0, 0, w);
        default:
            return flip;
    }
}

QSizeF PdfPageLayout::displaySize() const {
    return rotation == 90 || rotation == 270 ? cropBox.size().transposed() : cropBox.size();
}

const PdfAnnotationInfo* PdfPageLayout::annotationAt(const QPointF& point) const {
    // Goes backwards because later annotations are drawn over earlier ones. The pointer returned
    // leads into `annotations` and holds until that vector changes.
    for (auto it = annotations.rbegin(); it != annotations.rend(); ++it) {
        if (it->rect.contains(point)) {
            return &*it;
        }
    }
    return nullptr;
}

std::optional<PdfPageLayout> BVPDFPageLayout(const QByteArray& document, qint64 page) {
    return bv::guarded<std::optional<PdfPageLayout>>([&]() -> std::optional<PdfPageLayout> {
        auto pdf = bv::read(document);
        auto pages = pdf->getAllPages();
        if (page < 0 || page >= static_cast<qint64>(pages.size())) {
            return std::nullopt;
        }
        QPDFPageObjectHelper helper(pages[static_cast<size_t>(page)]);
        PdfPageLayout layout;
        layout.cropBox = bv::shownBox(boxOf(helper.getMediaBox()), bv::orderedBox(helper.getCropBox()));
        auto rotate = helper.getAttribute("/Rotate", false);
        const long long turns = rotate.isInteger() ? rotate.getIntValue() : 0;
        // Brings any integer to 0, 90, 180 or 270: -90 gives 270, 450 gives 90, and 100 is rounded
        // down to 90.
        layout.rotation = static_cast<int>(((turns % 360) + 360) % 360 / 90 * 90);
        int position = 0;
        for (auto& annotation : bv::countedAnnotations(pages[static_cast<size_t>(page)])) {
            PdfAnnotationInfo info;
            info.position = position++;
            info.objectNumber = annotation.isIndirect() ? annotation.getObjectID() : 0;
            info.subtype = QString::fromStdString(annotation.getKey("/Subtype").getName()).mid(1);
            info.rect = boxOf(annotation.getKey("/Rect"));
            info.contents = textOf(annotation.getKey("/Contents"));
            if (info.subtype == QLatin1String("Widget")) {
                auto field = bv::fieldOfWidget(*pdf, annotation);
                if (!field.isNull()) {
                    info.fieldType = QString::fromStdString(field.getFieldType()).mid(1);
                    info.fieldFlags = field.getFlags();
                    info.fieldValue = textOf(field.getInheritableFieldValue("/V"));
                }
            }
            layout.annotations.push_back(std::move(info));
        }
        return layout;
    });
}

}  // namespace brimvale
