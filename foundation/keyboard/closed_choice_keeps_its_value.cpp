#include "foundation/keyboard/closed_choice_keeps_its_value.h"

#include "foundation/keyboard/keyboard_rules.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>

namespace brimvale {

ClosedChoiceKeepsItsValue::ClosedChoiceKeepsItsValue(QObject* parent) : QObject(parent) {
    KeyboardRules::join(KeyboardRules::Rule::closedChoiceKeepsItsValue, this);
}

bool ClosedChoiceKeepsItsValue::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        return passesTheWheelOn(watched, event);
    }
    if (event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    auto* choice = qobject_cast<QComboBox*>(KeyboardRules::focusedWidgetReached(watched));
    if (choice == nullptr || choice->view()->isVisible()) {
        return QObject::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) != 0) {
        return QObject::eventFilter(watched, event);
    }
    switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            choice->showPopup();  // Alt+Down too, as Qt opens it
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            // An editable choice's caret moves in its text.
            return !choice->isEditable();
        default:
            break;
    }
    const QString text = key->text();
    if (choice->isEditable() || (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) ||
        text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()) {
        return QObject::eventFilter(watched, event);
    }
    // The letter goes on to the list shown, which moves to the entry it names without choosing it.
    choice->showPopup();
    if (choice->view()->isVisible()) {
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), text);
        QCoreApplication::sendEvent(choice->view(), &again);
    }
    return true;
}

bool ClosedChoiceKeepsItsValue::passesTheWheelOn(QObject* watched, QEvent* event) {
    // Widgets only: wheels also reach the web views' scene items, which carry no type information.
    auto* choice = watched->isWidgetType() ? qobject_cast<QComboBox*>(watched) : nullptr;
    if (choice == nullptr || choice->view()->isVisible()) {
        return false;
    }
    // Kept from the choice and left unaccepted: Qt hands it on to the choice's parents, so a page
    // that scrolls scrolls.
    event->ignore();
    return true;
}

}  // namespace brimvale
