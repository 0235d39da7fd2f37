#include "foundation/controls/menu_opened_by_pointer.h"

#include <QAction>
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
        case QEvent::KeyPress: {
            if (!event->spontaneous()) {
                return false;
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
            menu->close();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace brimvale
