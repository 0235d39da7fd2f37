#include "foundation/controls/dialog_placement.h"

#include "foundation/controls/work_area_fit.h"
#include "foundation/controls/x11_frame_extents.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace brimvale {
namespace {

bool showsAsOwner(const QWidget* window, const QWidget* dialog) {
    return window != nullptr && window != dialog && window->isVisible() && !window->isMinimized() &&
           !window->testAttribute(Qt::WA_DontShowOnScreen);
}

// The window with its frame, as far as it is known.
QRect outerRect(const QWidget* window) {
    if (const std::optional<QRect> shown = x11FrameRect(window)) {
        return *shown;
    }
    if (window->frameGeometry() != window->geometry()) {
        return window->frameGeometry();
    }
    return window->geometry().marginsAdded(expectedFrame(window));
}

}  // namespace

QWidget* owningWindow(const QWidget* dialog) {
    if (const QWidget* parent = dialog->parentWidget();
        parent != nullptr && showsAsOwner(parent->window(), dialog)) {
        return parent->window();
    }
    if (QWidget* active = QApplication::activeWindow(); showsAsOwner(active, dialog)) {
        return active;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window the window manager leaves alone is no window a user works in: the tray icon's,
        // in the screen's corner, is one to Qt (and comes first in no set order).
        if (window->windowType() == Qt::Window &&
            !window->windowFlags().testFlag(Qt::BypassWindowManagerHint) && showsAsOwner(window, dialog)) {
            return window;
        }
    }
    return nullptr;
}

void placeOverItsWindow(QWidget* dialog) {
    QWidget* owner = owningWindow(dialog);
    if (owner != nullptr && dialog->parentWidget() == nullptr && dialog->windowHandle() != nullptr &&
        owner->windowHandle() != nullptr) {
        // Qt names the group's leader as WM_TRANSIENT_FOR of a dialog without a parent, which a
        // window manager places like any new window: at the screen's top left under icewm.
        dialog->windowHandle()->setTransientParent(owner->windowHandle());
    }
    centreOverItsWindow(dialog);
}

void centreOverItsWindow(QWidget* dialog) {
    QWidget* owner = owningWindow(dialog);
    QRect over;
    if (owner != nullptr) {
        over = outerRect(owner);
    } else if (const QScreen* screen = dialog->screen()) {
        over = screen->availableGeometry();
    } else {
        return;
    }
    // A dialog without a parent gets the decorations of the window it opens over.
    const bool framed = dialog->frameGeometry() != dialog->geometry();
    const QMargins frame = !framed && dialog->parentWidget() == nullptr && owner != nullptr
                               ? expectedFrame(owner)
                               : expectedFrame(dialog);
    QRect outer(QPoint(), dialog->size().grownBy(frame));
    outer.moveCenter(over.center());
    moveFrameTo(dialog, outer.topLeft(), frame);
}

}  // namespace brimvale
