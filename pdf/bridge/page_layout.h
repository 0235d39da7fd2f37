#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <optional>
#include <vector>

// What the editor's tools need of one page: where its shown area lies in the page's own space,
// and its annotations in the order the editor and the bridge count them.
namespace brimvale {

struct PdfAnnotationInfo {
    // Position among the page's counted annotations, and the annotation's object number (0 for a
    // direct one).
    int position = 0;
    int objectNumber = 0;
    // "/Subtype" without its slash: "Highlight", "Ink", "Widget", …
    QString subtype;
    // In the page's own space (y up).
    QRectF rect;
    QString contents;
    // Widgets only: the field's type without its slash ("Tx", "Btn", "Ch"), flags and value.
    QString fieldType;
    qint64 fieldFlags = 0;
    QString fieldValue;
};

struct PdfPageLayout {
    // The crop box as shown (within the media box, bv::shownBox) in the page's own space, and
    // the page's rotation
    // (0, 90, 180 or 270, clockwise).
    QRectF cropBox;
    int rotation = 0;
    std::vector<PdfAnnotationInfo> annotations;

    // From the page's own space (y up) to the page as shown: origin at its top-left corner, y
    // down, rotation applied; the inverse goes back.
    QTransform userToDisplay() const;
    QSizeF displaySize() const;
    // The top-most annotation whose rectangle holds the point (page space), if any.
    const PdfAnnotationInfo* annotationAt(const QPointF& point) const;
};

// Nothing when the bytes do not open or the page does not exist.
std::optional<PdfPageLayout> BVPDFPageLayout(const QByteArray& document, qint64 page);

}  // namespace brimvale
