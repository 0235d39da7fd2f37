/*
 * Holds the rules for annotation tools, strokes and marks that need no drawing: names and shortcut
 * letters, hit testing, moving and resizing, crop rounding and counter numbering. Tool lookups all
 * go through one table, indexed by the enum in one direction and searched by name in the other.
 * The geometry methods leave the mark they are called on untouched and return a changed copy,
 * which keeps the same id and so still stands for the same mark.
 */
#include "utilities/annotation/annotation_mark.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimvale {

namespace {

struct ToolRow {
    UtilityAnnotationTool tool;
    const char* raw;
    const char* title;
    char key;
};

// The rows must stay in the enum's order, because rowOf uses the enum value as the index: cover
// has the value 2 and so must be the third row. The titles are only marked for translation here
// and remain English keys.
const ToolRow kToolRows[] = {
    {UtilityAnnotationTool::select, "select", QT_TRANSLATE_NOOP("Localizable", "Select"), 'v'},
    {UtilityAnnotationTool::rectangle, "rectangle", QT_TRANSLATE_NOOP("Localizable", "Rectangle"), 'r'},
    {UtilityAnnotationTool::cover, "cover", QT_TRANSLATE_NOOP("Localizable", "Cover"), 'f'},
    {UtilityAnnotationTool::ellipse, "ellipse", QT_TRANSLATE_NOOP("Localizable", "Ellipse"), 'o'},
    {UtilityAnnotationTool::arrow, "arrow", QT_TRANSLATE_NOOP("Localizable", "Arrow"), 'a'},
    {UtilityAnnotationTool::line, "line", QT_TRANSLATE_NOOP("Localizable", "Line"), 'l'},
    {UtilityAnnotationTool::text, "text", QT_TRANSLATE_NOOP("Localizable", "Text"), 't'},
    {UtilityAnnotationTool::watermark, "watermark", QT_TRANSLATE_NOOP("Localizable", "Watermark"), 'w'},
    {UtilityAnnotationTool::pen, "pen", QT_TRANSLATE_NOOP("Localizable", "Pen"), 'p'},
    {UtilityAnnotationTool::highlighter, "highlighter", QT_TRANSLATE_NOOP("Localizable", "Highlighter"), 'h'},
    {UtilityAnnotationTool::mosaic, "mosaic", QT_TRANSLATE_NOOP("Localizable", "Mosaic"), 'm'},
    {UtilityAnnotationTool::blur, "blur", QT_TRANSLATE_NOOP("Localizable", "Blur"), 'b'},
    {UtilityAnnotationTool::counter, "counter", QT_TRANSLATE_NOOP("Localizable", "Counter"), 'n'},
    {UtilityAnnotationTool::crop, "crop", QT_TRANSLATE_NOOP("Localizable", "Crop"), 'c'},
};

const ToolRow& rowOf(UtilityAnnotationTool tool) {
    return kToolRows[static_cast<int>(tool)];
}

// An arrow or line with fewer than two points has no segment to measure, so hitTest falls back to
// its frame.
bool isSegment(const UtilityAnnotationMark& mark) {
    return (mark.tool == UtilityAnnotationTool::arrow || mark.tool == UtilityAnnotationTool::line) &&
           mark.points.size() >= 2;
}

double roundedAway(double value) {
    return std::round(value);  // std::round rounds halves away from zero
}

}  // namespace

QString rawValueOf(UtilityAnnotationTool tool) {
    return QString::fromLatin1(rowOf(tool).raw);
}

std::optional<UtilityAnnotationTool> annotationToolFromRawValue(const QString& raw) {
    // The match is exact and case-sensitive: "pen" is found, "Pen" gives nullopt.
    for (const ToolRow& row : kToolRows) {
        if (raw == QLatin1String(row.raw)) {
            return row.tool;
        }
    }
    return std::nullopt;
}

const char* titleKeyOf(UtilityAnnotationTool tool) {
    return rowOf(tool).title;
}

QChar shortcutKeyOf(UtilityAnnotationTool tool) {
    return QChar::fromLatin1(rowOf(tool).key);
}

QString rawValueOf(UtilityAnnotationStroke stroke) {
    switch (stroke) {
        case UtilityAnnotationStroke::solid:
            return QStringLiteral("solid");
        case UtilityAnnotationStroke::dashed:
            return QStringLiteral("dashed");
        case UtilityAnnotationStroke::dotted:
            return QStringLiteral("dotted");
    }
    return {};
}

std::optional<UtilityAnnotationStroke> annotationStrokeFromRawValue(const QString& raw) {
    // Comparing against rawValueOf keeps both directions on the same strings, but a new stroke
    // must be added to this list as well as to the switch.
    for (const auto stroke : {UtilityAnnotationStroke::solid, UtilityAnnotationStroke::dashed, UtilityAnnotationStroke::dotted}) {
        if (rawValueOf(stroke) == raw) {
            return stroke;
        }
    }
    return std::nullopt;
}

bool UtilityAnnotationMark::hitTest(QPointF point) const {
    if (isSegment(*this)) {
        const QPointF a = points[0];
        const QPointF b = points[1];
        const QPointF ab = b - a;
        const double lengthSquared = QPointF::dotProduct(ab, ab);
        // Clamping t keeps the nearest point on the segment. From (0, 0) to (10, 0), the point
        // (13, 4) gives 1.3, clamped to 1, so the distance is 5 and it hits. A zero-length segment
        // uses t = 0, which measures from its start and avoids dividing by zero.
        const double t = lengthSquared > 0 ? std::clamp(QPointF::dotProduct(point - a, ab) / lengthSquared, 0.0, 1.0) : 0.0;
        const QPointF nearest = a + t * ab;
        return std::hypot(point.x() - nearest.x(), point.y() - nearest.y()) <= std::max(width, 8.0);
    }
    // Pen and highlighter marks are tested by this frame too, not along their path, and the inside
    // of an outline counts as a hit.
    const double margin = std::max(width, 6.0);
    const QRectF grown = rect.adjusted(-margin, -margin, margin, margin);
    return point.x() >= grown.x() && point.x() <= grown.x() + grown.width() && point.y() >= grown.y() &&
           point.y() <= grown.y() + grown.height();
}

UtilityAnnotationMark UtilityAnnotationMark::moved(double dx, double dy) const {
    UtilityAnnotationMark copy = *this;
    copy.rect.translate(dx, dy);
    for (QPointF& point : copy.points) {
        point += QPointF(dx, dy);
    }
    return copy;
}

UtilityAnnotationMark UtilityAnnotationMark::resized(const QRectF& frame) const {
    UtilityAnnotationMark copy = *this;
    copy.rect = frame;
    for (QPointF& point : copy.points) {
        // Reads the old rect of this mark, since the copy's is already replaced. Going from x 0,
        // width 10 to x 100, width 20, a point at 5 lands on 110. An axis with no extent has no
        // proportions to keep, so its points go to the middle of the new frame.
        const double x = rect.width() > 0 ? frame.x() + (point.x() - rect.x()) / rect.width() * frame.width()
                                          : frame.center().x();
        const double y = rect.height() > 0 ? frame.y() + (point.y() - rect.y()) / rect.height() * frame.height()
                                           : frame.center().y();
        point = QPointF(x, y);
    }
    return copy;
}

QRectF clampedCropRect(const QRectF& rect, const QRectF& bounds) {
    const double left = std::max(roundedAway(rect.x()), bounds.x());
    const double bottom = std::max(roundedAway(rect.y()), bounds.y());
    // The far edge is rounded itself, not derived from a rounded width: x 1.5 with width 2.2 gives
    // edges 2 and 4. For a rect wholly outside the bounds the edges cross, and the size becomes 0.
    const double right = std::min(roundedAway(rect.x() + rect.width()), bounds.x() + bounds.width());
    const double top = std::min(roundedAway(rect.y() + rect.height()), bounds.y() + bounds.height());
    return QRectF(left, bottom, std::max(0.0, right - left), std::max(0.0, top - bottom));
}

std::int64_t nextCounterNumber(const std::vector<UtilityAnnotationMark>& marks) {
    // Optional rather than 0, so that negative numbers count: a lone "-5" is followed by -4. Gaps
    // are not filled, so "1" and "3" give 4.
    std::optional<std::int64_t> largest;
    for (const UtilityAnnotationMark& mark : marks) {
        if (mark.tool != UtilityAnnotationTool::counter) {
            continue;
        }
        bool parsed = false;
        const std::int64_t number = mark.text.toLongLong(&parsed, 10);
        // toLongLong takes surrounding spaces; a counter's number is the text alone.
        if (!parsed || mark.text.trimmed() != mark.text || number == std::numeric_limits<std::int64_t>::max()) {
            continue;
        }
        largest = largest ? std::max(*largest, number) : number;
    }
    return largest ? *largest + 1 : 1;
}

}  // namespace brimvale
