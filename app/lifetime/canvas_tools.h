#pragma once

#include "canvas/canvas_tools.h"

#include <QString>

namespace brimvale {

// "mindMap", "whiteboard", "word", "excel", "powerPoint".
QString canvasToolKindName(CanvasToolKind kind);
// The localisation key of the editor's name ("Mind Map", "Whiteboard", "Word", "Excel",
// "PowerPoint").
const char* canvasToolKindTitleKey(CanvasToolKind kind);
// The storage folder the tools' documents and drafts are under, as the utilities' settings keep it.
QString canvasStorageRoot();

}  // namespace brimvale
