#include "foundation/controls/work_area_fit.h"

#include "foundation/controls/dialog_placement.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace brimvale {
namespace {

constexpr int kFittingMs = 1000;
constexpr int kLookMs = 20;
// Set on a dialog placed by the filter rather than by its code.
constexpr const char* kPlacedHere = "brimvalePlacedOverItsWindow";

bool isDialog(QObject* watched) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    return dialog != nullptr && dialog->isWindow();
}

}  // namespace

QMargins expectedFrame(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (frame != inner) {
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    }
    if (const QWidget* parent = window->parentWidget(); parent != nullptr && parent->window()->isVisible()) {
        const QWidget* owner = parent->window();
        const QRect ownerFrame = owner->frameGeometry();
        const QRect ownerInner = owner->geometry();
        if (ownerFrame != ownerInner) {
            return {ownerInner.left() - ownerFrame.left(), ownerInner.top() - ownerFrame.top(),
                    ownerFrame.right() - ownerInner.right(), ownerFrame.bottom() - ownerInner.bottom()};
        }
    }
    // Rather too wide than too narrow: Qt may never learn the frame of a window the manager framed
    // after reparenting it, and a guess narrower than icewm's 5-pixel borders left the frame a
    // pixel past the edge of the area.
    return {6, 32, 6, 6};
}

WorkAreaFit::WorkAreaFit(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

void WorkAreaFit::fit(QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QMargins frame = expectedFrame(window);
    const QSize room(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom());
    if (window->width() > room.width() || window->height() > room.height()) {
        window->resize(std::max(std::min(window->width(), room.width()), window->minimumWidth()),
                       std::max(std::min(window->height(), room.height()), window->minimumHeight()));
    }
    // A window's position is that of its frame's top left corner, while Qt knows the frame. Until
    // then (and Qt may never learn a frame sized after the reparent) a move places the contents,
    // so the frame is taken to stand around them by the margins assumed above.
    const QSize outer = window->size().grownBy(frame);
    const bool frameKnown = window->frameGeometry() != window->geometry();
    const QPoint contentsOffset(frame.left(), frame.top());
    const QPoint at =
        frameKnown ? window->frameGeometry().topLeft() : window->geometry().topLeft() - contentsOffset;
    const QPoint inside(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    if (inside != at) {
        window->move(frameKnown ? inside : inside + contentsOffset);
    }
}

bool WorkAreaFit::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !isDialog(watched)) {
        return false;
    }
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Hide) {
        // Shown again, it opens over its window afresh, as Qt places a dialog nobody moved; one
        // the window manager minimised comes back where it was.
        if (!event->spontaneous() && window->property(kPlacedHere).toBool()) {
            window->setProperty(kPlacedHere, false);
            window->setAttribute(Qt::WA_Moved, false);
        }
        return false;
    }
    // Before Qt's own placing, which would centre a dialog without a parent on the screen and
    // gives none a transient parent, and which the move here would stop anyway. A dialog its
    // code moved keeps its place.
    if (!event->spontaneous() && !window->testAttribute(Qt::WA_Moved)) {
        placeOverItsWindow(window);
        window->setProperty(kPlacedHere, true);
    }
    fit(window);
    // The window manager frames the window after it is shown, and tells no event of it to the
    // window when the contents stay where they were: the place is fitted again, with the frame
    // it got, once that frame is known, looking for it for a second at most.
    auto* watch = new QTimer(window);
    watch->setInterval(kLookMs);
    const QDeadlineTimer giveUp(kFittingMs);
    connect(watch, &QTimer::timeout, window, [window, watch, giveUp] {
        if (window->frameGeometry() != window->geometry() || giveUp.hasExpired()) {
            watch->deleteLater();
            if (window->isVisible()) {
                fit(window);
            }
        }
    });
    watch->start();
    return false;
}

}  // namespace brimvale
