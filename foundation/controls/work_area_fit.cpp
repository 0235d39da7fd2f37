#include "foundation/controls/work_area_fit.h"

#include "foundation/controls/dialog_placement.h"
#include "foundation/controls/x11_frame_extents.h"

#include <QApplication>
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
#include <memory>
#include <optional>

namespace brimvale {
namespace {

constexpr int kFittingMs = 1000;
// How long a shown window waits for its frame: on a busy machine the window manager frames it
// seconds later.
constexpr int kFramingMs = 10000;
constexpr int kLookMs = 20;
// Set on a dialog placed by the filter rather than by its code.
constexpr const char* kPlacedHere = "brimvalePlacedOverItsWindow";
// Set on a dialog the filter placed from its Show event until Qt has mapped it.
constexpr const char* kBeingShown = "brimvaleBeingShownOverItsWindow";
// Set on a window shown again where it stands.
constexpr const char* kInPlace = "brimvaleShownInPlace";

bool isDialog(QObject* watched) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    return dialog != nullptr && dialog->isWindow();
}

std::optional<QMargins> knownFrame(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (frame == inner) {
        return std::nullopt;
    }
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The window's own frame: as the window manager states it, else as Qt learnt it.
std::optional<QMargins> drawnFrame(const QWidget* window) {
    if (const auto stated = x11FrameExtents(window)) {
        return stated;
    }
    return knownFrame(window);
}

// The frame around the window's contents: its own once the window manager drew it, else its
// parent window's (the same decorations), else that of another framed window of the application,
// else a title bar and thin borders.
QMargins frameOf(const QWidget* window) {
    if (const auto own = drawnFrame(window)) {
        return *own;
    }
    if (const QWidget* parent = window->parentWidget(); parent != nullptr && parent->window()->isVisible()) {
        if (const auto owner = knownFrame(parent->window())) {
            return *owner;
        }
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !other->isMinimized() &&
            !other->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            if (const auto theirs = knownFrame(other)) {
                return *theirs;
            }
        }
    }
    // Rather too wide than too narrow: Qt may never learn the frame of a window the manager framed
    // after reparenting it, and a guess narrower than icewm's 5-pixel borders left the frame a
    // pixel past the edge of the area.
    return {6, 32, 6, 6};
}

// Puts the centre of the window's frame on the centre of the work area.
void centre(QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize outer = window->size().grownBy(frame);
    moveFrameTo(window,
                QPoint(area.left() + (area.width() - outer.width()) / 2,
                       area.top() + (area.height() - outer.height()) / 2),
                frame);
}

// Fits `window` as it is shown, and again, with the frame it got, once that frame is known: the
// window manager frames the window after it is shown and tells no event of it to the window when
// the contents stay where they were. The frame may come in steps (its margins when the window is
// reparented, the frame's own size later), so for a second from the first frame the window is
// fitted again after each change of the frame's margins; a move alone is the user's, and so is
// all after that second. A window moved by someone else meanwhile is only kept on the work area.
void settle(QWidget* window, bool centred) {
    if (centred) {
        centre(window);
    }
    WorkAreaFit::fit(window);
    auto* watch = new QTimer(window);
    // Named so that a test can tell when the window has settled.
    watch->setObjectName(QStringLiteral("workAreaSettling"));
    watch->setInterval(kLookMs);
    auto giveUp = std::make_shared<QDeadlineTimer>(kFramingMs);
    auto fittedTo = std::make_shared<std::optional<QMargins>>();
    auto placed = std::make_shared<QPoint>(window->geometry().topLeft());
    QObject::connect(watch, &QTimer::timeout, window, [window, watch, giveUp, centred, fittedTo, placed] {
        if (giveUp->hasExpired() || !window->isVisible()) {
            watch->deleteLater();
            return;
        }
        const std::optional<QMargins> frame = drawnFrame(window);
        if (!frame || *fittedTo == frame) {
            return;
        }
        if (!fittedTo->has_value()) {
            giveUp->setRemainingTime(kFittingMs);
        }
        *fittedTo = frame;
        if (centred && window->geometry().topLeft() == *placed) {
            centre(window);
        }
        WorkAreaFit::fit(window);
        *placed = window->geometry().topLeft();
    });
    watch->start();
}

// Settles one window each time it is shown; it centres only the first time, as later the place
// is the user's.
class WindowFitter : public QObject {
public:
    WindowFitter(QWidget* window, WorkAreaFit::Placement placement) : QObject(window), placement_(placement) {
        setObjectName(QStringLiteral("workAreaFitter"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            // A window given back where it stood is neither placed nor fitted: standing partly past
            // the work area was the user's choice.
            if (!window->property(kInPlace).toBool()) {
                if (placement_ == WorkAreaFit::Placement::overItsWindow && !event->spontaneous()) {
                    centreOverItsWindow(window);
                }
                settle(window, placement_ == WorkAreaFit::Placement::centred && !shown_);
            }
            shown_ = true;
        }
        return false;
    }

private:
    WorkAreaFit::Placement placement_;
    bool shown_ = false;
};

}  // namespace

QMargins expectedFrame(const QWidget* window) {
    return frameOf(window);
}

void moveFrameTo(QWidget* window, const QPoint& frameAt, const QMargins& frame) {
    const QMargins believed = knownFrame(window).value_or(QMargins());
    window->move(frameAt + QPoint(frame.left() - believed.left(), frame.top() - believed.top()));
}

WorkAreaFit::WorkAreaFit(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

void WorkAreaFit::keepWithin(QWidget* window, Placement placement) {
    if (window->findChild<QObject*>(QStringLiteral("workAreaFitter"), Qt::FindDirectChildrenOnly) ==
        nullptr) {
        new WindowFitter(window, placement);
    }
}

void WorkAreaFit::showInPlace(QWidget* window) {
    window->setProperty(kInPlace, true);
    window->show();
    window->setProperty(kInPlace, false);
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
    // Until the manager has drawn the frame it is taken to stand around the contents by the
    // margins assumed above.
    const QSize outer = window->size().grownBy(frame);
    const QPoint at = window->geometry().topLeft() - QPoint(frame.left(), frame.top());
    const QPoint inside(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    if (inside != at) {
        moveFrameTo(window, inside, frame);
    }
}

bool WorkAreaFit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::Resize &&
         type != QEvent::ShowToParent) ||
        !isDialog(watched)) {
        return false;
    }
    auto* window = static_cast<QWidget*>(watched);
    // A dialog may size itself in its own show event, after this filter placed it and before Qt
    // maps it (a message box fits its width to its text there): it is centred again at its size.
    if (type == QEvent::Resize) {
        if (window->property(kBeingShown).toBool()) {
            placeOverItsWindow(window);
        }
        return false;
    }
    if (type == QEvent::ShowToParent) {
        window->setProperty(kBeingShown, false);
        return false;
    }
    if (event->type() == QEvent::Hide) {
        // Shown again, it opens over its window afresh, as Qt places a dialog nobody moved; one
        // the window manager minimised comes back where it was.
        if (!event->spontaneous() && window->property(kPlacedHere).toBool()) {
            window->setProperty(kPlacedHere, false);
            window->setAttribute(Qt::WA_Moved, false);
        }
        return false;
    }
    // A dialog that asked for a placement of its own is settled by its own fitter.
    if (window->findChild<QObject*>(QStringLiteral("workAreaFitter"), Qt::FindDirectChildrenOnly) !=
        nullptr) {
        return false;
    }
    if (window->property(kInPlace).toBool()) {
        return false;
    }
    // Before Qt's own placing, which would centre a dialog without a parent on the screen and
    // gives none a transient parent, and which the move here would stop anyway. A dialog its
    // code moved keeps its place.
    if (!event->spontaneous() && !window->testAttribute(Qt::WA_Moved)) {
        placeOverItsWindow(window);
        window->setProperty(kPlacedHere, true);
        window->setProperty(kBeingShown, true);
    }
    settle(window, false);
    return false;
}

}  // namespace brimvale
