/*
 * Maps modes, tools and compression qualities to their texts and back, and turns hand-drawn
 * strokes into a drawing with bounds. Each enum has one table that serves both directions, so a
 * text changed there changes what is written and what is recognized together. The texts are
 * untranslated keys: a translated label is not recognized. Values and texts without an entry give
 * an empty string or nullopt, not an error.
 */
#include "pdf/editor/pdf_editor_types.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <utility>

namespace brimvale {

namespace {

// Marked for the string tables: the views look these up as labels.
constexpr std::array<std::pair<PDFEditorMode, const char*>, 3> kModes{{
    {PDFEditorMode::annotate, QT_TRANSLATE_NOOP("Localizable", "Annotate")},
    {PDFEditorMode::edit, QT_TRANSLATE_NOOP("Localizable", "Edit")},
    {PDFEditorMode::sign, QT_TRANSLATE_NOOP("Localizable", "Fill & Sign")},
}};

// A new tool needs an entry here and a higher count. With fewer entries than the count, the rest
// would be filled with the first enumerator and a null text.
constexpr std::array<std::pair<PDFEditorTool, const char*>, 9> kTools{{
    {PDFEditorTool::select, QT_TRANSLATE_NOOP("Localizable", "Select")},
    {PDFEditorTool::highlight, QT_TRANSLATE_NOOP("Localizable", "Highlight")},
    {PDFEditorTool::underline, QT_TRANSLATE_NOOP("Localizable", "Underline")},
    {PDFEditorTool::strike, QT_TRANSLATE_NOOP("Localizable", "Strikethrough")},
    {PDFEditorTool::pen, QT_TRANSLATE_NOOP("Localizable", "Pen")},
    {PDFEditorTool::note, QT_TRANSLATE_NOOP("Localizable", "Sticky Note")},
    {PDFEditorTool::edit, QT_TRANSLATE_NOOP("Localizable", "Edit Original Text")},
    {PDFEditorTool::fill, QT_TRANSLATE_NOOP("Localizable", "Fill Text")},
    {PDFEditorTool::sign, QT_TRANSLATE_NOOP("Localizable", "Signature")},
}};

constexpr std::array<std::pair<PDFCompressionQuality, const char*>, 2> kQualities{{
    {PDFCompressionQuality::balanced, QT_TRANSLATE_NOOP("Localizable", "Balanced")},
    {PDFCompressionQuality::smaller, QT_TRANSLATE_NOOP("Localizable", "Smaller File")},
}};

}  // namespace

// Gives an empty string for a value that the table does not list.
QString rawValue(PDFCompressionQuality quality) {
    for (const auto& [value, raw] : kQualities) {
        if (value == quality) {
            return QString::fromUtf8(raw);
        }
    }
    return {};
}

std::optional<PDFCompressionQuality> compressionQualityFromRawValue(const QString& raw) {
    for (const auto& [value, text] : kQualities) {
        // An exact, case-sensitive match: "Smaller File" is found, "smaller file" is not. This
        // side reads the table as Latin-1 and rawValue as UTF-8, which agree only while the texts
        // are plain ASCII.
        if (raw == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}

qint64 jpegQuality(PDFCompressionQuality quality) {
    return quality == PDFCompressionQuality::balanced ? 78 : 48;
}

QString rawValue(PDFEditorMode mode) {
    for (const auto& [value, raw] : kModes) {
        if (value == mode) {
            return QString::fromUtf8(raw);
        }
    }
    return {};
}

QString rawValue(PDFEditorTool tool) {
    for (const auto& [value, raw] : kTools) {
        if (value == tool) {
            return QString::fromUtf8(raw);
        }
    }
    return {};
}

std::optional<PDFEditorMode> editorModeFromRawValue(const QString& raw) {
    for (const auto& [value, text] : kModes) {
        if (raw == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<PDFEditorTool> editorToolFromRawValue(const QString& raw) {
    for (const auto& [value, text] : kTools) {
        if (raw == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}

PDFEditorTool defaultTool(PDFEditorMode mode) {
    switch (mode) {
    case PDFEditorMode::annotate:
        return PDFEditorTool::select;
    case PDFEditorMode::edit:
        return PDFEditorTool::edit;
    case PDFEditorMode::sign:
        return PDFEditorTool::fill;
    }
    // Reached only by a value outside the enumerators. Without a default label in the switch,
    // compilers can warn when a new mode has no case.
    return PDFEditorTool::select;
}

std::optional<PDFHandwriting> PDFHandwriting::make(const std::vector<std::vector<QPointF>>& strokes) {
    std::vector<std::vector<QPointF>> kept;
    for (const auto& stroke : strokes) {
        // Drops single dots, also those within a larger drawing. Each kept stroke thus has at
        // least two points, which the front().front() calls below rely on.
        if (stroke.size() > 1) {
            kept.push_back(stroke);
        }
    }
    if (kept.empty()) {
        return std::nullopt;
    }
    double left = kept.front().front().x();
    double right = left;
    double top = kept.front().front().y();
    double bottom = top;
    for (const auto& stroke : kept) {
        for (const auto& point : stroke) {
            left = std::min(left, point.x());
            right = std::max(right, point.x());
            top = std::min(top, point.y());
            bottom = std::max(bottom, point.y());
        }
    }
    // Both directions must be small, so a straight line still counts. Points (10, 10) and (12, 11)
    // span 2 by 1 and give nothing; (10, 10) and (13, 10) span 3 by 0 and give a box from (8, 8)
    // to (15, 12).
    if (right - left <= 2 && bottom - top <= 2) {
        return std::nullopt;
    }
    return PDFHandwriting{std::move(kept), QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-2, -2, 2, 2)};
}

}  // namespace brimvale
