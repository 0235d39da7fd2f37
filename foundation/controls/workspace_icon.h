#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QWidget>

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

// The colour of tool icons on landing pages.
inline constexpr AdaptiveColor workspaceIconTint{0x0646BF, 0x7DBEFF};

// Draws the glyph as strokes in `color`, about `size` points tall, centred in `box`, so no icon
// theme is needed (the sidebar's sections and tools, landing pages).
void paintWorkspaceGlyph(QPainter& painter, WorkspaceGlyph glyph, const QRectF& box, const QColor& color,
                         qreal size);

// A tool's icon at a fixed size, tinted with one colour (the tint above unless one is set).
class WorkspaceIcon : public QWidget {
    Q_OBJECT

public:
    WorkspaceIcon(WorkspaceGlyph glyph, qreal size, QWidget* parent = nullptr);

    WorkspaceGlyph glyph() const { return glyph_; }
    qreal iconSize() const { return size_; }
    void setColor(const QColor& color);
    // The colour it draws with now.
    QColor color() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorkspaceGlyph glyph_;
    qreal size_;
    QColor color_;
};

}  // namespace brimvale
