#include "foundation/keyboard/window_focus_hand_back.h"

#include "foundation/keyboard/fields_its_work_empties.h"
#include "foundation/keyboard/held_keys.h"
#include "foundation/keyboard/keyboard_waits_for_its_part.h"
#include "foundation/keyboard/typed_by_the_user.h"
#include "foundation/keyboard/work_shown_running.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QWidget>

namespace brimvale {

namespace {

// How often a window waiting for its keyboard's place looks again, and for how long at most.
constexpr int kWaitLookMs = 50;
constexpr int kMostWaitLooks = 1200;
// A control turned off is waited for until the page has settled for this many looks after
// something in it was turned on again (its work ended), or for this many looks at most.
constexpr int kSettledLooks = 4;
constexpr int kTurnedOffLooks = 60;
// How many looks a keyboard passed over a stack's interim page waits for a page with a control
// (a recording being saved shows its progress card meanwhile).
constexpr int kInterimPageLooks = 200;
}  // namespace

void WindowFocusHandBack::restore(const FocusHandBack& place, Kind kind) {
    QWidget* window = place.window();
    if (window == nullptr || !place.holds()) {
        return;
    }
    connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
    const quint64 turn = ++turns_;
    waiting_.insert_or_assign(window, Waiting{.place = place,
                                              .turn = turn,
                                              .kind = kind,
                                              .enabledAtStart = enabled_,
                                              .enabledLastSeen = enabled_});
    look(window, turn);
}

void WindowFocusHandBack::look(QObject* windowObject, quint64 turn) {
    const auto found = waiting_.find(windowObject);
    if (found == waiting_.end() || found->second.turn != turn) {
        return;  // given back, or taken over by the user or the program
    }
    Waiting& waiting = found->second;
    // A copy: giving the keyboard back ends the wait, and the entry with it.
    const FocusHandBack place = waiting.place;
    QWidget* control = place.focused();
    const bool settled = enabled_ != waiting.enabledAtStart && waiting.quietTicks >= kSettledLooks;
    const bool turnedOff =
        (control != nullptr && control->isVisible() && !control->isEnabled()) || place.madeAnewOff() != nullptr;
    // Judged a look after it turned off, once what its action queued (a busy bar) shows.
    const bool forGood = waiting.ticks >= 1 && offForGood(control);
    if (waiting.ticks > kMostWaitLooks || place.window() == nullptr) {
        waiting_.erase(found);
        return;
    }
    // Left nowhere by a stack's interim page: its next page with a control takes the keyboard,
    // the control that page last had when it still does, as the stack would give it.
    QWidget* stack = nullptr;
    if (const auto interim = interimStacks_.find(windowObject); interim != interimStacks_.end()) {
        stack = interim->second;
        auto* pages = pagesOf(stack);
        if (pages == nullptr || !stack->isVisible() || pages->currentWidget() == nullptr ||
            !pages->currentWidget()->isVisible() || waiting.kind != Kind::leftNowhere ||
            waiting.ticks >= kInterimPageLooks) {
            interimStacks_.erase(interim);
            stack = nullptr;
        }
    }
    if (stack != nullptr) {
        QWidget* now = place.window()->focusWidget();
        if (now != nullptr && now->isVisible() && now->isEnabled()) {
            HeldKeys keys = std::move(waiting.keys);
            interimStacks_.erase(windowObject);
            waiting_.erase(found);
            keys.giveIn(place.window());
            return;
        }
        auto* pages = pagesOf(stack);
        QWidget* shown = pages != nullptr ? pages->currentWidget() : nullptr;
        QWidget* target = shown != nullptr && takesKeyboard(shown->focusWidget()) ? shown->focusWidget()
                                                                                  : firstControlIn(shown);
        if (target != nullptr) {
            HeldKeys keys = std::move(waiting.keys);
            interimStacks_.erase(windowObject);
            waiting_.erase(found);
            target->setFocus(Qt::OtherFocusReason);
            keys.giveIn(place.window());
            return;
        }
    } else if (keyboardOnItsWay(place.window())) {
        // A part hands the keyboard on itself (a repository being opened): nothing is given back
        // meanwhile, and once it has handed it on the wait sees it given.
    } else if (!turnedOff || settled || forGood || waiting.ticks >= kTurnedOffLooks) {
        // The program may have given the keyboard somewhere on purpose meanwhile.
        QWidget* now = place.window()->focusWidget();
        const bool given = waiting.kind == Kind::afterDialog      ? !place.lost()
                           : waiting.kind == Kind::afterTurnedOff ? now == place.focused()
                           : waiting.kind == Kind::leftNowhere
                               ? now != nullptr && now->isVisible() && now->isEnabled()
                               : false;
        if (given) {
            HeldKeys keys = std::move(waiting.keys);
            waiting_.erase(found);
            keys.giveIn(place.window());
            return;
        }
        // A stack showing no control yet (a progress card) is waited for as long as a stack's
        // interim page is, then the control the model names takes the keyboard. In a window that
        // another has the keyboard of, a control made anew off for now (Choose content while a
        // remote session starts in its own window) is left to the window's activation, which gives
        // it the keyboard once on; its neighbour given it now kept it (Disconnect).
        const bool toTheActivation = place.window() != QApplication::activeWindow() && place.madeAnewOff() != nullptr;
        QWidget* target = toTheActivation || (waiting.ticks < kInterimPageLooks && inStackShowingNoControl(control))
                              ? nullptr
                              : destination(place);
        if (target != nullptr && !forWorkRunning(control, target)) {
            const bool promptly = waiting.ticks == 0;
            HeldKeys keys = std::move(waiting.keys);
            waiting_.erase(found);
            if (place.window()->focusWidget() != target) {
                // The scroll positions too while they are the ones left; later the user may have
                // scrolled since.
                if (promptly) {
                    place.handBack();
                } else {
                    target->setFocus(Qt::OtherFocusReason);
                }
            }
            keys.giveIn(place.window());
            return;
        }
        // Nothing around it takes the keyboard yet.
    }
    ++waiting.ticks;
    waiting.quietTicks = enabled_ == waiting.enabledLastSeen ? waiting.quietTicks + 1 : 0;
    waiting.enabledLastSeen = enabled_;
    QTimer::singleShot(kWaitLookMs, this, [this, window = QPointer<QObject>(windowObject), turn] {
        if (window != nullptr) {
            look(window, turn);
        }
    });
}

QWidget* WindowFocusHandBack::destination(const FocusHandBack& place) const {
    QWidget* control = place.focused();
    const auto filled = filledFields_.find(place.window());
    if (offForGood(control) && filled != filledFields_.end() && filled->second.first == control) {
        if (QWidget* field = emptiedFieldNear(control, filled->second.second);
            field != nullptr && field->window() == place.window()) {
            return field;
        }
    }
    return place.nearest();
}

bool WindowFocusHandBack::keyWhileNowhere(QWidget* window, const QKeyEvent* key) {
    const int code = key->key();
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab || isModifierKey(code) || !window->isWindow() ||
        window->focusWidget() != nullptr) {
        return false;
    }
    auto found = waiting_.find(window);
    if (found == waiting_.end() && leftNowhere_.erase(window) > 0 && !keyboardOnItsWay(window)) {
        // Typed before the wait that follows has begun: it begins now, and may give the keyboard
        // back at once.
        if (const auto last = last_.find(window); last != last_.end()) {
            restore(last->second, Kind::leftNowhere);
        }
        if (QWidget* now = window->focusWidget()) {
            HeldKeys::giveKey(now, *key);
            return true;
        }
        found = waiting_.find(window);
    }
    if (found == waiting_.end()) {
        return false;
    }
    Waiting& waiting = found->second;
    const FocusHandBack place = waiting.place;
    QWidget* control = place.focused();
    QWidget* target = destination(place);
    const bool workRunning =
        control != nullptr && !offForGood(control) &&
        ((control->isVisible() && !control->isEnabled() && workShownIn(workingPart(control))) ||
         forWorkRunning(control, target));
    if (target == nullptr || workRunning || interimStacks_.contains(window)) {
        // Waits with the place: the work's end (or the page the stack shows) puts the keyboard
        // where the keys go.
        waiting.keys.hold(*key);
        return true;
    }
    HeldKeys keys = std::move(waiting.keys);
    keys.hold(*key);
    waiting_.erase(found);
    target->setFocus(Qt::OtherFocusReason);
    keys.giveIn(window);
    return true;
}

bool WindowFocusHandBack::tabFromNowhere(QWidget* window, QKeyEvent* key) {
    const bool backwards =
        key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if ((key->key() != Qt::Key_Tab && !backwards) ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
        !window->isWindow() || window->focusWidget() != nullptr) {
        return false;
    }
    // A part that keeps the keyboard decides where Tab goes from the place it had there (the main
    // window's page, whose Tab past the end goes to the section's entry): the key is its own.
    for (QWidget* part : window->findChildren<QWidget*>()) {
        if (part->isVisible() && part->property(FocusHandBack::kKeyboardStaysWithin).toBool()) {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QApplication::sendEvent(part, &copy);
            return true;
        }
    }
    const auto found = last_.find(window);
    if (found == last_.end()) {
        return false;
    }
    QWidget* place = found->second.focused();
    QWidget* target = place != nullptr ? nextTabStop(place, !backwards) : found->second.nearest();
    if (target == nullptr) {
        return false;
    }
    waiting_.erase(window);
    target->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

}  // namespace brimvale
