/*
 * Reacts when the program hides a file dialog: it closes completer lists still open on the
 * dialog's fields at once, then on a later turn of the event loop restores Qt's active window if
 * there is none. The window to restore is the visible top-level widget whose native window has the
 * focus. Events are only observed and go on to their receivers.
 */
#include "foundation/controls/file_dialog_completer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace brimvale {
namespace {

// The top-level widget whose window the window system made active, or null.
QWidget* widgetOfFocusWindow() {
    QWindow* focused = QGuiApplication::focusWindow();
    if (focused == nullptr) {
        return nullptr;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowHandle() == focused && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

FileDialogCompleter::FileDialogCompleter(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

bool FileDialogCompleter::eventFilter(QObject* watched, QEvent* event) {
    // A spontaneous hide comes from the window system, as when a window is minimised, and does not
    // mean the dialog was closed.
    if (event->type() != QEvent::Hide || event->spontaneous()) {
        return QObject::eventFilter(watched, event);
    }
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (dialog == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
        QCompleter* completer = field->completer();
        if (completer != nullptr && completer->popup() != nullptr && completer->popup()->isVisible()) {
            completer->popup()->hide();
        }
    }
    // Once the window system's activation has come in: Qt may have passed it by while a list
    // was open.
    QTimer::singleShot(0, this, [] {
        // If Qt already has an active window, or another popup is open, nothing is changed.
        if (QApplication::activeWindow() == nullptr && QApplication::activePopupWidget() == nullptr) {
            if (QWidget* window = widgetOfFocusWindow()) {
                QApplication::setActiveWindow(window);
            }
        }
    });
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
