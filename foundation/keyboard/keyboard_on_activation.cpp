#include "foundation/keyboard/window_focus_hand_back.h"

#include "foundation/keyboard/keyboard_waits_for_its_part.h"
#include "foundation/keyboard/work_shown_running.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace brimvale {

void WindowFocusHandBack::handOnActivation(QWidget* window, const FocusHandBack& place) {
    // Qt gives a window it activates the keyboard where it had it while that control shows, else
    // (gone with a dialog's answer, hidden) to its first control, the sidebar's first entry; what
    // gives it back later would make that a stop on the way. The window is active by now, so the
    // place's nearest control takes the keyboard at once and Qt leaves it there. A control that
    // still shows is Qt's to give it back to (a part holding the keyboard while it changes).
    QWidget* focused = window->focusWidget();
    if ((focused != nullptr && focused->isVisible()) || QApplication::activeWindow() != window ||
        QApplication::activePopupWidget() != nullptr) {
        return;
    }
    if (place.madeAnewOff() != nullptr) {
        // Its control made anew while another window had the keyboard, off for now (Choose content
        // as the remote session it started ends): it takes the keyboard once on, nothing meanwhile
        // (its neighbour took it, Disconnect, where the next Space ended the connection).
        activatedOverNothing_.insert(window);
        QTimer::singleShot(0, this, [this, window = QPointer<QObject>(window)] {
            activatedOverNothing_.erase(window.data());
        });
        restore(place, Kind::leftNowhere);
        return;
    }
    if (QWidget* target =
            waitsForItsPart(place.focused()) || keyboardOnItsWay(window) ? nullptr : place.nearest()) {
        target->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // Hidden with the part that held it, nothing near it yet to take the keyboard (a recording's
    // settings as its progress card replaces them and the window comes back over it), or off
    // while its page works: what Qt then gives the keyboard to (the sidebar's first entry) is
    // taken away unheard, and the wait that follows gives it to the place's control or the page
    // its stack shows once they take it. A neighbour given it now (a recent recording's
    // thumbnail, Git's tab bar as the header's buttons are off) kept it: the page's own answer
    // (the opened repository's first control) saw the keyboard in the page and left it there.
    if (QWidget* control = place.focused(); control != nullptr && control->window() == window) {
        activatedOverNothing_.insert(window);
        QTimer::singleShot(0, this, [this, window = QPointer<QObject>(window)] {
            activatedOverNothing_.erase(window.data());
        });
    }
}

void WindowFocusHandBack::keepNowhereOnActivation(QWidget* window) {
    // The last place's nearest control (the page shown after a click on its entry: its first
    // control, where a Space would start what it does) or Qt's first control (the sidebar's first
    // entry) would take the keyboard the user's click left nowhere: what Qt gives it to now is
    // taken away unheard, and the next Tab goes from where the click left it.
    if (window->focusWidget() != nullptr || QApplication::activeWindow() != window ||
        QApplication::activePopupWidget() != nullptr) {
        return;
    }
    activatedOverNothing_.insert(window);
    keptNowhere_.insert(window);
    QTimer::singleShot(0, this, [this, window = QPointer<QObject>(window)] {
        activatedOverNothing_.erase(window.data());
        keptNowhere_.erase(window.data());
    });
}

void WindowFocusHandBack::handBackOnReturn(QWidget* window) {
    const auto found = returning_.find(window);
    if (found == returning_.end()) {
        return;
    }
    if (QApplication::activeWindow() != window || QApplication::activePopupWidget() != nullptr) {
        return;
    }
    // Qt would give the window's focus first to where it passed the keyboard as the control that
    // opened the dialog turned off, or to its first control when it passed it nowhere (a sheet's
    // form off with it), and assistive tools announce that before the hand-back. What cannot be
    // given yet is left to the wait after the dialog.
    const FocusHandBack& place = found->second.first;
    QWidget* control = place.focused();
    const bool due = found->second.second == Kind::afterTurnedOff
                         ? takesKeyboard(control) && window->focusWidget() != control
                         : place.lost() && !waitsForItsPart(control) && !keyboardOnItsWay(window);
    QWidget* target = due ? place.nearest() : nullptr;
    if (target != nullptr && !forWorkRunning(control, target)) {
        const FocusHandBack kept = place;
        returning_.erase(found);
        kept.handBack();
    }
}

}  // namespace brimvale
