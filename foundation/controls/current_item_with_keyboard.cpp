#include "foundation/controls/current_item_with_keyboard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>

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
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

bool CurrentItemWithKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) {
        return QObject::eventFilter(watched, event);
    }
    // Told by address before any call on the object: focus also reaches the web views' scene
    // items, whose classes carry no type information for a cast or the sanitizer's checks.
    QWidget* widget = nullptr;
    if (event->type() == QEvent::FocusIn) {
        QWidget* now = QApplication::focusWidget();
        if (now != nullptr && static_cast<QObject*>(now) == watched) {
            widget = now;
            focused_ = now;
        }
    } else if (focused_ != nullptr && static_cast<QObject*>(focused_.data()) == watched) {
        widget = focused_;
    }
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    QItemSelectionModel* selection = view != nullptr ? view->selectionModel() : nullptr;
    if (selection == nullptr || !inAPage(view)) {
        return QObject::eventFilter(watched, event);
    }
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (event->type() == QEvent::FocusOut) {
        if (reason != Qt::PopupFocusReason && selection->currentIndex().isValid()) {
            view->setProperty(kKeptItem,
                              QVariant::fromValue(QPersistentModelIndex(selection->currentIndex())));
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        return QObject::eventFilter(watched, event);
    }
    // Before the view's own focus-in, which makes the first item current when none is.
    if (!selection->currentIndex().isValid()) {
        const auto kept = view->property(kKeptItem).value<QPersistentModelIndex>();
        QModelIndex back =
            kept.isValid() && kept.model() == view->model() ? QModelIndex(kept) : QModelIndex();
        if (!back.isValid() && !selection->selectedIndexes().isEmpty()) {
            back = selection->selectedIndexes().constFirst();
        }
        if (back.isValid()) {
            selection->setCurrentIndex(back, QItemSelectionModel::NoUpdate);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
