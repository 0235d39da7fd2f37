#pragma once

#include "foundation/controls/workspace_icon.h"
#include "utilities/model/utility_tool.h"

namespace brimvale {

// The glyph a tool's entry shows.
WorkspaceGlyph glyphOf(UtilityTool tool);

}  // namespace brimvale
