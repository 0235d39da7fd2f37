/*
 * Turns a catalogue tool into the glyph for its entry through a single switch in which each case
 * returns directly, so no state is kept between calls. Tool and glyph share a name except for two
 * pairs.
 */
#include "utilities/model/utility_tool_glyph.h"

namespace brimvale {

WorkspaceGlyph glyphOf(UtilityTool tool) {
    using G = WorkspaceGlyph;
    // UtilityTool converts implicitly to its Value, which is what the switch runs on. With no
    // default branch, a compiler that warns about unhandled enumerators points here when a tool is
    // added.
    switch (tool) {
        case UtilityTool::pdf:
            return G::pdf;
        case UtilityTool::word:
            return G::word;
        case UtilityTool::excel:
            return G::excel;
        case UtilityTool::powerPoint:
            return G::powerPoint;
        case UtilityTool::mindMap:
            return G::mindMap;
        case UtilityTool::whiteboard:
            return G::whiteboard;
        case UtilityTool::note:
            return G::localNote;
        case UtilityTool::screenshot:
            return G::screenshot;
        case UtilityTool::recording:
            return G::recording;
        case UtilityTool::displayRelay:
            return G::displayRelay;
        case UtilityTool::inputSharing:
            return G::inputSharing;
        case UtilityTool::translation:
            return G::translation;
        case UtilityTool::archive:
            return G::archive;
        case UtilityTool::jsonFormatter:
            return G::jsonFormatter;
        case UtilityTool::textDiff:
            return G::textDiff;
        case UtilityTool::apiClient:
            return G::apiDebugger;
        case UtilityTool::downloads:
            return G::downloads;
        case UtilityTool::containers:
            return G::containers;
        case UtilityTool::diskCleanup:
            return G::diskCleanup;
    }
    // Reached only if the value matches no enumerator.
    return G::utilities;
}

}  // namespace brimvale
