#include "foundation/keyboard/keys_while_a_popover_opens.h"

#include "foundation/keyboard/button_press_and_typing.h"
#include "foundation/keyboard/keyboard_rules.h"
#include "foundation/keyboard/typed_by_the_user.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace brimvale {
namespace {

// How often the keys look for the popover's field, and for how long at most: a page may take a
// moment after the press before its popover shows (Git reads the repository again first, seconds
// on a loaded machine), and a popover may show its field once what it lists has been read.
constexpr int kPopoverOpeningLookMs = 10;
constexpr qint64 kMostPopoverWaitAfterThePressMs = 10000;
constexpr qint64 kMostPopoverWaitForTheFieldMs = 3000;
// A popover that shows its field puts the keyboard there as it opens, or not at all (Downloads'
// settings leave it nowhere): its keys are not kept from it longer than this.
constexpr qint64 kMostPopoverWaitForAShownFieldMs = 500;

bool isAField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

// Whether `window` is a popover with a field of its own: a pop-up that is no menu, no list of a
// closed choice and no completer's list. Its field may show only once the popover has read what
// it lists.
bool isAPopoverWithAField(const QWidget* window) {
    if (!window->isWindow() || window->windowType() != Qt::Popup || qobject_cast<const QMenu*>(window) != nullptr ||
        qobject_cast<const QAbstractItemView*>(window) != nullptr || window->inherits("QComboBoxPrivateContainer")) {
        return false;
    }
    const QList<QWidget*> inside = window->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), [](const QWidget* widget) { return isAField(widget); });
}

// How long the keys wait for `popover`'s field to take the keyboard, from when it showed.
qint64 patienceFor(const QWidget* popover) {
    const QList<QWidget*> inside = popover->findChildren<QWidget*>();
    const bool fieldShown = std::any_of(inside.begin(), inside.end(), [](const QWidget* widget) {
        return isAField(widget) && widget->isVisible() && widget->isEnabled();
    });
    return fieldShown ? kMostPopoverWaitForAShownFieldMs : kMostPopoverWaitForTheFieldMs;
}

}  // namespace

KeysWhileAPopoverOpens::KeysWhileAPopoverOpens(QObject* parent) : QObject(parent) {
    tick_.setInterval(kPopoverOpeningLookMs);
    connect(&tick_, &QTimer::timeout, this, &KeysWhileAPopoverOpens::look);
    if (QCoreApplication::instance() != nullptr) {
        KeyboardRules::join(KeyboardRules::Rule::keysWhileAPopoverOpens, this);
    }
}

bool KeysWhileAPopoverOpens::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (popover_ != nullptr) {
                return keyForThePopover(watched, event);
            }
            keyBeforeThePopover(watched, static_cast<const QKeyEvent*>(event));
            return false;
        case QEvent::Show:
            if (pressedIn_ != nullptr && popover_ == nullptr && watched->isWidgetType()) {
                auto* window = static_cast<QWidget*>(watched);
                if (window->parentWidget() != nullptr && window->parentWidget()->window() == pressedIn_ &&
                    isAPopoverWithAField(window)) {
                    shown(window);
                }
            }
            return false;
        case QEvent::Hide:
            if (popover_ != nullptr && watched == static_cast<QObject*>(popover_.data())) {
                stop();
            }
            return false;
        case QEvent::FocusIn:
            // The field given the keyboard: what waits for it goes as soon as this is over.
            if (popover_ != nullptr) {
                QTimer::singleShot(0, this, &KeysWhileAPopoverOpens::look);
            }
            return false;
        case QEvent::MouseButtonPress:
            // The user works where the pointer is now.
            if (event->spontaneous() && pressedIn_ != nullptr && popover_ == nullptr) {
                stop();
            }
            return false;
        default:
            return false;
    }
}

void KeysWhileAPopoverOpens::keyBeforeThePopover(QObject* watched, const QKeyEvent* key) {
    // Told by address first: keys also reach the web views' scene items.
    if (QWidget* focused = KeyboardRules::focusedWidgetReached(watched)) {
        auto* button = qobject_cast<QAbstractButton*>(focused);
        if (button != nullptr && keyPressesAButton(key) && typedByTheUser(watched, key) &&
            button->window()->windowType() != Qt::Popup) {
            // What this press opens may take the keys typed after it.
            stop();
            pressedIn_ = button->window();
            sincePressed_.start();
            tick_.start();
        } else if (button != nullptr && button->window() == pressedIn_) {
            // Followed from here up to the window by its address: the pressed button, or the one
            // its page made anew in its place as the press set work off.
            atAControl_ = typedByTheUser(watched, key) ? key : nullptr;
        }
        return;
    }
    // A key that went up from the button to its window unused: Qt drops it there. Kept, in case
    // the press opens a popover; it goes on as before all the same.
    if (pressedIn_ != nullptr && watched == static_cast<QObject*>(pressedIn_.data()) && key == atAControl_ &&
        sincePressed_.elapsed() <= kMostPopoverWaitAfterThePressMs) {
        unusedAtTheWindow_.hold(*key);
    }
}

void KeysWhileAPopoverOpens::shown(QWidget* popover) {
    // Only while the keyboard stayed on the button or the one made in its place: a key that moved
    // it elsewhere in the window was no key for the popover.
    if (qobject_cast<QAbstractButton*>(pressedIn_->focusWidget()) == nullptr) {
        stop();
        return;
    }
    popover_ = popover;
    sinceShown_.start();
    tick_.start();
}

bool KeysWhileAPopoverOpens::keyForThePopover(QObject* watched, QEvent* event) {
    // Decided as the key comes into one of the application's windows, from the window system or
    // as the screen reader bridge's copy: Qt then hands it to the open popover, to its field or,
    // while nothing in it has the keyboard, to the popover itself.
    if (!watched->isWindowType() || !typedByTheUser(watched, event) ||
        QApplication::activePopupWidget() != popover_) {
        return false;
    }
    const QWidget* focus = popover_->focusWidget();
    const bool keysWait = !unusedAtTheWindow_.empty() || !forThePopover_.empty();
    const bool fieldAwaited = focus == nullptr && sinceShown_.elapsed() <= patienceFor(popover_);
    if (fieldAwaited || (focus != nullptr && keysWait && controlTakesTyping(focus))) {
        // Typed before the field had the keyboard, or after keys that wait for it: it comes after
        // them.
        if (!forThePopover_.hold(*event)) {
            return false;
        }
        if (!tick_.isActive()) {
            tick_.start();
        }
        return true;
    }
    // In the field with nothing waiting, on another control or nowhere for good: what reached the
    // popover meanwhile goes first.
    look();
    return false;
}

void KeysWhileAPopoverOpens::look() {
    if (popover_ == nullptr) {
        if (pressedIn_ == nullptr || sincePressed_.elapsed() > kMostPopoverWaitAfterThePressMs) {
            stop();
        }
        return;
    }
    if (!popover_->isVisible()) {
        stop();
        return;
    }
    const QPointer<QWidget> popover = popover_;
    QWidget* focus = popover_->focusWidget();
    const bool open = QApplication::activePopupWidget() == popover_;
    const qint64 patience = patienceFor(popover_);
    if ((focus == nullptr || !open) && sinceShown_.elapsed() <= patience) {
        return;
    }
    if (focus != nullptr && open && controlTakesTyping(focus)) {
        if (QApplication::focusWidget() != focus && sinceShown_.elapsed() <= patience) {
            return;
        }
        HeldKeys keys = std::move(unusedAtTheWindow_);
        keys.append(std::move(forThePopover_));
        stop();
        keys.giveIn(popover);
        return;
    }
    // No field took the keyboard: what reached the popover goes to it as it came; what its window
    // dropped stays dropped.
    HeldKeys keys = std::move(forThePopover_);
    stop();
    while (!keys.empty() && popover != nullptr) {
        keys.giveFirstTo(popover);
    }
}

void KeysWhileAPopoverOpens::stop() {
    tick_.stop();
    pressedIn_ = nullptr;
    popover_ = nullptr;
    atAControl_ = nullptr;
    unusedAtTheWindow_.clear();
    forThePopover_.clear();
}

}  // namespace brimvale
