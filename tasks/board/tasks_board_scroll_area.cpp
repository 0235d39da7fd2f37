/*
 * Scrolls a wide board sideways by three routes: a thick scroll bar, mostly horizontal wheel
 * gestures, and left-button drags made while Space is held. showEvent() installs the object as an
 * application event filter and hideEvent() takes it off, so eventFilter() sees input before the
 * lists and cards under the pointer do. A pan lives in shared state: spaceHeld_ follows the key,
 * lastDragX_ and pressed_ follow the mouse. The closed-hand cursor is on the application's cursor
 * stack exactly while spaceHeld_ and lastDragX_ are both set, and each way of ending a pan has to
 * keep that true.
 */
#include "tasks/board/tasks_board_scroll_area.h"

#include "tasks/tasks_palette.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTextEdit>
#include <QWheelEvent>

namespace brimvale {

namespace {

// The board's scroller: twice the usual thickness, a rounded slot and knob.
class BoardScroller : public QScrollBar {
public:
    explicit BoardScroller(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}
    QSize sizeHint() const override {
        const QSize usual = QScrollBar::sizeHint();
        // A usual height of 10 gives 20; one of 6 would give 12 and is raised to 16.
        return {usual.width(), std::max(16, usual.height() * 2)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // At a height of 20 the slot is inset by 2 + 5 = 7 above and below, which leaves a band 6
        // high.
        const QRectF slot = QRectF(rect()).adjusted(0, 2 + height() / 4.0, 0, -2 - height() / 4.0);
        QColor slotColor = TasksPalette::border.resolved();
        slotColor.setAlphaF(0.7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(slotColor);
        painter.drawRoundedRect(slot, slot.height() / 2, slot.height() / 2);
        // The span stands for the whole content: a range of 0 to 1600 with a page of 400 gives
        // 2000. In a bar 400 wide the knob is then 400 * 400 / 2000 = 80, its travel 320, and a
        // value of 800 puts its left edge at 160. A span of zero ends the painting before the
        // division.
        const int span = maximum() - minimum() + pageStep();
        if (span <= 0) {
            return;
        }
        const qreal knobWidth = std::max<qreal>(24, width() * qreal(pageStep()) / span);
        const qreal travel = width() - knobWidth;
        // With nothing to scroll the range is empty, so the knob rests at the left end instead of
        // dividing by zero.
        const qreal left = maximum() > minimum() ? travel * (value() - minimum()) / (maximum() - minimum()) : 0;
        QColor knobColor = TasksPalette::secondaryText.resolved();
        knobColor.setAlphaF(0.65);
        painter.setBrush(knobColor);
        painter.drawRoundedRect(QRectF(left, slot.top(), knobWidth, slot.height()), slot.height() / 2,
                                slot.height() / 2);
    }
};

// Space is the key of these: a field types it, a button, a list or a choice takes it as its press;
// the board pans with it only where the keyboard is on nothing that does.
bool takesSpace(QWidget* widget) {
    return qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<QTextEdit*>(widget) != nullptr || qobject_cast<QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<QAbstractButton*>(widget) != nullptr || qobject_cast<QComboBox*>(widget) != nullptr ||
           qobject_cast<QAbstractItemView*>(widget) != nullptr;
}

// Where a key goes: the control with the keyboard, else the active window itself.
QWidget* keyReceiver() {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused : QApplication::activeWindow();
}

}  // namespace

TasksBoardScrollArea::TasksBoardScrollArea(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("boardScrollArea"));
    setFrameShape(QFrame::NoFrame);
    // fitContent() sets the content's size; a resizable area would size the content by its own
    // rules and override that width.
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBar(new BoardScroller(this));
    viewport()->setAutoFillBackground(false);
}

TasksBoardScrollArea::~TasksBoardScrollArea() {
    if (filtering_) {
        qApp->removeEventFilter(this);
    }
    // The override cursor belongs to the application, not to this widget, so a pan cut short by
    // destruction must still give it back.
    resetPan();
}

void TasksBoardScrollArea::setContentWidth(int width) {
    contentWidth_ = width;
    fitContent();
}

void TasksBoardScrollArea::fitContent() {
    // There is no content until setWidget() is called; the width is kept in contentWidth_ and
    // applied by a later call.
    if (QWidget* content = widget()) {
        content->resize(contentWidth_, viewport()->height());
    }
}

void TasksBoardScrollArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitContent();
}

void TasksBoardScrollArea::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // The flag pairs each install with one removal, whichever of hiding and destruction comes
    // first.
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    fitContent();
}

void TasksBoardScrollArea::hideEvent(QHideEvent* event) {
    QScrollArea::hideEvent(event);
    if (filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    resetPan();
}

void TasksBoardScrollArea::resetPan() {
    // Both set means the cursor pushed by the mouse press is still on the stack. With either one
    // gone it has been popped already, and a second pop could take away a cursor set elsewhere.
    if (spaceHeld_ && lastDragX_) {
        QApplication::restoreOverrideCursor();
    }
    spaceHeld_ = false;
    lastDragX_.reset();
    pressed_.clear();
}

bool TasksBoardScrollArea::overflows() const {
    const QWidget* content = widget();
    return (content != nullptr ? content->width() : 0) - viewport()->width() > 0;
}

bool TasksBoardScrollArea::inside(const QPoint& global) const {
    return viewport()->rect().contains(viewport()->mapFromGlobal(global));
}

QWidget* TasksBoardScrollArea::reachedInWindow(QObject* watched, QWidget* candidate) const {
    // Told by address before any call on the object: events also reach the web views' scene
    // items, whose classes carry no type information for a cast or the sanitizer's checks. An
    // event a widget leaves goes on to its parents.
    if (candidate == nullptr || candidate->window() != window()) {
        return nullptr;
    }
    for (QWidget* widget = candidate; widget != nullptr; widget = widget->parentWidget()) {
        if (static_cast<QObject*>(widget) == watched) {
            return widget;
        }
    }
    return nullptr;
}

bool TasksBoardScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // Every object's events pass here while the board shows: only the kinds the board acts on are
    // read, and their receiver only once the board's own state wants them.
    switch (event->type()) {
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // Angle steps are preferred; pixel deltas serve a device that reports no angle.
            const QPoint delta = wheel->angleDelta().isNull() ? wheel->pixelDelta() : wheel->angleDelta();
            const QPoint at = wheel->globalPosition().toPoint();
            // A tie between the axes, a zero delta included, counts as vertical and goes on to the
            // list under the pointer. The scroll bar is left to handle its own wheel events.
            if (!overflows() || std::abs(delta.x()) <= std::abs(delta.y()) || !inside(at) ||
                reachedInWindow(watched, QApplication::widgetAt(at)) == nullptr ||
                static_cast<QObject*>(horizontalScrollBar()) == watched) {
                return false;
            }
            auto* bar = horizontalScrollBar();
            // An event with angle steps alone moves the bar by half of them, so 120 scrolls by 60.
            // A positive delta lowers the value, and setValue() keeps the result within the bar's
            // range.
            bar->setValue(bar->value() - (wheel->pixelDelta().isNull() ? delta.x() / 2 : delta.x()));
            return true;
        }
        case QEvent::WindowDeactivate:
            if (static_cast<QObject*>(window()) == watched) {
                // Once the window is inactive the key's release may go elsewhere, which would
                // leave spaceHeld_ stuck.
                resetPan();
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space || reachedInWindow(watched, keyReceiver()) == nullptr) {
                return false;
            }
            // Repeats are swallowed only during a hold that began here; a Space first pressed
            // elsewhere cannot start a pan by repeating.
            if (key->isAutoRepeat()) {
                return spaceHeld_;
            }
            if (spaceHeld_) {
                return true;
            }
            const auto modifiers = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                       Qt::MetaModifier);
            // A drag whose Space was let go stays in lastDragX_ until the button is released.
            // Refusing a new hold until then keeps a second press of Space from reviving the pan
            // without its cursor.
            if (modifiers != 0 || lastDragX_ || !overflows() || takesSpace(QApplication::focusWidget()) ||
                !inside(QCursor::pos())) {
                return false;
            }
            // ShortcutOverride comes ahead of the KeyPress for the same key; it passes the same
            // tests and is consumed, but only the press changes the state.
            if (event->type() == QEvent::KeyPress) {
                spaceHeld_ = true;
            }
            return true;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space || key->isAutoRepeat() || !spaceHeld_ ||
                reachedInWindow(watched, keyReceiver()) == nullptr) {
                return false;
            }
            // Letting go of Space first pops the cursor here. lastDragX_ stays set, so the
            // remaining moves and the button's release are still kept from the card under the
            // pointer.
            if (lastDragX_) {
                QApplication::restoreOverrideCursor();
            }
            spaceHeld_ = false;
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->globalPosition().toPoint();
            if (mouse->button() != Qt::LeftButton || !spaceHeld_ || lastDragX_ || !overflows() ||
                !inside(at)) {
                return false;
            }
            QWidget* pressed = reachedInWindow(watched, QApplication::widgetAt(at));
            if (pressed == nullptr) {
                return false;
            }
            // The drag's moves and release go to the widget the press went to.
            pressed_ = pressed;
            lastDragX_ = at.x();
            QApplication::setOverrideCursor(Qt::ClosedHandCursor);
            return true;
        }
        case QEvent::MouseMove: {
            if (!lastDragX_ || reachedInWindow(watched, pressed_) == nullptr) {
                return false;
            }
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int x = mouse->globalPosition().toPoint().x();
            if (spaceHeld_) {
                auto* bar = horizontalScrollBar();
                // The content follows the pointer: from x 500 to 470 the value goes from 100 to
                // 130. lastDragX_ then takes the new x, so each move adds only its own step.
                bar->setValue(std::clamp(bar->value() + *lastDragX_ - x, 0, bar->maximum()));
                lastDragX_ = x;
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !lastDragX_ ||
                reachedInWindow(watched, pressed_) == nullptr) {
                return false;
            }
            // If Space went up before the button, the key's release has already restored the
            // cursor.
            if (spaceHeld_) {
                QApplication::restoreOverrideCursor();
            }
            lastDragX_.reset();
            pressed_.clear();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace brimvale
