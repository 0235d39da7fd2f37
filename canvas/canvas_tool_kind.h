#pragma once

#include <QString>

#include <array>
#include <optional>

namespace brimvale {

// The five web tools, in this order; the first two keep canvas documents, the other three are
// office tools that keep only drafts in the store.
enum class CanvasToolKind { mindMap, whiteboard, word, excel, powerPoint };

inline constexpr std::array<CanvasToolKind, 5> kCanvasToolKinds = {
    CanvasToolKind::mindMap, CanvasToolKind::whiteboard, CanvasToolKind::word, CanvasToolKind::excel,
    CanvasToolKind::powerPoint};

// "mindmap", "whiteboard", "word", "excel", "powerpoint".
QString canvasToolRawValue(CanvasToolKind kind);
// Exact, case-sensitive match of the raw values.
std::optional<CanvasToolKind> canvasToolKind(const QString& rawValue);
// The folder under the storage root ("MindMap", "Whiteboard", "Word", "Excel", "Powerpoint").
QString canvasToolStoreFolder(CanvasToolKind kind);
bool isCanvasKind(CanvasToolKind kind);
// The extension of an office tool's library files ("docx", "xlsx", "pptx"); none for the others.
std::optional<QString> canvasLibraryExtension(CanvasToolKind kind);

}  // namespace brimvale
