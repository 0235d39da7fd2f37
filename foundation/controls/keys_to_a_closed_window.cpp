#include "foundation/controls/keys_to_a_closed_window.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace brimvale {
namespace {

// How often what was taken looks for a shown window to go to, and for how long at most: the
// window manager activates the window under a dialog within a fraction of a second.
constexpr int kLookMs = 20;
constexpr int kMostLooks = 150;
constexpr std::size_t kMostTaken = 256;

bool modifierAlone(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

bool isKey(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

bool isClick(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

QWidget* shownFocus() {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && focused->window()->isVisible() ? focused : nullptr;
}

QWidget* shownActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active->isVisible() ? active : nullptr;
}

// Qt gives the keyboard to what a press from the window system lands on before the press reaches
// it (the first enabled widget up from there that takes it on a click, unless one on the way has
// it already); a press the program sends gets none.
void focusAsAClickDoes(QWidget* under, QPoint local) {
    for (QWidget* widget = under; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->isEnabled() && widget->rect().contains(local) &&
            (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            widget->setFocus(Qt::MouseFocusReason);
            return;
        }
        const QWidget* proxy = widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
        if (widget->isWindow() || proxy->hasFocus()) {
            return;
        }
        local += widget->pos();
    }
}

}  // namespace

KeysToAClosedWindow::KeysToAClosedWindow() {
    tick_.setInterval(kLookMs);
    QObject::connect(&tick_, &QTimer::timeout, &tick_, [this] { deliver(); });
}

bool KeysToAClosedWindow::filter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((!isKey(type) && !isClick(type)) || !event->spontaneous() || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window()->isVisible()) {
        return false;
    }
    if (taken_.size() >= kMostTaken) {
        return true;
    }
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (modifierAlone(key->key())) {
            return true;
        }
        taken_.emplace_back(HeldKey{.key = key->key(),
                                    .modifiers = key->modifiers(),
                                    .scanCode = key->nativeScanCode(),
                                    .virtualKey = key->nativeVirtualKey(),
                                    .nativeModifiers = key->nativeModifiers(),
                                    .text = key->text(),
                                    .autoRepeat = key->isAutoRepeat()});
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // Given later as a whole click: its release may reach the shown window by itself.
        const auto* press = static_cast<QMouseEvent*>(event);
        taken_.emplace_back(HeldClick{.at = press->globalPosition().toPoint(),
                                      .button = press->button(),
                                      .modifiers = press->modifiers()});
    } else {
        return true;
    }
    if (!tick_.isActive()) {
        ticks_ = 0;
        tick_.start();
    }
    return true;
}

void KeysToAClosedWindow::deliver() {
    // Off while each is given: what it sets off may run a loop of its own (a dialog a click opens).
    tick_.stop();
    while (!taken_.empty()) {
        const auto next = taken_.front();
        // A key goes where the keyboard is as it comes (a click or a key before it may move it), a
        // click to the window the user works in.
        const bool ready =
            std::holds_alternative<HeldKey>(next) ? shownFocus() != nullptr : shownActiveWindow() != nullptr;
        if (!ready) {
            if (++ticks_ < kMostLooks) {
                tick_.start();
                return;
            }
            taken_.clear();
            return;
        }
        taken_.erase(taken_.begin());
        if (const auto* held = std::get_if<HeldClick>(&next)) {
            click(*held);
            continue;
        }
        const auto& key = std::get<HeldKey>(next);
        // The press may take the control away (Return on a dialog's button): its release goes nowhere.
        const QPointer<QWidget> to = shownFocus();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            if (to == nullptr) {
                break;
            }
            QKeyEvent event(type, key.key, key.modifiers, key.scanCode, key.virtualKey, key.nativeModifiers,
                            key.text, key.autoRepeat);
            QApplication::sendEvent(to, &event);
        }
    }
}

void KeysToAClosedWindow::click(const HeldClick& held) {
    QWidget* under = QApplication::widgetAt(held.at);
    if (under == nullptr || under->window() != shownActiveWindow()) {
        return;
    }
    if (onClick) {
        onClick();
    }
    const QPoint local = under->mapFromGlobal(held.at);
    focusAsAClickDoes(under, local);
    const QPointF inWindow = under->window()->mapFromGlobal(QPointF(held.at));
    // The press may take its widget away (a button that closes its part).
    const QPointer<QWidget> target(under);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        if (!target) {
            return;
        }
        QMouseEvent event(type, QPointF(local), inWindow, QPointF(held.at), held.button,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(held.button) : Qt::NoButton,
                          held.modifiers);
        QApplication::sendEvent(target, &event);
    }
}

}  // namespace brimvale
