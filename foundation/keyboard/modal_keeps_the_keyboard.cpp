#include "foundation/keyboard/modal_keeps_the_keyboard.h"

#include "foundation/keyboard/keyboard_rules.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace brimvale {
namespace {

// The top-level widget `watched` is, told by address before any call on it: activations also
// reach objects whose classes carry no type information for a cast or the sanitizer's checks.
QWidget* topLevelReached(QObject* watched) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (static_cast<QObject*>(window) == watched) {
            return window;
        }
    }
    return nullptr;
}

bool within(const QWidget* widget, const QWidget* ancestor) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == ancestor) {
            return true;
        }
    }
    return false;
}

// Whether `modal` blocks `window`, as Qt decides it: an application-modal dialog every window but
// its own, a window-modal one the windows it stands over.
bool blocks(const QWidget* modal, const QWidget* window) {
    if (within(window, modal)) {
        return false;
    }
    if (modal->windowModality() == Qt::ApplicationModal) {
        return true;
    }
    const QWidget* over = modal->parentWidget() != nullptr ? modal->parentWidget()->window() : nullptr;
    for (; over != nullptr; over = over->parentWidget() != nullptr ? over->parentWidget()->window() : nullptr) {
        if (over == window) {
            return true;
        }
    }
    return false;
}

}  // namespace

ModalKeepsTheKeyboard::ModalKeepsTheKeyboard(QObject* parent) : QObject(parent) {
    KeyboardRules::join(KeyboardRules::Rule::modalKeepsTheKeyboard, this);
}

bool ModalKeepsTheKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::WindowActivate) {
        return false;
    }
    QWidget* window = topLevelReached(watched);
    QWidget* modal = QApplication::activeModalWidget();
    if (window == nullptr || modal == nullptr || modal == window || !modal->isVisible() ||
        window->windowType() == Qt::Popup || !blocks(modal, window)) {
        return false;
    }
    // After the activation is done with: the window manager's focus change comes first.
    QTimer::singleShot(0, modal, [dialog = QPointer<QWidget>(modal)] {
        if (dialog != nullptr && dialog->isVisible() && QApplication::activeModalWidget() == dialog) {
            dialog->raise();
            dialog->activateWindow();
        }
    });
    return false;
}

}  // namespace brimvale
