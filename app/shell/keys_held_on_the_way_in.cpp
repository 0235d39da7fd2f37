#include "app/shell/keys_held_on_the_way_in.h"

#include "foundation/controls/focus_hand_back.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brimvale {
namespace {

// At most this many keys wait: a word or two typed in the moment the page takes to show.
constexpr std::size_t kMostKeys = 256;

bool inTypingSurface(const QWidget* widget) {
    for (const QWidget* up = widget; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (up->property(FocusHandBack::kShowsADocument).toBool()) {
            return true;
        }
    }
    return false;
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
    (entry != nullptr ? entry : window)->installEventFilter(this);
    focus_ = connect(qApp, &QApplication::focusChanged, this,
                     [this](QWidget*, QWidget* now) { keyboardWentTo(now); });
}

void KeysHeldOnTheWayIn::release() {
    if (window_ == nullptr || entry_ == nullptr) {
        return;  // after a click, held until the page's typing surface takes the keyboard
    }
    QWidget* now = window_->focusWidget();
    deliver(now != nullptr ? now : window_.data());
}

bool KeysHeldOnTheWayIn::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool holding = entry_ != nullptr ? watched == entry_ && entry_->hasFocus()
                                           : watched == window_ && window_->focusWidget() == nullptr;
    if (!holding || !event->spontaneous()) {
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress) {
        stop();  // the user works where the pointer is now
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab enters the page as from the entry; the keeper answers it before it comes here. The
    // key that chose the entry is let go as it was pressed.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
        (type == QEvent::KeyRelease && keys_.empty())) {
        return QObject::eventFilter(watched, event);
    }
    // Shift and the like alone type nothing; they come with the key they change.
    const int code = key->key();
    const bool modifier = code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt ||
                          code == Qt::Key_Meta || code == Qt::Key_AltGr;
    if (type == QEvent::KeyPress && !modifier && keys_.size() < kMostKeys) {
        keys_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
    }
    return true;  // a release is sent with its press
}

void KeysHeldOnTheWayIn::keyboardWentTo(QWidget* now) {
    if (now == nullptr || window_ == nullptr || now->window() != window_ || now == entry_) {
        return;
    }
    if (entry_ == nullptr && !inTypingSurface(now)) {
        stop();
        return;
    }
    deliver(now);
}

void KeysHeldOnTheWayIn::deliver(QWidget* to) {
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(keys_);
    stop();
    QPointer<QWidget> target = to;
    for (const std::unique_ptr<QKeyEvent>& press : keys) {
        if (target == nullptr) {
            return;
        }
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, press->key(), press->modifiers(), press->nativeScanCode(),
                            press->nativeVirtualKey(), press->nativeModifiers(), press->text(),
                            press->isAutoRepeat());
            QApplication::sendEvent(target, &event);
        }
    }
}

void KeysHeldOnTheWayIn::stop() {
    if (entry_ != nullptr) {
        entry_->removeEventFilter(this);
    } else if (window_ != nullptr) {
        window_->removeEventFilter(this);
    }
    window_ = nullptr;
    entry_ = nullptr;
    keys_.clear();
    disconnect(focus_);
}

}  // namespace brimvale
