/*
 * Decides whether a change of view has to wait because a watched editor was typed in less than
 * kPause ago. The event filter records when and where a key came in; holdIfTyping() starts the
 * hold, further keys restart its timer, and the timeout or release() ends it.
 */
#include "diff/text_diff_typing_hold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace brimvale {

TextDiffTypingHold::TextDiffTypingHold(QObject* parent) : QObject(parent) {
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, [this] {
        // Released first, so that holds() is already false inside onRelease.
        release();
        if (onRelease) {
            onRelease();
        }
    });
}

void TextDiffTypingHold::watch(QWidget* editor) {
    editors_.emplace_back(editor);
    editor->installEventFilter(this);
}

bool TextDiffTypingHold::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::InputMethod) {
        lastKey_.start();
        typedIn_ = qobject_cast<QWidget*>(watched);
        if (holding_) {
            pause_.start(kPause);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TextDiffTypingHold::holdIfTyping() {
    if (holding_) {
        return true;
    }
    QWidget* focused = QApplication::focusWidget();
    const bool inEditor = focused != nullptr && focused == typedIn_ &&
                          std::find(editors_.begin(), editors_.end(), focused) != editors_.end();
    if (!inEditor || !lastKey_.isValid() || lastKey_.elapsed() >= kPause.count()) {
        return false;
    }
    holding_ = true;
    // A key typed 400 ms ago leaves 1,100 ms to wait. The minimum of 1 covers time passing between
    // the two elapsed() calls.
    pause_.start(std::max<qint64>(1, kPause.count() - lastKey_.elapsed()));
    return true;
}

void TextDiffTypingHold::release() {
    pause_.stop();
    holding_ = false;
}

}  // namespace brimvale
