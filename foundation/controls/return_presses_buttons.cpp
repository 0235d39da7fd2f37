#include "foundation/controls/return_presses_buttons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace brimvale {

ReturnPressesButtons::ReturnPressesButtons(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

bool ReturnPressesButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return QObject::eventFilter(watched, event);
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || (qobject_cast<QPushButton*>(button) == nullptr &&
                              qobject_cast<QToolButton*>(button) == nullptr)) {
        return QObject::eventFilter(watched, event);
    }
    // The key reaches the focused button first and its parents after it, if it lets it through.
    // Pages stand in ordinary windows; dialogs, tool panels and popups answer Return themselves
    // (a default button, the recording panel's start wherever its focus is, a popover's apply).
    const QWidget* window = button->window();
    if (!button->hasFocus() || !button->isEnabled() || qobject_cast<const QDialog*>(window) != nullptr ||
        window->windowType() != Qt::Window) {
        return QObject::eventFilter(watched, event);
    }
    // Pressed and released as Space does: a button with a menu opens it as it is pressed.
    button->animateClick();
    return true;
}

}  // namespace brimvale
