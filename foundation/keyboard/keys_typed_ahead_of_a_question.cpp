#include "foundation/keyboard/keys_typed_ahead_of_a_question.h"

#include "foundation/keyboard/keyboard_rules.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace brimvale {

namespace {

constexpr QLatin1StringView kKeepingName{"keysTypedAheadOfAQuestion"};

}  // namespace

void KeysTypedAheadOfAQuestion::keepOut(QWidget& question, QAbstractButton* safe) {
    new KeysTypedAheadOfAQuestion(question, safe);
}

bool KeysTypedAheadOfAQuestion::takesKeys(const QWidget& question) {
    const auto* keeping = static_cast<const KeysTypedAheadOfAQuestion*>(
        question.findChild<QObject*>(kKeepingName, Qt::FindDirectChildrenOnly));
    return keeping == nullptr || keeping->quiet_.elapsed() >= kReadingMs;
}

KeysTypedAheadOfAQuestion::KeysTypedAheadOfAQuestion(QWidget& question, QAbstractButton* safe)
    : QObject(&question), question_(&question), safe_(safe) {
    setObjectName(kKeepingName);
    quiet_.start();
    if (safe != nullptr) {
        // Its window's keyboard as it shows: Qt would give it to the first button of the row.
        safe->setFocus(Qt::OtherFocusReason);
    }
    KeyboardRules::join(KeyboardRules::Rule::keysTypedAheadOfAQuestion, this);
}

bool KeysTypedAheadOfAQuestion::reachesTheQuestion(QObject* watched) const {
    if (question_ == nullptr || !question_->isVisible()) {
        return false;
    }
    if (watched == static_cast<QObject*>(question_->windowHandle())) {
        return true;
    }
    QWidget* focused = KeyboardRules::focusedWidgetReached(watched);
    return focused != nullptr && (focused == question_ || question_->isAncestorOf(focused));
}

bool KeysTypedAheadOfAQuestion::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::WindowActivate) &&
        watched == static_cast<QObject*>(question_.data())) {
        // Shown, or activated again (a click on the window behind it): read from now on.
        quiet_.start();
        if (type == QEvent::Show && safe_ != nullptr) {
            safe_->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !reachesTheQuestion(watched)) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
        // Taken where it is first seen, as its press was.
        return pressed_.erase(key->key()) > 0;
    }
    if (quiet_.elapsed() >= kReadingMs) {
        return false;
    }
    // Still typed ahead: the user types on without having read the question.
    quiet_.start();
    pressed_.insert(key->key());
    return true;
}

}  // namespace brimvale
