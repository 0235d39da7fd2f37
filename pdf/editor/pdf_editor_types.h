#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace brimvale {

// Zero-based page indexes, in ascending order.
using PageSet = std::set<int>;

// The document's bytes at one moment. Every snapshot made gets a fresh id, also when its bytes
// equal an earlier one's: the id says "this state", not "these bytes".
struct PDFEditorSnapshot {
    QUuid id;
    QByteArray data;

    static PDFEditorSnapshot make(QByteArray data) { return {QUuid::createUuid(), std::move(data)}; }
};

// The raw values are also the labels the views show (through the string tables).
enum class PDFEditorMode { annotate, edit, sign };
enum class PDFEditorTool { select, highlight, underline, strike, pen, note, edit, fill, sign };

QString rawValue(PDFEditorMode mode);
QString rawValue(PDFEditorTool tool);
std::optional<PDFEditorMode> editorModeFromRawValue(const QString& raw);
std::optional<PDFEditorTool> editorToolFromRawValue(const QString& raw);
// The tool a mode starts with.
PDFEditorTool defaultTool(PDFEditorMode mode);

// The two strengths of the compressed copy; their raw values are their labels.
enum class PDFCompressionQuality { balanced, smaller };
inline constexpr PDFCompressionQuality kCompressionQualities[] = {PDFCompressionQuality::balanced,
                                                                  PDFCompressionQuality::smaller};
QString rawValue(PDFCompressionQuality quality);
std::optional<PDFCompressionQuality> compressionQualityFromRawValue(const QString& raw);
// The JPEG quality in percent handed to the bridge: 78 and 48.
qint64 jpegQuality(PDFCompressionQuality quality);

// Strokes drawn by hand, in the coordinates they were drawn in, with the box around them.
struct PDFHandwriting {
    std::vector<std::vector<QPointF>> strokes;
    QRectF bounds;

    // Nothing when, without strokes of fewer than two points, the points span 2 points or less
    // both across and down: a click, not a drawing. The bounds are 2 points larger on each side.
    static std::optional<PDFHandwriting> make(const std::vector<std::vector<QPointF>>& strokes);
};

// One line of text to mark: the page and the line's bounds in the page's own space.
struct PDFMarkupLine {
    int page = 0;
    QRectF bounds;
};

}  // namespace brimvale
