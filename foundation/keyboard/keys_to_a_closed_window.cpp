#include "foundation/keyboard/keys_to_a_closed_window.h"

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
    if (taken_ >= kMostTaken) {
        return true;
    }
    if (type == QEvent::KeyPress) {
        // A key after a key joins its run; Shift and the like alone are not kept.
        if (held_.empty() || !std::holds_alternative<HeldKeys>(held_.back())) {
            held_.emplace_back(HeldKeys());
        }
        if (!std::get<HeldKeys>(held_.back()).hold(*event)) {
            if (std::get<HeldKeys>(held_.back()).empty()) {
                held_.pop_back();
            }
            return true;
        }
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // Given later as a whole click: its release may reach the shown window by itself.
        const auto* press = static_cast<QMouseEvent*>(event);
        held_.emplace_back(HeldClick{.at = press->globalPosition().toPoint(),
                                     .button = press->button(),
                                     .modifiers = press->modifiers()});
    } else {
        return true;
    }
    ++taken_;
    if (!tick_.isActive()) {
        ticks_ = 0;
        tick_.start();
    }
    return true;
}

void KeysToAClosedWindow::deliver() {
    // Off while each is given: what it sets off may run a loop of its own (a dialog a click opens).
    tick_.stop();
    while (!held_.empty()) {
        // A key goes where the keyboard is as it comes (a click or a key before it may move it), a
        // click to the window the user works in.
        const bool ready = std::holds_alternative<HeldKeys>(held_.front()) ? shownFocus() != nullptr
                                                                           : shownActiveWindow() != nullptr;
        if (!ready) {
            if (++ticks_ < kMostLooks) {
                tick_.start();
                return;
            }
            held_.clear();
            taken_ = 0;
            return;
        }
        // Taken off before it is given: what it sets off may run a loop of its own that gives more.
        --taken_;
        if (const auto* held = std::get_if<HeldClick>(&held_.front())) {
            const HeldClick next = *held;
            held_.erase(held_.begin());
            click(next);
            continue;
        }
        auto& run = std::get<HeldKeys>(held_.front());
        HeldKeys next = run.takeFirst();
        if (run.empty()) {
            held_.erase(held_.begin());
        }
        next.giveFirstTo(shownFocus());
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
