/*
 * Typed events are copied into a bounded queue and later sent to a widget as if they had just been
 * typed. Holding and appending add at the back, taking and giving work from the front, and every
 * giving method ends in give(). The queue owns its copies, so a held key outlives the event it was
 * copied from.
 */
#include "foundation/keyboard/held_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace brimvale {
namespace {

bool modifierAlone(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

}  // namespace

// Defaulted here because the header only declares QEvent, and destroying a unique_ptr to it needs
// the full type.
HeldKeys::HeldKeys() = default;
HeldKeys::HeldKeys(HeldKeys&&) noexcept = default;
HeldKeys& HeldKeys::operator=(HeldKeys&&) noexcept = default;
HeldKeys::~HeldKeys() = default;

void HeldKeys::clear() {
    keys_.clear();
}

bool HeldKeys::hold(const QEvent& event) {
    const QEvent::Type type = event.type();
    // Releases are refused too, since give() makes its own after each press.
    if (keys_.size() >= kMost || (type != QEvent::KeyPress && type != QEvent::InputMethod)) {
        return false;
    }
    if (type == QEvent::InputMethod) {
        keys_.emplace_back(event.clone());
        return true;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (modifierAlone(key.key())) {
        return false;
    }
    // Made here rather than by clone(), whose body is the toolkit's: a held key never given back
    // then shows as ours in a leak report, not hidden among the toolkit's own allocations.
    keys_.push_back(std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                                key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                                key.isAutoRepeat(), key.count()));
    return true;
}

void HeldKeys::append(HeldKeys&& later) {
    // With 250 held and 10 coming, the first 6 move over and the last 4 are destroyed by the
    // clear() below.
    for (std::unique_ptr<QEvent>& key : later.keys_) {
        if (keys_.size() < kMost) {
            keys_.push_back(std::move(key));
        }
    }
    later.keys_.clear();
}

HeldKeys HeldKeys::takeFirst() {
    HeldKeys first;
    if (!keys_.empty()) {
        first.keys_.push_back(std::move(keys_.front()));
        keys_.pop_front();
    }
    return first;
}

void HeldKeys::giveFirstTo(QWidget* to) {
    if (keys_.empty()) {
        return;
    }
    // Off the queue before it is sent, so a handler that holds or clears keys here cannot disturb
    // the one being delivered.
    const std::unique_ptr<QEvent> first = std::move(keys_.front());
    keys_.pop_front();
    give(to, *first);
}

void HeldKeys::giveIn(QWidget* window) {
    const QPointer<QWidget> in(window);
    // The loop runs over a local deque: a handler that holds another key meanwhile adds it to
    // keys_, not to the container being walked.
    std::deque<std::unique_ptr<QEvent>> keys = std::move(keys_);
    keys_.clear();
    for (const std::unique_ptr<QEvent>& key : keys) {
        QWidget* to = in != nullptr ? in->focusWidget() : nullptr;
        if (to == nullptr) {
            return;
        }
        give(to, *key);
    }
}

void HeldKeys::giveFrom(QWidget* start, QWidget* window) {
    const QPointer<QWidget> in(window);
    QPointer<QWidget> last(start);
    std::deque<std::unique_ptr<QEvent>> keys = std::move(keys_);
    keys_.clear();
    for (const std::unique_ptr<QEvent>& key : keys) {
        // `last` keeps its widget while the window has no focus widget; if that widget is deleted,
        // it turns null and the remaining keys go.
        if (in != nullptr && in->focusWidget() != nullptr) {
            last = in->focusWidget();
        }
        if (last == nullptr) {
            return;
        }
        give(last, *key);
    }
}

void HeldKeys::giveKey(QWidget* to, const QKeyEvent& press) {
    give(to, press);
}

void HeldKeys::give(QWidget* to, const QEvent& held) {
    const QPointer<QWidget> target(to);
    if (target == nullptr) {
        return;
    }
    if (held.type() != QEvent::KeyPress) {
        const std::unique_ptr<QEvent> event(held.clone());
        QApplication::sendEvent(target, event.get());
        return;
    }
    const auto& key = static_cast<const QKeyEvent&>(held);
    // The target is checked before each event because handling the press may delete it.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (target == nullptr) {
            return;
        }
        // Built anew for each type, so the accepted state left by the press does not carry over to
        // the release.
        QKeyEvent event(type, key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                        key.nativeModifiers(), key.text(), key.isAutoRepeat());
        QApplication::sendEvent(target, &event);
    }
}

}  // namespace brimvale
