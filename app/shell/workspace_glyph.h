#pragma once

#include "app/lifetime/utility_tool.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace brimvale {

// The icon of a section or tool, in this order.
enum class WorkspaceGlyph {
    remoteDevices,
    thisComputer,
    gitRepositories,
    localNote,
    tasks,
    fileTransfer,
    sharedNote,
    terminal,
    office,
    utilities,
    account,
    screenshot,
    recording,
    translation,
    archive,
    word,
    excel,
    powerPoint,
    pdf,
    mindMap,
    whiteboard,
    jsonFormatter,
    textDiff,
    apiDebugger,
    downloads,
    containers,
    diskCleanup,
    displayRelay,
    inputSharing,
};

// The glyph a tool's entry shows.
WorkspaceGlyph glyphOf(UtilityTool tool);

// Draws the glyph as strokes in `color`, about `size` points tall, centred in `box`, so the
// sidebar needs no icon theme.
void paintWorkspaceGlyph(QPainter& painter, WorkspaceGlyph glyph, const QRectF& box, const QColor& color,
                         qreal size);

}  // namespace brimvale
