/*
 * Drives Qt's own handling with events built here and delivered before each call returns.
 */
#include "foundation/controls/menu_closing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace brimvale {

void closeMenusAsAClickBesideDoes(QMenu* menu) {
    const QPointF beside(-1, -1);
    // The global point is shifted 100000 up and left, far from the menu and its bar.
    QMouseEvent press(QEvent::MouseButtonPress, beside, menu->mapToGlobal(beside) - QPointF(1e5, 1e5),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
    // Fallback for a menu the press left open.
    if (menu->isVisible()) {
        menu->close();
    }
}

void passKeyOn(const QKeyEvent* key, QWidget* to) {
    QKeyEvent passed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                     key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat());
    QApplication::sendEvent(to, &passed);
}

}  // namespace brimvale
