#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>
#include <vector>

namespace brimvale {

// Annotation geometry is in the screenshot's pixels with the origin at the image's lower left and
// y growing upwards: in a QRectF here, y() is the lower edge and y() + height() the upper one.

enum class UtilityAnnotationTool {
    select,
    rectangle,
    cover,
    ellipse,
    arrow,
    line,
    text,
    watermark,
    pen,
    highlighter,
    mosaic,
    blur,
    counter,
    crop,
};

inline constexpr std::array<UtilityAnnotationTool, 14> kUtilityAnnotationTools = {
    UtilityAnnotationTool::select, UtilityAnnotationTool::rectangle, UtilityAnnotationTool::cover,
    UtilityAnnotationTool::ellipse, UtilityAnnotationTool::arrow, UtilityAnnotationTool::line,
    UtilityAnnotationTool::text, UtilityAnnotationTool::watermark, UtilityAnnotationTool::pen,
    UtilityAnnotationTool::highlighter, UtilityAnnotationTool::mosaic, UtilityAnnotationTool::blur,
    UtilityAnnotationTool::counter, UtilityAnnotationTool::crop};

QString rawValueOf(UtilityAnnotationTool tool);
std::optional<UtilityAnnotationTool> annotationToolFromRawValue(const QString& raw);
// The English title, also its key in the string tables.
const char* titleKeyOf(UtilityAnnotationTool tool);
// The one lower-case letter that picks the tool.
QChar shortcutKeyOf(UtilityAnnotationTool tool);

enum class UtilityAnnotationStroke { solid, dashed, dotted };

QString rawValueOf(UtilityAnnotationStroke stroke);
std::optional<UtilityAnnotationStroke> annotationStrokeFromRawValue(const QString& raw);

// An opaque sRGB colour, components 0 to 1.
struct UtilityAnnotationColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    friend bool operator==(const UtilityAnnotationColor&, const UtilityAnnotationColor&) = default;
};

struct UtilityAnnotationMark {
    QUuid id = QUuid::createUuid();
    UtilityAnnotationTool tool = UtilityAnnotationTool::rectangle;
    QRectF rect;
    std::vector<QPointF> points;  // arrow and line ends, or a pen or highlighter path
    QString text;                 // text, watermark, or a counter's number
    UtilityAnnotationColor color;
    double width = 4;
    UtilityAnnotationStroke stroke = UtilityAnnotationStroke::solid;
    std::optional<double> fontSize;  // none: sized from the width

    // Near a line's segment (within max(width, 8)) or inside the frame grown by max(width, 6).
    bool hitTest(QPointF point) const;
    UtilityAnnotationMark moved(double dx, double dy) const;
    // The frame becomes `frame`; points keep their place relative to it.
    UtilityAnnotationMark resized(const QRectF& frame) const;

    friend bool operator==(const UtilityAnnotationMark&, const UtilityAnnotationMark&) = default;
};

struct UtilityAnnotationState {
    std::vector<UtilityAnnotationMark> marks;  // drawing order, bottom first
    std::optional<QRectF> crop;                // none: the whole image
    friend bool operator==(const UtilityAnnotationState&, const UtilityAnnotationState&) = default;
};

// Edges rounded to whole pixels (halves away from zero), then clamped into `bounds`; never a
// negative size.
QRectF clampedCropRect(const QRectF& rect, const QRectF& bounds);

// One more than the largest counter number (signed 64-bit, optional sign); 1 without counters.
// A largest number that cannot grow is left out.
std::int64_t nextCounterNumber(const std::vector<UtilityAnnotationMark>& marks);

}  // namespace brimvale
