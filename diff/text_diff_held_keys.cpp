/*
 * Keeps key and input-method events back while holding, then gives them to the target one per turn
 * of the event loop.
 */
#include "diff/text_diff_held_keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace brimvale {

TextDiffHeldKeys::TextDiffHeldKeys(QWidget* target, QObject* parent) : QObject(parent), target_(target) {}

bool TextDiffHeldKeys::take(QEvent* event) {
    const auto type = event->type();
    // An event being given out passes through instead of being kept again.
    if (delivering_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethod)) {
        return false;
    }
    // While kept events remain, new ones join them even after the hold ends, or they would
    // overtake.
    if (!holding_ && kept_.empty()) {
        return false;
    }
    // A release is given with its press.
    kept_.hold(*event);
    event->accept();
    return true;
}

void TextDiffHeldKeys::release() {
    holding_ = false;
    if (!kept_.empty() && !scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            scheduled_ = false;
            deliverNext();
        });
    }
}

void TextDiffHeldKeys::deliverNext() {
    if (holding_ || kept_.empty() || !target_) {
        return;
    }
    delivering_ = true;
    kept_.giveFirstTo(target_);
    delivering_ = false;
    release();
}

}  // namespace brimvale
