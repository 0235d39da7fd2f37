/*
 * Shows the remote picture and turns local mouse, wheel, key and input method events into messages
 * handed to the send callback. Pointer positions travel as fractions of the picture's rectangle,
 * so painting and input share one calculation of where the picture lies. Presses are remembered
 * until their release, for mouse buttons and keys alike, and a release without a remembered press
 * is not sent. Gaining the focus grabs the keyboard; losing it, or the release chord, forgets all
 * presses, has the host let go and ends the grab.
 */
#include "remote/client/screens/remote_desktop_canvas.h"

#include "link/wire/key_events.h"
#include "link/wire/session_geometry.h"
#include "platform/input/local_key_codes.h"
#include "platform/input/virtual_key_table.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace brimvale {

namespace {

// X modifier bits, as the platform's flag table reads them.
constexpr std::uint16_t kXShift = 1;
constexpr std::uint16_t kXControl = 4;
// X has no fixed bits for Alt and Super; these are Mod1 and Mod4, where they usually sit.
constexpr std::uint16_t kXAlt = 8;
constexpr std::uint16_t kXSuper = 64;

// One wheel notch (120 eighths of a degree) scrolls this many lines on the host.
constexpr double kLinesPerNotch = 3;

// Only Control and Alt are compared, so the chord also counts with Shift or Meta held.
bool isReleaseChord(const QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    return event->key() == Qt::Key_Escape && mods == (Qt::ControlModifier | Qt::AltModifier);
}

// The empty check is needed because all_of is true for no characters. One control character, such
// as the carriage return of Enter, rules out the whole text.
bool isPrintable(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

}  // namespace

RemoteDesktopCanvas::RemoteDesktopCanvas(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), d_(std::move(dependencies)) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is down, and the "move" phase would
    // not be sent.
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("remoteDesktopCanvas"));
    setMinimumSize(160, 100);
}

RemoteDesktopCanvas::~RemoteDesktopCanvas() { ungrabInput(); }

// update() only schedules a repaint, so of several pictures arriving before the next paint just
// the last is drawn.
void RemoteDesktopCanvas::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

QRectF RemoteDesktopCanvas::pictureRect() const {
    if (picture_.isNull() || picture_.width() <= 0 || picture_.height() <= 0) {
        return {};
    }
    return aspectFitRect(QSizeF(picture_.size()), QRectF(rect()));
}

// With the picture at (0, 75) and 800 by 450 in size, the point (400, 300) gives (0.5, 0.5), while
// (400, 50) gives a negative y and so nothing. The edges 0 and 1 still belong to the picture.
std::optional<QPointF> RemoteDesktopCanvas::normalizedPoint(QPointF point) const {
    const QRectF fit = pictureRect();
    if (fit.width() <= 0 || fit.height() <= 0) {
        return std::nullopt;
    }
    const double x = (point.x() - fit.x()) / fit.width();
    const double y = (point.y() - fit.y()) / fit.height();
    if (x < 0 || x > 1 || y < 0 || y > 1) {
        return std::nullopt;
    }
    return QPointF(x, y);
}

// Goes through X's bits so that one table decides the wire flags: Shift with Control becomes 1 + 4
// = 5 before the lookup.
std::uint64_t RemoteDesktopCanvas::modifierFlags(Qt::KeyboardModifiers modifiers) {
    std::uint16_t x = 0;
    if (modifiers & Qt::ShiftModifier) {
        x |= kXShift;
    }
    if (modifiers & Qt::ControlModifier) {
        x |= kXControl;
    }
    if (modifiers & Qt::AltModifier) {
        x |= kXAlt;
    }
    if (modifiers & Qt::MetaModifier) {
        x |= kXSuper;
    }
    return flagsForXModifiers(x);
}

void RemoteDesktopCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRectF fit = pictureRect();
    if (fit.isEmpty()) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fit, picture_);
}

// Returns whether a message was handed on, which the press handlers keep as their button's state.
// With clamp, a point outside is moved to the nearest edge: for a picture 800 wide starting at 0,
// x = 900 becomes 1.0.
bool RemoteDesktopCanvas::sendPointer(const QString& phase, QPointF at, Qt::KeyboardModifiers modifiers,
                                      bool clamp, std::optional<std::int64_t> clickCount) {
    // Checked before anything else because clamping divides by this rectangle's size.
    const QRectF fit = pictureRect();
    if (fit.isEmpty()) {
        return false;
    }
    std::optional<QPointF> point = normalizedPoint(at);
    if (!point && clamp) {
        // A drag that leaves the picture still ends, at its edge.
        point = QPointF(std::clamp((at.x() - fit.x()) / fit.width(), 0.0, 1.0),
                        std::clamp((at.y() - fit.y()) / fit.height(), 0.0, 1.0));
    }
    if (!point || !d_.send) {
        return false;
    }
    TolmMessage message(QStringLiteral("pointer"));
    message.phase = phase;
    message.x = point->x();
    message.y = point->y();
    message.modifiers = modifierFlags(modifiers);
    message.clickCount = clickCount;
    d_.send(std::move(message));
    return true;
}

void RemoteDesktopCanvas::mousePressEvent(QMouseEvent* event) {
    // Taking the focus also grabs the keyboard, through focusInEvent, even when the press misses
    // the picture.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        // A press beside the picture is no press on the remote screen, nor is its release.
        leftDown_ = sendPointer(QStringLiteral("down"), event->position(), event->modifiers(), false, 1);
    } else if (event->button() == Qt::RightButton) {
        rightDown_ = sendPointer(QStringLiteral("rightDown"), event->position(), event->modifiers(), false);
    }
}

// Qt delivers the second press of a double click here instead of to mousePressEvent. The host thus
// gets down with count 1, up, down with count 2, up. Other buttons are passed on as plain presses,
// or their second press would be lost.
void RemoteDesktopCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftDown_ = sendPointer(QStringLiteral("down"), event->position(), event->modifiers(), false, 2);
    } else {
        mousePressEvent(event);
    }
}

// With both buttons down the left one decides the phase. Drags are clamped to the picture, while a
// plain move beside it is not sent.
void RemoteDesktopCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (leftDown_) {
        sendPointer(QStringLiteral("drag"), event->position(), event->modifiers(), true);
    } else if (rightDown_) {
        sendPointer(QStringLiteral("rightDrag"), event->position(), event->modifiers(), true);
    } else {
        sendPointer(QStringLiteral("move"), event->position(), event->modifiers(), false);
    }
}

void RemoteDesktopCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is also false after releaseAll(), so letting the button go later sends no second
    // release.
    if (event->button() == Qt::LeftButton && leftDown_) {
        leftDown_ = false;
        sendPointer(QStringLiteral("up"), event->position(), event->modifiers(), true);
    } else if (event->button() == Qt::RightButton && rightDown_) {
        rightDown_ = false;
        sendPointer(QStringLiteral("rightUp"), event->position(), event->modifiers(), true);
    }
}

void RemoteDesktopCanvas::wheelEvent(QWheelEvent* event) {
    const auto point = normalizedPoint(event->position());
    if (!point || !d_.send) {
        return;
    }
    TolmMessage message(QStringLiteral("scroll"));
    message.x = point->x();
    message.y = point->y();
    // One notch of 120 gives 3 lines; a finer step of 60 gives 1.5, so fractions are kept.
    message.dx = event->angleDelta().x() / 120.0 * kLinesPerNotch;
    message.dy = event->angleDelta().y() / 120.0 * kLinesPerNotch;
    d_.send(std::move(message));
    event->accept();
}

bool RemoteDesktopCanvas::handleKey(QKeyEvent* event, bool down) {
    if (down && isReleaseChord(event)) {
        // Control and Alt have usually gone out as presses already, so they must be released on
        // the host. clearFocus() leads to focusOutEvent and releaseAll() again, but by then
        // nothing is held and releaseInput is not called twice.
        releaseAll();
        ungrabInput();
        clearFocus();
        return true;
    }
    const std::optional<std::uint16_t> code =
        d_.keys ? d_.keys->virtualKey(event->nativeScanCode()) : std::optional<std::uint16_t>();
    if (!code) {
        // No key of the wire: only its text can travel.
        if (down && isPrintable(event->text())) {
            sendText(event->text());
        }
        return true;
    }
    // The press was never sent, or releaseAll() has already forgotten it, so the host has nothing
    // to let go.
    if (!down && !held_.contains(*code)) {
        return true;
    }
    if (down) {
        // Auto-repeat sends further presses of the same key; the set keeps it once, so a single
        // release ends it.
        held_.insert(*code);
    } else {
        held_.erase(*code);
    }
    if (!d_.send) {
        return true;
    }
    TolmMessage message(QStringLiteral("keyboard"));
    HardwareKeyEvent key;
    key.keyCode = *code;
    key.phase = down ? HardwareKeyEvent::Phase::down : HardwareKeyEvent::Phase::up;
    key.modifiers = modifierFlags(event->modifiers());
    message.hardwareKey = key;
    d_.send(std::move(message));
    return true;
}

void RemoteDesktopCanvas::keyPressEvent(QKeyEvent* event) { handleKey(event, true); }

void RemoteDesktopCanvas::keyReleaseEvent(QKeyEvent* event) {
    // The releases Qt reports between repeats are not real ones; passing them on would make a held
    // key go up and down on the host.
    if (event->isAutoRepeat()) {
        return;
    }
    handleKey(event, false);
}

void RemoteDesktopCanvas::sendText(const QString& text) {
    if (text.isEmpty() || !d_.send) {
        return;
    }
    TolmMessage message(QStringLiteral("text"));
    message.text = text;
    d_.send(std::move(message));
}

void RemoteDesktopCanvas::inputMethodEvent(QInputMethodEvent* event) {
    // While a composition is still being edited the commit string is empty and sendText() drops
    // it; only finished text travels.
    sendText(event->commitString());
    event->accept();
}

QVariant RemoteDesktopCanvas::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // The position of the remote caret is not known here, so the input method's window is
        // placed by the middle of the canvas.
        return QRect(rect().center(), QSize(1, 1));
    case Qt::ImHints:
        return int(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

bool RemoteDesktopCanvas::event(QEvent* event) {
    // Tab, Escape and the window's shortcuts belong to the remote computer while the canvas has
    // the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary press instead of
        // triggering the shortcut.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event would use these keys to move the focus to another widget, so they are
        // taken before it sees them.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void RemoteDesktopCanvas::focusInEvent(QFocusEvent* event) {
    grabInput();
    QWidget::focusInEvent(event);
}

void RemoteDesktopCanvas::focusOutEvent(QFocusEvent* event) {
    releaseAll();
    ungrabInput();
    QWidget::focusOutEvent(event);
}

// The flag pairs each grab with one release, so both helpers can be called repeatedly; the chord
// followed by the loss of focus does so.
void RemoteDesktopCanvas::grabInput() {
    if (!grabbed_) {
        grabKeyboard();
        grabbed_ = true;
    }
}

void RemoteDesktopCanvas::ungrabInput() {
    if (grabbed_) {
        releaseKeyboard();
        grabbed_ = false;
    }
}

void RemoteDesktopCanvas::releaseAll() {
    // Read before the state is cleared, as it decides whether the host must be told. Clearing
    // comes before the callback, so a nested call finds nothing left to release.
    const bool anything = !held_.empty() || leftDown_ || rightDown_;
    held_.clear();
    leftDown_ = false;
    rightDown_ = false;
    if (anything && d_.releaseInput) {
        d_.releaseInput();
    }
    // Sent even when nothing was held, so listeners learn of the lost focus in any case.
    Q_EMIT inputReleased();
}

}  // namespace brimvale
