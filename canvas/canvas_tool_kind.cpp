/*
 * Maps each tool kind to its fixed texts and to its group, and finds a kind again from its raw
 * text. The functions keep no state.
 */
#include "canvas/canvas_tool_kind.h"

namespace brimvale {

QString canvasToolRawValue(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::mindMap:
            return QStringLiteral("mindmap");
        case CanvasToolKind::whiteboard:
            return QStringLiteral("whiteboard");
        case CanvasToolKind::word:
            return QStringLiteral("word");
        case CanvasToolKind::excel:
            return QStringLiteral("excel");
        case CanvasToolKind::powerPoint:
            return QStringLiteral("powerpoint");
    }
    // Reached only by a value outside the enum, which gives a null string. Without a default case,
    // compilers can warn about a kind that has no text.
    return {};
}

// Searches with canvasToolRawValue, so both directions share one spelling: "word" matches on the
// third try, "Word" or an empty text gives none.
std::optional<CanvasToolKind> canvasToolKind(const QString& rawValue) {
    for (const CanvasToolKind kind : kCanvasToolKinds) {
        if (canvasToolRawValue(kind) == rawValue) {
            return kind;
        }
    }
    return std::nullopt;
}

QString canvasToolStoreFolder(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::mindMap:
            return QStringLiteral("MindMap");
        case CanvasToolKind::whiteboard:
            return QStringLiteral("Whiteboard");
        case CanvasToolKind::word:
            return QStringLiteral("Word");
        case CanvasToolKind::excel:
            return QStringLiteral("Excel");
        case CanvasToolKind::powerPoint:
            // Lower-case p inside, unlike the enum's name; on a case-sensitive file system another
            // spelling is another folder.
            return QStringLiteral("Powerpoint");
    }
    return {};
}

bool isCanvasKind(CanvasToolKind kind) {
    return kind == CanvasToolKind::mindMap || kind == CanvasToolKind::whiteboard;
}

std::optional<QString> canvasLibraryExtension(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::word:
            return QStringLiteral("docx");
        case CanvasToolKind::excel:
            return QStringLiteral("xlsx");
        case CanvasToolKind::powerPoint:
            return QStringLiteral("pptx");
        // A kind added later lands here silently.
        default:
            return std::nullopt;
    }
}

}  // namespace brimvale
