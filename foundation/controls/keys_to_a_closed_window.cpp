#include "foundation/controls/keys_to_a_closed_window.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace brimvale {
namespace {

// How often the keys look for a shown window with the keyboard, and for how long at most: the
// window manager activates the window under a dialog within a fraction of a second.
constexpr int kLookMs = 20;
constexpr int kMostLooks = 150;
constexpr std::size_t kMostKeys = 256;

bool modifierAlone(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

QWidget* shownFocus() {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && focused->window()->isVisible() ? focused : nullptr;
}

}  // namespace

KeysToAClosedWindow::KeysToAClosedWindow() {
    tick_.setInterval(kLookMs);
    QObject::connect(&tick_, &QTimer::timeout, &tick_, [this] { deliver(); });
}

bool KeysToAClosedWindow::filter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !event->spontaneous() ||
        !watched->isWidgetType() || static_cast<QWidget*>(watched)->window()->isVisible()) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress && !modifierAlone(key->key()) && keys_.size() < kMostKeys) {
        keys_.push_back(HeldKey{.key = key->key(),
                                .modifiers = key->modifiers(),
                                .scanCode = key->nativeScanCode(),
                                .virtualKey = key->nativeVirtualKey(),
                                .nativeModifiers = key->nativeModifiers(),
                                .text = key->text(),
                                .autoRepeat = key->isAutoRepeat()});
        if (!tick_.isActive()) {
            ticks_ = 0;
            tick_.start();
        }
    }
    return true;
}

void KeysToAClosedWindow::deliver() {
    if (shownFocus() == nullptr && ++ticks_ < kMostLooks) {
        return;
    }
    tick_.stop();
    const std::vector<HeldKey> keys = std::move(keys_);
    keys_.clear();
    for (const HeldKey& held : keys) {
        // Each to where the keyboard is as it comes: one key may move it.
        QWidget* to = shownFocus();
        if (to == nullptr) {
            return;
        }
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, held.key, held.modifiers, held.scanCode, held.virtualKey,
                            held.nativeModifiers, held.text, held.autoRepeat);
            QApplication::sendEvent(to, &event);
        }
    }
}

}  // namespace brimvale
