#include "foundation/keyboard/typed_by_the_user.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace brimvale {
namespace {

// The copy now passing from a window on, and that window.
const QEvent* passing = nullptr;
QPointer<QWindow> passingThrough;

bool onTheWayUp(QWidget* from, const QObject* watched) {
    for (QWidget* widget = from; widget != nullptr; widget = widget->parentWidget()) {
        if (static_cast<const QObject*>(widget) == watched) {
            return true;
        }
    }
    return false;
}

// The widgets a window hands a key on to: a keyboard grabber's, a pop-up's, its focus widget,
// each with its parents as the key goes up while it is ignored.
bool handedOnBy(QWindow* window, const QObject* watched) {
    if (onTheWayUp(QWidget::keyboardGrabber(), watched)) {
        return true;
    }
    if (QWidget* popup = QApplication::activePopupWidget();
        popup != nullptr && onTheWayUp(popup->focusWidget() != nullptr ? popup->focusWidget() : popup, watched)) {
        return true;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window &&
            onTheWayUp(top->focusWidget() != nullptr ? top->focusWidget() : top, watched)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool typedByTheUser(QObject* watched, const QEvent* event) {
    if (event->spontaneous()) {
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (static_cast<QObject*>(window) == watched) {
            passing = event;
            passingThrough = window;
            return true;
        }
    }
    return event == passing && passingThrough != nullptr && handedOnBy(passingThrough, watched);
}

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

}  // namespace brimvale
