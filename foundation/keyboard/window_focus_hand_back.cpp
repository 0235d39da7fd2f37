#include "foundation/keyboard/window_focus_hand_back.h"

#include "foundation/keyboard/fields_its_work_empties.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/keyboard/keyboard_rules.h"
#include "foundation/keyboard/keyboard_waits_for_its_part.h"
#include "foundation/keyboard/keys_to_a_closed_window.h"
#include "foundation/keyboard/typed_by_the_user.h"
#include "foundation/keyboard/unannounced_focus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace brimvale {
namespace {

QWidget* topLevelWidgetAt(const QObject* watched) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (static_cast<const QObject*>(window) == watched) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

WindowFocusHandBack::~WindowFocusHandBack() = default;

WindowFocusHandBack::WindowFocusHandBack(QObject* parent)
    : QObject(parent), strayKeys_(std::make_unique<KeysToAClosedWindow>()) {
    strayKeys_->onClick = [this] {
        waiting_.clear();
        interimStacks_.clear();
    };
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    KeyboardRules::join(KeyboardRules::Rule::menuOpenedByPointer, this,
                        [this](QObject* watched, QEvent* event) { return menus_.filter(watched, event); });
    KeyboardRules::join(
        KeyboardRules::Rule::keysToAClosedWindow, this,
        [this](QObject* watched, QEvent* event) { return strayKeys_->filter(watched, event); });
    KeyboardRules::join(KeyboardRules::Rule::keeper, this);
    // Where the keyboard last was in each window. A control turned off while it has the keyboard
    // (a card while its capture runs) keeps that place: Qt passes the keyboard on from it to the
    // next control, and on again as that one turns off, until nothing in the window has it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Kept nowhere for the user's mouse as the window is activated again, it is no keyboard
        // left nowhere: the Alt of an Alt+Tab back to the window was the last key, and the place's
        // nearest control (the new page's first) took it.
        if (now == nullptr && keptNowhere_.contains(QApplication::activeWindow())) {
            return;
        }
        if (now == nullptr) {
            // The focused control was deleted, or turned off with the part around it: Qt leaves the
            // active window's keyboard nowhere. Looked at once the change is over (`old` may be
            // being destroyed now). After the mouse the keyboard has nowhere to be until it is used
            // (a click on a sidebar entry takes none), also when the window is activated again.
            QWidget* active = QApplication::activeWindow();
            if (active != nullptr && !FocusRing::keyboardInUse() && active->focusWidget() == nullptr) {
                connect(active, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
                nowhereAfterTheMouse_.insert(active);
            }
            if (active != nullptr && FocusRing::keyboardInUse()) {
                leftNowhere_.insert(active);
                QTimer::singleShot(0, this, [this, active = QPointer<QWidget>(active)] {
                    if (active == nullptr || leftNowhere_.erase(active) == 0 || !active->isActiveWindow() ||
                        active->focusWidget() != nullptr || QApplication::activePopupWidget() != nullptr ||
                        keyboardOnItsWay(active)) {
                        return;
                    }
                    if (const auto found = last_.find(active); found != last_.end()) {
                        restore(found->second, Kind::leftNowhere);
                    }
                });
            }
            return;
        }
        nowhereAfterTheMouse_.erase(now->window());
        if (old != nullptr && old->window() == now->window() && !old->isEnabled()) {
            return;
        }
        QWidget* window = now->window();
        FocusHandBack place(window);
        if (place.holds()) {
            connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
            last_.insert_or_assign(window, std::move(place));
            filledFields_.insert_or_assign(window,
                                           std::pair(QPointer<QWidget>(now), filledFieldsAround(now)));
        }
    });
}

bool WindowFocusHandBack::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    switch (type) {
        case QEvent::KeyPress:
            if (typedByTheUser(watched, event) && watched->isWidgetType() &&
                keyWhileNowhere(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event))) {
                return true;
            }
            // Seen at the widget that takes it: the window system's window sees it first, before
            // a key typed while nothing has the keyboard is held for where it goes.
            if (typedByTheUser(watched, event) && watched->isWidgetType() &&
                !isModifierKey(static_cast<QKeyEvent*>(event)->key())) {
                waiting_.clear();
                interimStacks_.clear();
                clicked_.clear();
            }
            if (const int key = static_cast<QKeyEvent*>(event)->key(); key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                // Whatever the key moves the keyboard to while it is answered, it moved by Tab.
                tabKeyPressed_ = true;
                QTimer::singleShot(0, this, [this] { tabKeyPressed_ = false; });
            }
            // A window told by address, with no call on the object: Qt also sends Tab to a web
            // view's scene items as the view changes pages, whose classes carry no type
            // information for the sanitizer's checks.
            if (QWidget* window = topLevelWidgetAt(watched);
                window != nullptr && tabFromNowhere(window, static_cast<QKeyEvent*>(event))) {
                return true;
            }
            return QObject::eventFilter(watched, event);
        case QEvent::FocusIn: {
            // Told by address, with no call on the object: focus also reaches the web views'
            // scene items, whose classes carry no type information for the sanitizer's checks.
            QWidget* focused = QApplication::focusWidget();
            if (focused != nullptr && static_cast<QObject*>(focused) == watched &&
                passOverInterimPage(focused, static_cast<QFocusEvent*>(event))) {
                return true;
            }
            if (focused != nullptr && static_cast<QObject*>(focused) == watched &&
                static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
                activatedOverNothing_.erase(focused->window()) > 0) {
                clearFocusUnannounced(focused);
                return true;
            }
            if (focused != nullptr && static_cast<QObject*>(focused) == watched &&
                intoDocument(watched, focused, static_cast<QFocusEvent*>(event))) {
                return true;
            }
            return QObject::eventFilter(watched, event);
        }
        case QEvent::FocusAboutToChange:
            // The control with the keyboard loses it (turned off, hidden, or its page clears it
            // as its work starts): Qt tells assistive tools it took the keyboard as it loses it, a
            // stale word read where the control may no longer show. Only the control that has the
            // keyboard is heard: this one again once it gets the keyboard back.
            if (QWidget* focused = QApplication::focusWidget();
                focused != nullptr && static_cast<QObject*>(focused) == watched) {
                quietAsFocusLeaves(focused);
            }
            return QObject::eventFilter(watched, event);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The user works where the keyboard or the pointer is now: nothing waited for is
            // given back over that. (What this press sets off may start a wait of its own.)
            if (event->spontaneous()) {
                waiting_.clear();
                interimStacks_.clear();
                // Told by address first: presses also reach the web views' scene items.
                QWidget* under = QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                if (under != nullptr && static_cast<QObject*>(under) == watched) {
                    if (takesKeyboard(under)) {
                        connect(under->window(), &QObject::destroyed, this, &WindowFocusHandBack::forget,
                                Qt::UniqueConnection);
                        clicked_.insert_or_assign(under->window(), under);
                    } else {
                        clicked_.erase(under->window());
                    }
                }
            }
            return QObject::eventFilter(watched, event);
        case QEvent::EnabledChange:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isEnabled()) {
                ++enabled_;
            }
            return QObject::eventFilter(watched, event);
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
            break;
        default:
            return QObject::eventFilter(watched, event);
    }
    if (!watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::Hide && !event->spontaneous() && !static_cast<QWidget*>(watched)->isWindow()) {
        noteStackSwitch(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || (window->windowType() & Qt::Popup) == Qt::Popup ||
        window->windowType() == Qt::ToolTip) {
        return QObject::eventFilter(watched, event);
    }
    auto* dialog = qobject_cast<QDialog*>(window);
    if (type == QEvent::WindowActivate) {
        handBackOnReturn(window);
    }
    // Shown and hidden by the program; the window system's own (a minimised window) do not count.
    if (dialog != nullptr && type == QEvent::Show && !event->spontaneous()) {
        QWidget* over = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
        if (over == nullptr && QApplication::activeWindow() != dialog) {
            over = QApplication::activeWindow();
        }
        // Opened by a click on a control that takes no keyboard from a click (a side's folder
        // button after a click on the sidebar's entry, which leaves the keyboard nowhere, or with
        // the keyboard still on the other side's button): the keyboard comes back to that control,
        // where the user was, not to the window's first control, the sidebar's first entry, where
        // Qt alone gives it, nor to the control the keyboard was left on before the click.
        if (QWidget* clicked = openedByAClickOn(over); clicked != nullptr) {
            clicked->setFocus(Qt::OtherFocusReason);
        }
        if (QWidget* back = keyboardBackTo(dialog, over); back != nullptr) {
            back->setFocus(Qt::OtherFocusReason);
        }
        FocusHandBack place(over);
        Kind kind = Kind::afterDialog;
        // The control that opened it turned off as it did, and Qt passed the keyboard on from it:
        // the keyboard goes back to that control, not to where Qt passed it.
        if (const auto last = last_.find(over); last != last_.end() && last->second.focused() != nullptr &&
                                                 last->second.focused()->isVisible() &&
                                                 !last->second.focused()->isEnabled()) {
            place = last->second;
            kind = Kind::afterTurnedOff;
        }
        if (place.holds() && !open_.contains(dialog)) {
            connect(dialog, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
            open_.emplace(dialog, std::pair(std::move(place), kind));
        }
    } else if (dialog != nullptr && type == QEvent::Hide && !event->spontaneous()) {
        if (const auto found = open_.find(dialog); found != open_.end()) {
            const auto kept = found->second;
            open_.erase(found);
            QObject* over = kept.first.window();
            returning_.insert_or_assign(over, kept);
            // After what the dialog's answer set off has run (a page made anew, a control turned off),
            // unless the window's activation gave it back first.
            QTimer::singleShot(0, this, [this, kept, over] {
                if (returning_.erase(over) > 0) {
                    restore(kept.first, kept.second);
                }
            });
        }
    } else if (dialog == nullptr && type == QEvent::Hide && !event->spontaneous()) {
        hidden_.insert(window);
        connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
    } else if (dialog == nullptr && type == QEvent::WindowActivate && hidden_.erase(window) > 0) {
        // Read before Qt gives the activated window its focus, and given back after it.
        if (const auto found = last_.find(window); found != last_.end()) {
            const FocusHandBack place = found->second;
            handOnActivation(window, place);
            QTimer::singleShot(0, this, [this, place] { restore(place, Kind::shownAgain); });
        }
    } else if (dialog == nullptr && type == QEvent::WindowActivate) {
        if (nowhereAfterTheMouse_.contains(window)) {
            keepNowhereOnActivation(window);
        } else if (const auto found = last_.find(window); found != last_.end()) {
            handOnActivation(window, found->second);
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowFocusHandBack::forget(QObject* window) {
    open_.erase(window);
    returning_.erase(window);
    last_.erase(window);
    hidden_.erase(window);
    waiting_.erase(window);
    interimStacks_.erase(window);
    activatedOverNothing_.erase(window);
    nowhereAfterTheMouse_.erase(window);
    leftNowhere_.erase(window);
    keptNowhere_.erase(window);
    filledFields_.erase(window);
    clicked_.erase(window);
}

QWidget* WindowFocusHandBack::openedByAClickOn(QWidget* over) const {
    // A key typed since forgets the click: the user works where the keyboard is.
    const auto clicked = over != nullptr ? clicked_.find(over) : clicked_.end();
    if (clicked == clicked_.end() || !takesKeyboard(clicked->second) || clicked->second == over->focusWidget()) {
        return nullptr;
    }
    return clicked->second;
}

QWidget* WindowFocusHandBack::keyboardBackTo(const QWidget* dialog, const QWidget* over) {
    auto* back = qobject_cast<QWidget*>(dialog->property(FocusHandBack::kKeyboardBackTo).value<QObject*>());
    return back != nullptr && over != nullptr && back->window() == over && takesKeyboard(back) ? back
                                                                                               : nullptr;
}

}  // namespace brimvale
