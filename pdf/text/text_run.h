#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <mutex>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace brimvale {

// One editable text run picked on a page: a text-showing instruction, or a whole span or form an
// earlier replacement wrote. Positions are in the page's user space (y up, before the page's
// rotation). A run stays meaningful only for the document bytes it was picked from.
struct BVPDFTextRun {
    // The run's text: a replaced run's logical text, otherwise what its glyphs read as.
    QString text;
    // The run's box on the page.
    QRectF bounds;
    // Set by a replacement refused because the run belongs to a clip and its new text could only
    // be shown in the run's own font, which cannot encode it.
    bool replacementRequiresOriginalFont = false;
    // The number of the pickable instruction at each level, from the page's content down.
    std::vector<int> path;
    // The PostScript name without subset tag ("Helvetica" when the font has none) and the size.
    QString fontName;
    double fontSize = 0;
    // The point the run was picked at.
    QPointF point;
    // The run's object space to page space.
    QTransform placement;
};

namespace bv {

// Picks and replacements are serialised process-wide: each holds this lock for its whole call.
std::recursive_mutex& textLock();

// The page at `index` after inherited attributes were pushed to every page; throws out of range.
QPDFObjectHandle pageAt(QPDF& pdf, long index);

}  // namespace bv

}  // namespace brimvale
