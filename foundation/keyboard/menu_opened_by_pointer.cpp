#include "foundation/keyboard/menu_opened_by_pointer.h"

#include "foundation/controls/menu_closing.h"
#include "foundation/keyboard/typed_by_the_user.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace brimvale {
namespace {

// Whether `menu` opens from a title of a menu bar (not a submenu, not a pop-up of a button).
bool opensFromABar(const QMenu* menu) {
    for (QObject* holder : menu->menuAction()->associatedObjects()) {
        if (qobject_cast<QMenuBar*>(holder) != nullptr) {
            return true;
        }
    }
    return false;
}

// Keys typed just after a menu closed reach it still: the window system gives the keyboard back
// only once it has heard the menu went, and a letter there would choose one of its items (a "q"
// quit). They go where the keyboard went back to, in order. True when `key` was passed on.
bool passedOnFromAClosedMenu(QObject* watched, const QKeyEvent* key) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || menu->isVisible()) {
        return false;
    }
    QWidget* to = QApplication::focusWidget();
    if (to == nullptr || to == menu || to->window() == menu) {
        return true;  // no item is chosen, and nothing takes the key
    }
    passKeyOn(key, to);
    return true;
}

}  // namespace

bool MenuOpenedByPointer::filter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (event->spontaneous()) {
                pressOnBar_ = qobject_cast<QMenuBar*>(watched) != nullptr;
            }
            return false;
        case QEvent::Show:
            if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && opensFromABar(menu)) {
                menu_ = pressOnBar_ ? menu : nullptr;
            }
            return false;
        case QEvent::KeyRelease:
            return typedByTheUser(watched, event) && passedOnFromAClosedMenu(watched, static_cast<QKeyEvent*>(event));
        case QEvent::KeyPress: {
            // Also the accessibility bridge's copy of a typed key, which it posts again.
            if (!typedByTheUser(watched, event)) {
                return false;
            }
            if (passedOnFromAClosedMenu(watched, static_cast<QKeyEvent*>(event)) ||
                letters_.filter(watched, event)) {
                return true;
            }
            // A menu reached from the keyboard (Left and Right across the bar) is the keyboard's.
            pressOnBar_ = false;
            auto* menu = qobject_cast<QMenu*>(watched);
            const auto* key = static_cast<QKeyEvent*>(event);
            if (menu == nullptr || menu != menu_ || key->key() != Qt::Key_Escape ||
                key->modifiers() != Qt::NoModifier) {
                return false;
            }
            menu_ = nullptr;
            closeMenusAsAClickBesideDoes(menu);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace brimvale
