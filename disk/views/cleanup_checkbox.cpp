/*
 * Paints a checkbox with three states that shows how much of a group is selected, without deciding
 * that itself. A click reaches nextCheckState, which emits chosen with the wanted value; the shown
 * state moves only when showValues is called with new counts.
 */
#include "disk/views/cleanup_checkbox.h"

#include "foundation/theme/tool_palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brimvale {

namespace {

constexpr int kBoxFrame = 32;
constexpr int kLabelSpacing = 4;

}  // namespace

CleanupCheckbox::CleanupCheckbox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    setTristate(true);
    setCursor(Qt::PointingHandCursor);
}

// With 3 of 3 the box is checked, with 1 of 3 partly checked, and with 0 of 0 unchecked.
void CleanupCheckbox::showValues(int selected, int total) {
    // Keeps an update from the selection from being reported as if the user had changed the state.
    const QSignalBlocker blocker(this);
    if (total > 0 && selected == total) {
        setCheckState(Qt::Checked);
    } else if (selected > 0) {
        setCheckState(Qt::PartiallyChecked);
    } else {
        setCheckState(Qt::Unchecked);
    }
}

// Replaces Qt's own cycling through the states. A partly checked box asks for everything to be
// selected; only a full one asks for none.
void CleanupCheckbox::nextCheckState() {
    // The model decides: the state is set again from the selection it publishes.
    const bool on = checkState() != Qt::Checked;
    const Qt::CheckState before = checkState();
    Q_EMIT chosen(on);
    // If no listener changed the state during the signal, the box is repainted as it was.
    if (checkState() == before) {
        update();
    }
}

QSize CleanupCheckbox::sizeHint() const {
    if (text().isEmpty()) {
        return {kBoxFrame, kBoxFrame};
    }
    const QSize label = fontMetrics().size(Qt::TextSingleLine, text());
    return {kBoxFrame + kLabelSpacing + label.width() + 2, std::max(kBoxFrame, label.height())};
}

// The whole widget takes clicks, including the label and the space around the small box.
bool CleanupCheckbox::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

void CleanupCheckbox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool filled = checkState() != Qt::Unchecked;
    const QColor color = filled ? ToolPalette::accent.resolved() : ToolPalette::secondaryText.resolved();
    const QRectF frame(0, (height() - kBoxFrame) / 2.0, kBoxFrame, kBoxFrame);
    // Centres the 17-pixel box in the 32-pixel frame, leaving 7.5 on each side.
    const QRectF box = QRectF(0, 0, 17, 17).translated(frame.center() - QPointF(8.5, 8.5));
    if (filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(box, 4, 4);
        QPen mark(QColor(Qt::white), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(mark);
        painter.setBrush(Qt::NoBrush);
        if (checkState() == Qt::PartiallyChecked) {
            painter.drawLine(QPointF(box.left() + 4.5, box.center().y()), QPointF(box.right() - 4.5, box.center().y()));
        } else {
            QPainterPath check;
            check.moveTo(box.left() + 4, box.center().y() + 0.5);
            check.lineTo(box.left() + 7.5, box.bottom() - 4.5);
            check.lineTo(box.right() - 4, box.top() + 4.5);
            painter.drawPath(check);
        }
    } else {
        painter.setPen(QPen(color, 1.5));
        painter.setBrush(Qt::NoBrush);
        // Moved inwards by half the 1.5 pen width, so the outline stays within the size of the
        // filled box.
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
    if (hasFocus()) {
        painter.setPen(QPen(ToolPalette::accent.resolved(), 1.0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 6, 6);
    }
    if (!text().isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect label(kBoxFrame + kLabelSpacing, 0, width() - kBoxFrame - kLabelSpacing, height());
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, label.width()));
    }
}

}  // namespace brimvale
