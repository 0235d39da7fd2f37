#include "app/shell/keys_held_on_the_way_in.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/keyboard_rules.h"
#include "foundation/keyboard/typed_by_the_user.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brimvale {
namespace {

bool inTypingSurface(const QWidget* widget) {
    for (const QWidget* up = widget; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (up->property(FocusHandBack::kShowsADocument).toBool()) {
            return true;
        }
    }
    return false;
}

bool isTabKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

}  // namespace

KeysHeldOnTheWayIn::~KeysHeldOnTheWayIn() {
    stop();
}

void KeysHeldOnTheWayIn::holdOverAClick(QWidget* window) {
    hold(window, nullptr);
}

void KeysHeldOnTheWayIn::holdOnEntry(QWidget* entry) {
    hold(entry != nullptr ? entry->window() : nullptr, entry);
}

void KeysHeldOnTheWayIn::hold(QWidget* window, QWidget* entry) {
    stop();
    if (window == nullptr) {
        return;
    }
    window_ = window;
    entry_ = entry;
    watched_ = entry != nullptr ? entry : window;
    watched_->installEventFilter(this);
    focus_ = connect(qApp, &QApplication::focusChanged, this,
                     [this](QWidget*, QWidget* now) { keyboardWentTo(now); });
}

void KeysHeldOnTheWayIn::release() {
    if (window_ == nullptr || entry_ == nullptr || arrived_) {
        // After a click, held until the page's typing surface takes the keyboard; once it is
        // somewhere, given as its move ends.
        return;
    }
    QWidget* now = window_->focusWidget();
    deliver(now != nullptr ? now : window_.data());
}

bool KeysHeldOnTheWayIn::eventFilter(QObject* watched, QEvent* event) {
    if (!typedByTheUser(watched, event) || !watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    const QEvent::Type type = event->type();
    if (arrived_) {
        // What the user types before the held keys are given comes after them, wherever it goes.
        if (static_cast<QWidget*>(watched)->window() != window_) {
            return QObject::eventFilter(watched, event);
        }
        if (type == QEvent::MouseButtonPress) {
            deliver(window_->focusWidget());
            return false;
        }
        return (type == QEvent::KeyPress || type == QEvent::KeyRelease) && take(event);
    }
    const bool holding = entry_ != nullptr ? watched == entry_ && entry_->hasFocus()
                                           : watched == window_ && window_->focusWidget() == nullptr;
    if (!holding) {
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress) {
        stop();  // the user works where the pointer is now
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return QObject::eventFilter(watched, event);
    }
    // After a click, Tab enters the page as from the entry; the keeper answers it before it comes
    // here. After Return it waits too: going from the entry as the page puts the keyboard in, it
    // landed where the page does, one stop short.
    if (entry_ == nullptr && isTabKey(static_cast<QKeyEvent*>(event))) {
        return QObject::eventFilter(watched, event);
    }
    return take(event);
}

bool KeysHeldOnTheWayIn::take(QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The key that chose the entry is let go as it was pressed.
    if (event->type() == QEvent::KeyRelease && keys_.empty()) {
        return false;
    }
    keys_.hold(*key);
    return true;  // a release is sent with its press
}

void KeysHeldOnTheWayIn::keyboardWentTo(QWidget* now) {
    if (arrived_ || now == nullptr || window_ == nullptr || now->window() != window_ || now == entry_) {
        return;
    }
    if ((entry_ == nullptr && !inTypingSurface(now)) || keys_.empty()) {
        stop();
        return;
    }
    // Given once the move is over: a Tab among the keys moves the keyboard on, and moved while Qt
    // still tells of this move, the control it leaves would be announced after the one it reaches.
    arrived_ = true;
    watched_->removeEventFilter(this);
    watched_ = nullptr;
    KeyboardRules::join(KeyboardRules::Rule::keysOnTheWayIn, this);
    QMetaObject::invokeMethod(
        this,
        [this, turn = turn_, to = QPointer<QWidget>(now)] {
            if (turn == turn_ && arrived_) {
                deliver(to);
            }
        },
        Qt::QueuedConnection);
}

void KeysHeldOnTheWayIn::deliver(QWidget* to) {
    HeldKeys keys = std::move(keys_);
    QWidget* window = window_;
    stop();
    // Each where the keyboard is as it comes: after a Tab, the control it moved to.
    keys.giveFrom(to, window);
}

void KeysHeldOnTheWayIn::stop() {
    if (watched_ != nullptr) {
        watched_->removeEventFilter(this);
    }
    KeyboardRules::leave(this);
    watched_ = nullptr;
    window_ = nullptr;
    entry_ = nullptr;
    arrived_ = false;
    ++turn_;
    keys_.clear();
    disconnect(focus_);
}

}  // namespace brimvale
