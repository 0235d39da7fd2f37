/*
 * An event filter on the view turns an unmodified opening key into a call of the given function
 * with the current index, and leaves other events to the view.
 */
#include "foundation/keyboard/item_opens_by_keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace brimvale {

ItemOpensByKeys::ItemOpensByKeys(QAbstractItemView* view, std::function<void(const QModelIndex&)> open)
    : QObject(view), view_(view), open_(std::move(open)) {
    view->installEventFilter(this);
}

bool ItemOpensByKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    // Qt marks the keypad's Enter with KeypadModifier, so that flag alone must not count as a
    // modifier.
    if (!opens || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return QObject::eventFilter(watched, event);
    }
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid()) {
        return QObject::eventFilter(watched, event);
    }
    // Repeats of a key held down are swallowed without opening again.
    if (!key->isAutoRepeat()) {
        open_(current);
    }
    return true;
}

}  // namespace brimvale
