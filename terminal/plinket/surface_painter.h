#pragma once

#include "platform/terminal_engine/terminal_engine.h"
#include "terminal/plinket/surface_metrics.h"

#include <QRect>

class QPainter;

namespace brimvale {

struct SurfacePaintState {
    bool focused = false;
    // The cursor is drawn only while the view shows the bottom of the terminal.
    bool showCursor = true;
};

// Draws the engine's viewport cells that meet `area` (widget pixels): backgrounds, selection,
// glyphs (wide ones over two cells), underline and strike, the cursor and the preedit text.
// Used by the surface and by the offscreen renderer of the benchmark.
void paintTerminal(QPainter& painter, const TerminalEngine& engine, const SurfaceMetrics& metrics,
                   const SurfacePaintState& state, const QRect& area);

}  // namespace brimvale
