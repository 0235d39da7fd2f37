#include "foundation/keyboard/return_presses_buttons.h"

#include "foundation/keyboard/keyboard_rules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace brimvale {

ReturnPressesButtons::ReturnPressesButtons(QObject* parent) : QObject(parent) {
    KeyboardRules::join(KeyboardRules::Rule::returnPressesButtons, this);
}

bool ReturnPressesButtons::eventFilter(QObject* watched, QEvent* event) {
    // Told by address, with no call on the object: keys also reach the web views' scene items,
    // whose classes carry no type information for the sanitizer's checks.
    if (event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return QObject::eventFilter(watched, event);
    }
    // Seen as the key passes from the focused button to its parent: the button let it through
    // (a card, a link, a sidebar entry that answers Return itself keeps it). The button is the one
    // the key was given to and still has the keyboard: a field that answered Return and moved the
    // keyboard onto a button has had its key.
    QWidget* receiver = firstReceiver(watched, key);
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (button == nullptr || button != QApplication::focusWidget() ||
        watched != static_cast<QObject*>(button->parentWidget())) {
        return QObject::eventFilter(watched, event);
    }
    // A box or a choice is checked with Space; Return there stays the window's.
    if (qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr) {
        return QObject::eventFilter(watched, event);
    }
    // Pages stand in ordinary windows, and so do popovers' buttons (a branch picker's Switch) in
    // their popup; dialogs and tool panels answer Return themselves (a default button, the
    // recording panel's start wherever its focus is). A popover's own apply is a default button,
    // which takes Return itself before the key gets here.
    const QWidget* window = button->window();
    // In a dialog Qt presses a focused push button that may be the default itself; one that may
    // not ("Choose…" beside a field) and buttons of other kinds are pressed here, as in pages.
    // A question's answers are pressed by Return only as its default, which Qt presses itself: a
    // question made with no default (the terminal's paste of several lines) is answered by neither.
    const auto* push = qobject_cast<const QPushButton*>(button);
    const bool dialog = qobject_cast<const QDialog*>(window) != nullptr;
    if (!button->isEnabled() || !button->isVisible() || (dialog && push != nullptr && push->autoDefault()) ||
        qobject_cast<const QMessageBox*>(window) != nullptr ||
        (!dialog && window->windowType() != Qt::Window && window->windowType() != Qt::Popup)) {
        return QObject::eventFilter(watched, event);
    }
    // Pressed and released as Space does: a button with a menu opens it as it is pressed.
    button->animateClick();
    return true;
}

QWidget* ReturnPressesButtons::firstReceiver(QObject* watched, const QKeyEvent* key) {
    // Qt hands one event object to the window, then to the focused widget, then to each parent
    // while it is ignored. A delivery to the parent of the last widget reached is the same key.
    Delivery& d = delivery_;
    if (d.event == key && d.timestamp == key->timestamp() && d.at != nullptr &&
        watched == static_cast<QObject*>(d.at->parentWidget())) {
        d.at = d.at->parentWidget();
        return d.receiver;
    }
    // A new key (or its first widget after the window): what has the keyboard now is what it is
    // given to. Anything else (the window, a web view's scene item) is not a widget we follow.
    d.event = key;
    d.timestamp = key->timestamp();
    d.receiver = KeyboardRules::focusedWidgetReached(watched);
    d.at = d.receiver;
    return d.receiver;
}

}  // namespace brimvale
