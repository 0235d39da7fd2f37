#pragma once

#include "utilities/model/utility_tool.h"
#include "foundation/controls/workspace_icon.h"

namespace brimvale {

// The glyph a tool's entry shows.
WorkspaceGlyph glyphOf(UtilityTool tool);

}  // namespace brimvale
