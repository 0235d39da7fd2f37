/*
 * Supplies the look of a push button that can carry a symbol and show that work is running. The
 * style turns its flags and an appearance into fill, outline and label colours, and paintEvent
 * asks for them afresh at each repaint. sizeHint and paintEvent add up symbol, gap and text by the
 * same rule, so a change to one needs the same change in the other.
 */
#include "tasks/tasks_button_style.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace brimvale {
namespace {

constexpr int kPadding = 16;
constexpr int kMinimumHeight = 36;
constexpr qreal kRadius = 6;
constexpr int kSymbolSize = 14;
constexpr int kSymbolGap = 6;

}  // namespace

// Destructive wins over prominent when both are set, and only a button with neither gets an
// outline. An explicit foreground overrides the label colour in every case. Pressing changes the
// fill alone, setting its alpha to 0.7.
TasksButtonStyle::Colors TasksButtonStyle::colors(Appearance appearance, bool pressed) const {
    Colors colors;
    if (destructive) {
        colors.fill = TasksPalette::danger.resolved(appearance);
    } else if (prominent) {
        colors.fill = TasksPalette::accent.resolved(appearance);
    } else {
        colors.fill = TasksPalette::fieldBackground.resolved(appearance);
        colors.outline = TasksPalette::border.resolved(appearance);
    }
    if (pressed) {
        colors.fill.setAlphaF(0.7F);
    }
    if (foreground) {
        colors.label = foreground->resolved(appearance);
    } else if (prominent || destructive) {
        colors.label = Qt::white;
    } else {
        colors.label = TasksPalette::text.resolved(appearance);
    }
    return colors;
}

TasksButton::TasksButton(const QString& text, TasksButtonStyle style, QWidget* parent)
    : TasksButton(QString(), text, style, parent) {}

TasksButton::TasksButton(const QString& symbol, const QString& text, TasksButtonStyle style,
                               QWidget* parent)
    : QPushButton(text, parent), symbol_(symbol), style_(std::move(style)) {
    setFont(tasksFont(14, QFont::Medium));
    setCursor(Qt::ArrowCursor);
    // Fixed in both directions, so layouts hold the button at its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TasksButton::setButtonStyle(const TasksButtonStyle& style) {
    style_ = style;
    // A repaint is enough because sizeHint does not read the style.
    update();
}

void TasksButton::setSymbol(const QString& symbol) {
    if (symbol != symbol_) {
        symbol_ = symbol;
        // Gaining or losing a symbol changes the hinted width, so the layout has to ask again.
        updateGeometry();
        update();
    }
}

// Asking for the current state does nothing, so repeated calls neither restart the spin nor create
// a second timer.
void TasksButton::setBusy(bool busy) {
    if (busy == isBusy()) {
        return;
    }
    if (busy) {
        busyTimer_ = new QTimer(this);
        busyTimer_->setInterval(50);
        connect(busyTimer_, &QTimer::timeout, this, [this] {
            // Twelve steps of 30 degrees at 50 ms each make a full turn in about 0.6 seconds.
            busyAngle_ = (busyAngle_ + 30) % 360;
            update();
        });
        busyTimer_->start();
    } else {
        delete busyTimer_;
        busyTimer_ = nullptr;
        busyAngle_ = 0;
    }
    // Turned off while it spins (a refresh), it keeps its place for the keyboard until it is on.
    setProperty(FocusHandBack::kShowsItsWorkRunning, busy);
    update();
}

// A button with a symbol and no text is 32 + 14 = 46 wide, as the gap counts only between symbol
// and text.
QSize TasksButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text()) + 2 * kPadding;
    if (!symbol_.isEmpty()) {
        width += kSymbolSize + (text().isEmpty() ? 0 : kSymbolGap);
    }
    return {width, std::max(kMinimumHeight, metrics.height() + 8)};
}

void TasksButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.45);
    }
    const auto colors = style_.colors(currentAppearance(), isDown());
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp and
    // inside the widget.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.fill);
    painter.drawRoundedRect(shape, kRadius, kRadius);
    if (colors.outline) {
        painter.setPen(QPen(*colors.outline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(shape, kRadius, kRadius);
    }

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    int contentWidth = textWidth;
    if (!symbol_.isEmpty()) {
        contentWidth += kSymbolSize + (text().isEmpty() ? 0 : kSymbolGap);
    }
    qreal x = (width() - contentWidth) / 2.0;
    // The spinner takes the symbol's place at the same width, so the text does not shift. A busy
    // button without a symbol shows no spinner.
    if (isBusy() && !symbol_.isEmpty()) {
        const qreal side = kSymbolSize - 3;
        const QRectF ring((x + (kSymbolSize - side) / 2.0), (height() - side) / 2.0, side, side);
        painter.setPen(QPen(colors.label, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Three quarters of a circle, turned a step at every tick.
        painter.drawArc(ring, -busyAngle_ * 16, 270 * 16);
        x += kSymbolSize + kSymbolGap;
    } else if (!symbol_.isEmpty()) {
        paintSymbol(painter, symbol_, QRectF(x, 0, kSymbolSize, height()), colors.label, kSymbolSize - 2,
                    true);
        x += kSymbolSize + kSymbolGap;
    }
    painter.setPen(colors.label);
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace brimvale
