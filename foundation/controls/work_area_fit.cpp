#include "foundation/controls/work_area_fit.h"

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

bool isDialog(QObject* watched) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    return dialog != nullptr && dialog->isWindow();
}

// The frame around the window's contents: its own once the window manager drew it, else its
// parent window's (the same decorations), else a title bar and thin borders.
QMargins frameOf(const QWidget* window) {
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
    return {4, 32, 4, 4};
}

}  // namespace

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
    const QMargins frame = frameOf(window);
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
    if (event->type() != QEvent::Show || !isDialog(watched)) {
        return false;
    }
    auto* window = static_cast<QWidget*>(watched);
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
