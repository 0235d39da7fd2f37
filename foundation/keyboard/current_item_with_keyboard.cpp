#include "foundation/keyboard/current_item_with_keyboard.h"

#include "foundation/keyboard/keyboard_rules.h"
#include "foundation/keyboard/unannounced_focus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QScopedValueRollback>

namespace brimvale {
namespace {

// Where the view's current item was when it lost the keyboard.
constexpr const char* kKeptItem = "brimvaleKeptCurrentItem";

bool inAPage(const QWidget* view) {
    const QWidget* window = view->window();
    return qobject_cast<const QDialog*>(window) == nullptr && (window->windowType() & Qt::Popup) != Qt::Popup;
}

}  // namespace

CurrentItemWithKeyboard::CurrentItemWithKeyboard(QObject* parent) : QObject(parent) {
    KeyboardRules::join(KeyboardRules::Rule::currentItemWithKeyboard, this);
}

bool CurrentItemWithKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) {
        return QObject::eventFilter(watched, event);
    }
    // Told by address before any call on the object (KeyboardRules::focusedWidgetReached).
    QWidget* widget = nullptr;
    if (event->type() == QEvent::FocusIn) {
        if (QWidget* now = KeyboardRules::focusedWidgetReached(watched); now != nullptr) {
            widget = now;
            focused_ = now;
            // Before its current item is moved, in a dialog's view too: heard once, as that item.
            if (auto* view = qobject_cast<QAbstractItemView*>(now)) {
                heardAsItsCurrentPart(view);
            }
        }
    } else if (focused_ != nullptr && static_cast<QObject*>(focused_.data()) == watched) {
        widget = focused_;
    }
    if (widget == nullptr || moving_) {
        return QObject::eventFilter(watched, event);
    }
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Qt names the widget that takes the keyboard before it tells the one that loses it.
    QWidget* now = QApplication::focusWidget();
    if (event->type() == QEvent::FocusOut && editing_ != nullptr && editing_->isAncestorOf(widget)) {
        // The view's editor loses the keyboard: to the view or another editor of it, the view
        // keeps it; to a menu or another window, it comes back to the editor.
        if ((now != nullptr && editing_->isAncestorOf(now)) ||
            reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
            return QObject::eventFilter(watched, event);
        }
        QAbstractItemView* view = editing_;
        editing_ = nullptr;
        keep(view);
        return QObject::eventFilter(watched, event);
    }
    QAbstractItemView* view = viewOf(widget);
    if (view == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        if (now != nullptr && now != view && view->isAncestorOf(now)) {
            editing_ = view;  // its own editor: the keyboard is still in the view
        } else if (reason != Qt::PopupFocusReason) {
            keep(view);
        }
        return QObject::eventFilter(watched, event);
    }
    // Before the view's own focus-in, which makes the first item current when none is.
    QItemSelectionModel* selection = view->selectionModel();
    if (!selection->currentIndex().isValid()) {
        const auto kept = view->property(kKeptItem).value<QPersistentModelIndex>();
        QModelIndex back =
            kept.isValid() && kept.model() == view->model() ? QModelIndex(kept) : QModelIndex();
        if (!back.isValid() && !selection->selectedIndexes().isEmpty()) {
            back = selection->selectedIndexes().constFirst();
        }
        if (back.isValid()) {
            // A view that edits what it makes current opens its editor here, which takes the
            // keyboard from the view at once.
            const QScopedValueRollback once(moving_, true);
            selection->setCurrentIndex(back, QItemSelectionModel::NoUpdate);
            if (QWidget* in = QApplication::focusWidget(); in != nullptr && in != view && view->isAncestorOf(in)) {
                editing_ = view;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

QAbstractItemView* CurrentItemWithKeyboard::viewOf(QWidget* widget) const {
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    return view != nullptr && view->selectionModel() != nullptr && inAPage(view) ? view : nullptr;
}

void CurrentItemWithKeyboard::keep(QAbstractItemView* view) {
    QItemSelectionModel* selection = view->selectionModel();
    if (selection == nullptr || !selection->currentIndex().isValid()) {
        return;
    }
    view->setProperty(kKeptItem, QVariant::fromValue(QPersistentModelIndex(selection->currentIndex())));
    // Closing an editor as its item stops being current may hand the keyboard back to the view.
    const QScopedValueRollback once(moving_, true);
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

}  // namespace brimvale
