#include "app/shell/keys_held_over_a_click.h"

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

KeysHeldOverAClick::~KeysHeldOverAClick() {
    stop();
}

void KeysHeldOverAClick::hold(QWidget* window) {
    stop();
    if (window == nullptr) {
        return;
    }
    window_ = window;
    window->installEventFilter(this);
    focus_ = connect(qApp, &QApplication::focusChanged, this,
                     [this](QWidget*, QWidget* now) { keyboardWentTo(now); });
}

bool KeysHeldOverAClick::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != window_ || !event->spontaneous() || window_->focusWidget() != nullptr) {
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress) {
        stop();  // the user works where the pointer is now
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return QObject::eventFilter(watched, event);
    }
    // Tab enters the page as from the entry; the keeper answers it before it comes here.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        return QObject::eventFilter(watched, event);
    }
    // Shift and the like alone type nothing; they come with the key they change.
    const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                          key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if (type == QEvent::KeyPress && !modifier && keys_.size() < kMostKeys) {
        keys_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
    }
    return true;  // a release is sent with its press
}

void KeysHeldOverAClick::keyboardWentTo(QWidget* now) {
    if (now == nullptr || window_ == nullptr || now->window() != window_) {
        return;
    }
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(keys_);
    stop();
    if (!inTypingSurface(now)) {
        return;
    }
    QPointer<QWidget> to = now;
    for (const std::unique_ptr<QKeyEvent>& press : keys) {
        if (to == nullptr) {
            return;
        }
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, press->key(), press->modifiers(), press->nativeScanCode(),
                            press->nativeVirtualKey(), press->nativeModifiers(), press->text(),
                            press->isAutoRepeat());
            QApplication::sendEvent(to, &event);
        }
    }
}

void KeysHeldOverAClick::stop() {
    if (window_ != nullptr) {
        window_->removeEventFilter(this);
    }
    window_ = nullptr;
    keys_.clear();
    disconnect(focus_);
}

}  // namespace brimvale
