#include "foundation/keyboard/focus_hand_back.h"

#include "foundation/keyboard/focus_ring.h"
#include "foundation/keyboard/held_keys.h"
#include "foundation/keyboard/keyboard_rules.h"
#include "foundation/keyboard/keys_to_a_closed_window.h"
#include "foundation/keyboard/typed_by_the_user.h"
#include "foundation/keyboard/unannounced_focus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace brimvale {
namespace {

// How long a scrolling area made anew may take to grow back to the length it was scrolled in.
constexpr int kScrollPatienceMs = 2000;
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

// Scrolls `area` to `value`, now or, for an area whose content is still being laid out, as soon
// as it is long enough.
void scrollBack(QAbstractScrollArea* area, int value) {
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(value);
    if (bar->value() == value) {
        return;
    }
    auto* waiting = new QObject(bar);
    QObject::connect(bar, &QScrollBar::rangeChanged, waiting, [bar, value, waiting](int, int maximum) {
        if (maximum >= value) {
            bar->setValue(value);
            waiting->deleteLater();
        }
    });
    QTimer::singleShot(kScrollPatienceMs, waiting, [waiting] { waiting->deleteLater(); });
}

// Whether `part` shows a busy bar with no end to show.
bool busyBarShownIn(const QWidget* part) {
    const QList<QProgressBar*> bars = part->findChildren<QProgressBar*>();
    return std::any_of(bars.begin(), bars.end(), [](const QProgressBar* bar) {
        return bar->isVisible() && bar->minimum() == 0 && bar->maximum() == 0;
    });
}

// Whether `control` was taken away (hidden or turned off) for work that it shows running on its own
// face (a refresh button's spinner), or that the part holding both it and `neighbour` shows
// running, a busy bar with no end to show (the sign-in code while it is checked). Such a control
// is waited for until the work ends, however long a loaded machine or the service takes: the
// keyboard then goes once, to where the work's end puts it, never to the neighbour meanwhile.
bool forWorkRunning(const QWidget* control, const QWidget* neighbour) {
    if (control == nullptr || (control->isVisible() && control->isEnabled())) {
        return false;
    }
    if (control->property(FocusHandBack::kShowsItsWorkRunning).toBool()) {
        return true;
    }
    const QWidget* part = control->parentWidget();
    while (part != nullptr && !part->isAncestorOf(neighbour)) {
        part = part->parentWidget();
    }
    if (part == nullptr) {
        return false;
    }
    return busyBarShownIn(part);
}

// The part `control` works in: the nearest around it that keeps the keyboard (a page), else its
// window.
const QWidget* workingPart(const QWidget* control) {
    const QWidget* part = control->parentWidget();
    while (part != nullptr && !part->isWindow() &&
           !part->property(FocusHandBack::kKeyboardStaysWithin).toBool()) {
        part = part->parentWidget();
    }
    return part != nullptr ? part : control->window();
}

// Whether `part` shows work running: a busy bar with no end to show, or a control whose face
// shows its own work (a refresh's spinner).
bool workShownIn(const QWidget* part) {
    if (busyBarShownIn(part)) {
        return true;
    }
    const QList<QWidget*> widgets = part->findChildren<QWidget*>();
    return std::any_of(widgets.begin(), widgets.end(), [](const QWidget* widget) {
        return widget->isVisible() && widget->property(FocusHandBack::kShowsItsWorkRunning).toBool();
    });
}

// Whether `control` turned itself off (its own switch, not a part around it) with no work shown
// running in its page: what it did is over and left it nothing to do (Add links once the links
// are taken, Clear once the text is gone). Nothing brings it back on but the user.
bool offForGood(const QWidget* control) {
    return control != nullptr && control->isVisible() && !control->isEnabled() &&
           control->testAttribute(Qt::WA_ForceDisabled) && !workShownIn(workingPart(control));
}

// Whether `widget` is a field the user types into now, and what it holds.
bool isField(const QWidget* widget) {
    return widget->testAttribute(Qt::WA_InputMethodEnabled) && takesKeyboard(widget) &&
           widget->focusProxy() == nullptr;
}

bool holdsText(const QWidget* widget) {
    return !widget->inputMethodQuery(Qt::ImSurroundingText).toString().isEmpty();
}

// The fields of the page around `control` that hold text now.
std::vector<QPointer<QWidget>> filledFieldsAround(const QWidget* control) {
    std::vector<QPointer<QWidget>> filled;
    for (QWidget* widget : workingPart(control)->findChildren<QWidget*>()) {
        if (isField(widget) && holdsText(widget)) {
            filled.emplace_back(widget);
        }
    }
    return filled;
}

// The field nearest around `control` that held text as the control got the keyboard (`filled`)
// and is empty now, first in the focus order of the innermost part that has one, up to its page:
// where a control off for good took the text from, and where the user types next. Null when
// there is none.
QWidget* emptiedFieldNear(const QWidget* control, const std::vector<QPointer<QWidget>>& filled) {
    const QWidget* bound = workingPart(control);
    for (QWidget* part = control->parentWidget(); part != nullptr; part = part->parentWidget()) {
        QWidget* stop = part->nextInFocusChain();
        for (int step = 0; stop != nullptr && stop != part && step < 10'000;
             ++step, stop = stop->nextInFocusChain()) {
            if (part->isAncestorOf(stop) && isField(stop) && !holdsText(stop) &&
                std::find(filled.begin(), filled.end(), stop) != filled.end()) {
                return stop;
            }
        }
        if (part == bound) {
            break;
        }
    }
    return nullptr;
}

// Shift, Control, Alt and the like: pressed alone they type nothing and choose nothing.
bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

std::vector<QAbstractScrollArea*> scrollingAround(const QWidget* widget) {
    std::vector<QAbstractScrollArea*> areas;
    for (QWidget* up = widget->parentWidget(); up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
            areas.push_back(area);
        }
    }
    return areas;
}

// The stack of pages `stack` lays out, when it is one (a QStackedWidget's or a QStackedLayout's).
QStackedLayout* pagesOf(const QWidget* stack) {
    return stack != nullptr ? qobject_cast<QStackedLayout*>(stack->layout()) : nullptr;
}

// Whether a part of `window` hands the keyboard on itself now (FocusHandBack::kKeyboardOnItsWay).
bool keyboardOnItsWay(const QWidget* window) {
    for (const QWidget* part : window->findChildren<QWidget*>()) {
        if (part->property(FocusHandBack::kKeyboardOnItsWay).toBool() && part->isVisible()) {
            return true;
        }
    }
    return false;
}

// Whether `control` was in a stack of pages that shows one with no control yet (a recording's
// progress card while the recording starts or is saved): the keyboard's place is the page the
// stack shows next, not a neighbour of the stack's.
bool inStackShowingNoControl(const QWidget* control) {
    for (const QWidget* page = control; page != nullptr && !page->isWindow(); page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        QStackedLayout* pages = pagesOf(stack);
        if (pages == nullptr || !stack->isVisible()) {
            continue;
        }
        QWidget* shown = pages->currentWidget();
        return shown != nullptr && shown->isVisible() && firstControlIn(shown) == nullptr;
    }
    return false;
}

// Whether the keyboard's place waits for its own part as its window is activated, rather than go
// to a neighbour: its control still shows but is off while its page works (Git's Add folder while
// the folder chosen in its dialog is added), or it was in a stack that shows no control yet.
bool waitsForItsPart(const QWidget* control) {
    return control != nullptr &&
           ((control->isVisible() && !control->isEnabled()) || inStackShowingNoControl(control));
}

}  // namespace

bool takesKeyboard(const QWidget* widget) {
    // One of no size shows nothing (a bar with no tabs, a banner with nothing to say), and
    // assistive tools would announce a control nobody sees.
    return widget != nullptr && widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->size().isEmpty();
}

QWidget* nextTabStop(QWidget* from, bool forward) {
    if (from == nullptr) {
        return nullptr;
    }
    QWidget* window = from->window();
    QWidget* stop = forward ? from->nextInFocusChain() : from->previousInFocusChain();
    for (int step = 0; stop != nullptr && stop != from && step < 10'000; ++step) {
        if (stop->window() == window && takesKeyboard(stop) && stop->focusProxy() == nullptr) {
            return stop;
        }
        stop = forward ? stop->nextInFocusChain() : stop->previousInFocusChain();
    }
    return nullptr;
}

QWidget* firstControlIn(QWidget* area, const QWidget* leaving) {
    if (area == nullptr) {
        return nullptr;
    }
    QWidget* scrolling = nullptr;
    QWidget* stop = area->nextInFocusChain();
    for (int step = 0; stop != nullptr && stop != area && step < 10'000;
         ++step, stop = stop->nextInFocusChain()) {
        if (area->isAncestorOf(stop) && takesKeyboard(stop) && stop->focusProxy() == nullptr &&
            (leaving == nullptr || (stop != leaving && !leaving->isAncestorOf(stop)))) {
            if (qobject_cast<QScrollArea*>(stop) != nullptr) {
                scrolling = scrolling != nullptr ? scrolling : stop;
                continue;
            }
            return stop;
        }
    }
    return scrolling;
}

QWidget* lastControlIn(QWidget* area) {
    if (area == nullptr) {
        return nullptr;
    }
    std::vector<QWidget*> stops;
    QWidget* stop = area->nextInFocusChain();
    for (int step = 0; stop != nullptr && stop != area && step < 10'000;
         ++step, stop = stop->nextInFocusChain()) {
        if (area->isAncestorOf(stop) && takesKeyboard(stop) && stop->focusProxy() == nullptr) {
            stops.push_back(stop);
        }
    }
    // The last stop, as Tab reaches it last. A scrolling area around controls is no control, but
    // one with no stop inside it takes the keyboard to scroll what it shows (Translation's
    // result after Original): passed over, Shift+Tab from the entry skipped the stop Tab reached.
    for (auto last = stops.rbegin(); last != stops.rend(); ++last) {
        if (qobject_cast<QScrollArea*>(*last) == nullptr ||
            std::none_of(stops.begin(), stops.end(),
                         [&](const QWidget* other) { return other != *last && (*last)->isAncestorOf(other); })) {
            return *last;
        }
    }
    return nullptr;
}

FocusHandBack::FocusHandBack(QWidget* area) {
    if (area == nullptr) {
        return;
    }
    window_ = area->window();
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused->window() != window_) {
        focused = window_->focusWidget();
    }
    if (focused == nullptr || (focused != area && !area->isAncestorOf(focused))) {
        return;
    }
    focused_ = focused;
    name_ = focused->objectName();
    if (focused == area) {
        ancestors_.emplace_back(area);
    } else {
        for (QWidget* up = focused->parentWidget(); up != nullptr; up = up->parentWidget()) {
            ancestors_.emplace_back(up);
            if (up == area) {
                break;
            }
        }
    }
    for (QAbstractScrollArea* scrolling : scrollingAround(focused)) {
        scrolled_.push_back({scrolling, scrolling->verticalScrollBar()->value()});
        if (scrolling == area) {
            break;
        }
    }
}

QWidget* FocusHandBack::holder(QWidget* replacement) const {
    for (const QPointer<QWidget>& up : ancestors_) {
        if (up != nullptr && up->isVisible()) {
            return up;
        }
    }
    return replacement;
}

bool FocusHandBack::lost() const {
    if (!holds() || window_ == nullptr) {
        return false;
    }
    QWidget* now = window_->focusWidget();
    if (now == nullptr || !now->isVisible() || !now->isEnabled()) {
        return true;
    }
    if (now == focused_ || (!name_.isEmpty() && now->objectName() == name_)) {
        return false;  // on it, or on the control made anew in its place
    }
    if (takesKeyboard(focused_)) {
        // The program may have moved it on purpose, within the part that bounds it (a dialog's
        // answer opening what it asked for); out of that part while it still shows, it went where
        // Qt puts it when it has nowhere else, the window's first control.
        QWidget* bound = nullptr;
        for (const QPointer<QWidget>& up : ancestors_) {
            if (up != nullptr && up->property(kKeyboardStaysWithin).toBool()) {
                bound = up;
                break;
            }
        }
        return bound != nullptr && bound->isVisible() && !bound->isAncestorOf(now);
    }
    QWidget* around = holder(nullptr);
    return around == nullptr || (now != around && !around->isAncestorOf(now));
}

QWidget* FocusHandBack::handBack(QWidget* replacement) const {
    return giveTo(nearest(replacement));
}

QWidget* FocusHandBack::nearest(QWidget* replacement) const {
    if (!holds() || window_ == nullptr) {
        return nullptr;
    }
    if (takesKeyboard(focused_) && focused_->window() == window_) {
        return focused_.data();
    }
    for (const QPointer<QWidget>& up : ancestors_) {
        if (up == nullptr) {
            continue;
        }
        if (up->isVisible()) {
            if (QWidget* found = inPart(up)) {
                return found;
            }
        }
        if (up->property(kKeyboardStaysWithin).toBool()) {
            break;
        }
    }
    return replacement != nullptr ? inPart(replacement) : nullptr;
}

QWidget* FocusHandBack::handOver(QWidget* replacement) const {
    if (!holds() || window_ == nullptr || replacement == nullptr) {
        return nullptr;
    }
    // Made anew off for now (its page busy) while another window has the keyboard (a remote
    // session's window as the session starts): the window's keyboard waits nowhere for it, and its
    // activation gives it to that control or the one near it then. Given to its neighbour now,
    // the window came back with the keyboard there (Disconnect, where the next Space ended the
    // connection).
    if (window_ != QApplication::activeWindow()) {
        if (QWidget* named = offInPart(replacement)) {
            if (focused_ != nullptr) {
                focused_->clearFocus();
            }
            return named;
        }
    }
    return giveTo(inPart(replacement));
}

QWidget* FocusHandBack::offInPart(QWidget* part) const {
    if (name_.isEmpty() || part == nullptr) {
        return nullptr;
    }
    for (QWidget* named : part->findChildren<QWidget*>(name_)) {
        if (named != focused_ && !named->isEnabled() && !named->isHidden()) {
            return named;
        }
    }
    return nullptr;
}

QWidget* FocusHandBack::madeAnewOff() const {
    if (!holds() || window_ == nullptr || takesKeyboard(focused_)) {
        return nullptr;
    }
    for (const QPointer<QWidget>& up : ancestors_) {
        if (up != nullptr && up->isVisible()) {
            return offInPart(up);
        }
    }
    return nullptr;
}

QWidget* FocusHandBack::inPart(QWidget* part) const {
    if (!name_.isEmpty()) {
        for (QWidget* named : part->findChildren<QWidget*>(name_)) {
            if (takesKeyboard(named)) {
                return named;
            }
        }
    }
    return firstControlIn(part);
}

QWidget* FocusHandBack::giveTo(QWidget* target) const {
    if (target == nullptr) {
        return nullptr;
    }
    // Each scrolling area around the control goes back where it was; one made anew in its place
    // (the same depth around the new control) where it was.
    const std::vector<QAbstractScrollArea*> now = scrollingAround(target);
    for (std::size_t at = 0; at < scrolled_.size(); ++at) {
        QAbstractScrollArea* area = scrolled_[at].area;
        // One that no longer holds the control (gone, or about to go beside its new part): the one
        // around the control now.
        if ((area == nullptr || !area->isVisible() || !area->isAncestorOf(target)) && at < now.size()) {
            area = now[at];
        }
        if (area != nullptr && area->isVisible()) {
            scrollBack(area, scrolled_[at].value);
        }
    }
    if (QApplication::focusWidget() != target) {
        target->setFocus(Qt::OtherFocusReason);
    }
    return target;
}

void replaceKeepingKeyboard(QWidget* old, QWidget* replacement) {
    QWidget* parent = old->parentWidget();
    const FocusHandBack place(old);
    // Found in the parent's layout or one nested in it.
    QLayoutItem* replaced = parent != nullptr && parent->layout() != nullptr
                                ? parent->layout()->replaceWidget(old, replacement)
                                : nullptr;
    if (replaced != nullptr) {
        delete replaced;
    } else {
        replacement->setParent(parent);
    }
    if (parent != nullptr && parent->isVisible()) {
        replacement->show();
    }
    if (place.holds() && place.handOver(replacement) == nullptr && parent != nullptr) {
        // Nothing in the new part takes the keyboard: the first control around it that does.
        if (QWidget* around = firstControlIn(parent, old)) {
            around->setFocus(Qt::OtherFocusReason);
        }
    }
    old->hide();
    old->deleteLater();
}

WindowFocusHandBack::~WindowFocusHandBack() = default;

WindowFocusHandBack::WindowFocusHandBack(QObject* parent)
    : QObject(parent), strayKeys_(std::make_unique<KeysToAClosedWindow>()) {
    strayKeys_->onClick = [this] {
        waiting_.clear();
        interimStacks_.clear();
    };
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    KeyboardRules::join(KeyboardRules::Rule::menuOpenedByPointer, this,
                        [this](QObject* watched, QEvent* event) { return menus_.filter(watched, event); });
    KeyboardRules::join(
        KeyboardRules::Rule::keysToAClosedWindow, this,
        [this](QObject* watched, QEvent* event) { return strayKeys_->filter(watched, event); });
    KeyboardRules::join(KeyboardRules::Rule::keeper, this);
    // Where the keyboard last was in each window. A control turned off while it has the keyboard
    // (a card while its capture runs) keeps that place: Qt passes the keyboard on from it to the
    // next control, and on again as that one turns off, until nothing in the window has it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Kept nowhere for the user's mouse as the window is activated again, it is no keyboard
        // left nowhere: the Alt of an Alt+Tab back to the window was the last key, and the place's
        // nearest control (the new page's first) took it.
        if (now == nullptr && keptNowhere_.contains(QApplication::activeWindow())) {
            return;
        }
        if (now == nullptr) {
            // The focused control was deleted, or turned off with the part around it: Qt leaves the
            // active window's keyboard nowhere. Looked at once the change is over (`old` may be
            // being destroyed now). After the mouse the keyboard has nowhere to be until it is used
            // (a click on a sidebar entry takes none), also when the window is activated again.
            QWidget* active = QApplication::activeWindow();
            if (active != nullptr && !FocusRing::keyboardInUse() && active->focusWidget() == nullptr) {
                connect(active, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
                nowhereAfterTheMouse_.insert(active);
            }
            if (active != nullptr && FocusRing::keyboardInUse()) {
                leftNowhere_.insert(active);
                QTimer::singleShot(0, this, [this, active = QPointer<QWidget>(active)] {
                    if (active == nullptr || leftNowhere_.erase(active) == 0 || !active->isActiveWindow() ||
                        active->focusWidget() != nullptr || QApplication::activePopupWidget() != nullptr ||
                        keyboardOnItsWay(active)) {
                        return;
                    }
                    if (const auto found = last_.find(active); found != last_.end()) {
                        restore(found->second, Kind::leftNowhere);
                    }
                });
            }
            return;
        }
        nowhereAfterTheMouse_.erase(now->window());
        if (old != nullptr && old->window() == now->window() && !old->isEnabled()) {
            return;
        }
        QWidget* window = now->window();
        FocusHandBack place(window);
        if (place.holds()) {
            connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
            last_.insert_or_assign(window, std::move(place));
            filledFields_.insert_or_assign(window,
                                           std::pair(QPointer<QWidget>(now), filledFieldsAround(now)));
        }
    });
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

bool WindowFocusHandBack::passOverInterimPage(QWidget* widget, const QFocusEvent* focusIn) {
    // Only what the program gives (QStackedLayout gives its incoming page itself the keyboard when
    // nothing in it takes it yet; Qt passes it on from a hidden control as Tab would); the user's
    // click or window switch lands where it lands.
    const Qt::FocusReason reason = focusIn->reason();
    const bool given =
        reason == Qt::OtherFocusReason ||
        (switchingStack_ != nullptr && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason));
    if (!given || widget->isWindow() || !FocusRing::keyboardInUse() ||
        (takesKeyboard(widget) && switchingStack_ == nullptr)) {
        return false;
    }
    // The incoming page itself; a widget a page holds the keyboard on of its own accord while it
    // changes (the shell's stack of pages) is no page of a stack.
    QWidget* stack = widget->parentWidget();
    auto* pages = pagesOf(stack);
    if (pages == nullptr || pages->currentWidget() != widget) {
        // While a stack switches: anything but a control of the page it shows now.
        stack = switchingStack_;
        pages = pagesOf(stack);
        QWidget* shown = pages != nullptr ? pages->currentWidget() : nullptr;
        if (pages == nullptr || stack->window() != widget->window() ||
            (shown != nullptr && shown->isVisible() && shown->isAncestorOf(widget))) {
            return false;
        }
    }
    QWidget* window = widget->window();
    connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
    interimStacks_.insert_or_assign(window, stack);
    // Left nowhere: the wait that follows gives it to the page the stack shows once it has a control.
    clearFocusUnannounced(widget);
    return true;
}

void WindowFocusHandBack::noteStackSwitch(QWidget* page) {
    QWidget* stack = page->parentWidget();
    auto* pages = pagesOf(stack);
    QWidget* focused = QApplication::focusWidget();
    if (pages == nullptr || pages->currentWidget() != page || focused == nullptr ||
        (focused != page && !page->isAncestorOf(focused)) || !FocusRing::keyboardInUse()) {
        return;
    }
    switchingStack_ = stack;
    QWidget* window = stack->window();
    connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
    interimStacks_.insert_or_assign(window, stack);
    // The switch is one call, over as the stack tells its new page (or, for a page hidden some
    // other way, once the event is over); then only the incoming page's want of a control keeps
    // the keyboard waiting, and what the page does next with the keyboard is its own.
    connect(pages, &QStackedLayout::currentChanged, this, &WindowFocusHandBack::endStackSwitch,
            Qt::UniqueConnection);
    QTimer::singleShot(0, this, [this, stack = QPointer<QWidget>(stack)] {
        if (switchingStack_ == stack) {
            switchingStack_ = nullptr;
        }
    });
}

void WindowFocusHandBack::handOnActivation(QWidget* window, const FocusHandBack& place) {
    // Qt gives a window it activates the keyboard where it had it while that control shows, else
    // (gone with a dialog's answer, hidden) to its first control, the sidebar's first entry; what
    // gives it back later would make that a stop on the way. The window is active by now, so the
    // place's nearest control takes the keyboard at once and Qt leaves it there. A control that
    // still shows is Qt's to give it back to (a part holding the keyboard while it changes).
    QWidget* focused = window->focusWidget();
    if ((focused != nullptr && focused->isVisible()) || QApplication::activeWindow() != window ||
        QApplication::activePopupWidget() != nullptr) {
        return;
    }
    if (place.madeAnewOff() != nullptr) {
        // Its control made anew while another window had the keyboard, off for now (Choose content
        // as the remote session it started ends): it takes the keyboard once on, nothing meanwhile
        // (its neighbour took it, Disconnect, where the next Space ended the connection).
        activatedOverNothing_.insert(window);
        QTimer::singleShot(0, this, [this, window = QPointer<QObject>(window)] {
            activatedOverNothing_.erase(window.data());
        });
        restore(place, Kind::leftNowhere);
        return;
    }
    if (QWidget* target =
            waitsForItsPart(place.focused()) || keyboardOnItsWay(window) ? nullptr : place.nearest()) {
        target->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // Hidden with the part that held it, nothing near it yet to take the keyboard (a recording's
    // settings as its progress card replaces them and the window comes back over it), or off
    // while its page works: what Qt then gives the keyboard to (the sidebar's first entry) is
    // taken away unheard, and the wait that follows gives it to the place's control or the page
    // its stack shows once they take it. A neighbour given it now (a recent recording's
    // thumbnail, Git's tab bar as the header's buttons are off) kept it: the page's own answer
    // (the opened repository's first control) saw the keyboard in the page and left it there.
    if (QWidget* control = place.focused(); control != nullptr && control->window() == window) {
        activatedOverNothing_.insert(window);
        QTimer::singleShot(0, this, [this, window = QPointer<QObject>(window)] {
            activatedOverNothing_.erase(window.data());
        });
    }
}

void WindowFocusHandBack::keepNowhereOnActivation(QWidget* window) {
    // The last place's nearest control (the page shown after a click on its entry: its first
    // control, where a Space would start what it does) or Qt's first control (the sidebar's first
    // entry) would take the keyboard the user's click left nowhere: what Qt gives it to now is
    // taken away unheard, and the next Tab goes from where the click left it.
    if (window->focusWidget() != nullptr || QApplication::activeWindow() != window ||
        QApplication::activePopupWidget() != nullptr) {
        return;
    }
    activatedOverNothing_.insert(window);
    keptNowhere_.insert(window);
    QTimer::singleShot(0, this, [this, window = QPointer<QObject>(window)] {
        activatedOverNothing_.erase(window.data());
        keptNowhere_.erase(window.data());
    });
}

void WindowFocusHandBack::handBackOnReturn(QWidget* window) {
    const auto found = returning_.find(window);
    if (found == returning_.end()) {
        return;
    }
    if (QApplication::activeWindow() != window || QApplication::activePopupWidget() != nullptr) {
        return;
    }
    // Qt would give the window's focus first to where it passed the keyboard as the control that
    // opened the dialog turned off, or to its first control when it passed it nowhere (a sheet's
    // form off with it), and assistive tools announce that before the hand-back. What cannot be
    // given yet is left to the wait after the dialog.
    const FocusHandBack& place = found->second.first;
    QWidget* control = place.focused();
    const bool due = found->second.second == Kind::afterTurnedOff
                         ? takesKeyboard(control) && window->focusWidget() != control
                         : place.lost() && !waitsForItsPart(control) && !keyboardOnItsWay(window);
    QWidget* target = due ? place.nearest() : nullptr;
    if (target != nullptr && !forWorkRunning(control, target)) {
        const FocusHandBack kept = place;
        returning_.erase(found);
        kept.handBack();
    }
}

void WindowFocusHandBack::forget(QObject* window) {
    open_.erase(window);
    returning_.erase(window);
    last_.erase(window);
    hidden_.erase(window);
    waiting_.erase(window);
    interimStacks_.erase(window);
    activatedOverNothing_.erase(window);
    nowhereAfterTheMouse_.erase(window);
    leftNowhere_.erase(window);
    keptNowhere_.erase(window);
    filledFields_.erase(window);
    clicked_.erase(window);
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

bool WindowFocusHandBack::intoDocument(QObject* watched, QWidget* focused, const QFocusEvent* focusIn) {
    QWidget* document = focused;
    while (document != nullptr && !document->property(FocusHandBack::kShowsADocument).toBool()) {
        document = document->parentWidget();
    }
    const Qt::FocusReason reason = focusIn->reason();
    const bool tab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (document == nullptr || reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
        (tab && (tabKeyPressed_ || document->property(FocusHandBack::kEnteredByTab).toBool()))) {
        return false;
    }
    if (tab) {
        // The program's Tab reason (the shell entering a page, F6) is no Tab of the user's.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(watched, &plain);
        return true;
    }
    // A view with no document of its own (a terminal's shell) is entered as it is.
    if (document->metaObject()->indexOfMethod("enterDocument()") >= 0) {
        QMetaObject::invokeMethod(document, "enterDocument");
    }
    return false;
}

QWidget* WindowFocusHandBack::openedByAClickOn(QWidget* over) const {
    // A key typed since forgets the click: the user works where the keyboard is.
    const auto clicked = over != nullptr ? clicked_.find(over) : clicked_.end();
    if (clicked == clicked_.end() || !takesKeyboard(clicked->second) || clicked->second == over->focusWidget()) {
        return nullptr;
    }
    return clicked->second;
}

QWidget* WindowFocusHandBack::keyboardBackTo(const QWidget* dialog, const QWidget* over) {
    auto* back = qobject_cast<QWidget*>(dialog->property(FocusHandBack::kKeyboardBackTo).value<QObject*>());
    return back != nullptr && over != nullptr && back->window() == over && takesKeyboard(back) ? back
                                                                                               : nullptr;
}

bool WindowFocusHandBack::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    switch (type) {
        case QEvent::KeyPress:
            if (typedByTheUser(watched, event) && watched->isWidgetType() &&
                keyWhileNowhere(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event))) {
                return true;
            }
            // Seen at the widget that takes it: the window system's window sees it first, before
            // a key typed while nothing has the keyboard is held for where it goes.
            if (typedByTheUser(watched, event) && watched->isWidgetType() &&
                !isModifierKey(static_cast<QKeyEvent*>(event)->key())) {
                waiting_.clear();
                interimStacks_.clear();
                clicked_.clear();
            }
            if (const int key = static_cast<QKeyEvent*>(event)->key(); key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                // Whatever the key moves the keyboard to while it is answered, it moved by Tab.
                tabKeyPressed_ = true;
                QTimer::singleShot(0, this, [this] { tabKeyPressed_ = false; });
            }
            if (watched->isWidgetType() && tabFromNowhere(static_cast<QWidget*>(watched),
                                                         static_cast<QKeyEvent*>(event))) {
                return true;
            }
            return QObject::eventFilter(watched, event);
        case QEvent::FocusIn: {
            // Told by address, with no call on the object: focus also reaches the web views'
            // scene items, whose classes carry no type information for the sanitizer's checks.
            QWidget* focused = QApplication::focusWidget();
            if (focused != nullptr && static_cast<QObject*>(focused) == watched &&
                passOverInterimPage(focused, static_cast<QFocusEvent*>(event))) {
                return true;
            }
            if (focused != nullptr && static_cast<QObject*>(focused) == watched &&
                static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
                activatedOverNothing_.erase(focused->window()) > 0) {
                clearFocusUnannounced(focused);
                return true;
            }
            if (focused != nullptr && static_cast<QObject*>(focused) == watched &&
                intoDocument(watched, focused, static_cast<QFocusEvent*>(event))) {
                return true;
            }
            return QObject::eventFilter(watched, event);
        }
        case QEvent::FocusAboutToChange:
            // The control with the keyboard loses it (turned off, hidden, or its page clears it
            // as its work starts): Qt tells assistive tools it took the keyboard as it loses it, a
            // stale word read where the control may no longer show. Only the control that has the
            // keyboard is heard: this one again once it gets the keyboard back.
            if (QWidget* focused = QApplication::focusWidget();
                focused != nullptr && static_cast<QObject*>(focused) == watched) {
                quietAsFocusLeaves(focused);
            }
            return QObject::eventFilter(watched, event);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The user works where the keyboard or the pointer is now: nothing waited for is
            // given back over that. (What this press sets off may start a wait of its own.)
            if (event->spontaneous()) {
                waiting_.clear();
                interimStacks_.clear();
                // Told by address first: presses also reach the web views' scene items.
                QWidget* under = QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                if (under != nullptr && static_cast<QObject*>(under) == watched) {
                    if (takesKeyboard(under)) {
                        connect(under->window(), &QObject::destroyed, this, &WindowFocusHandBack::forget,
                                Qt::UniqueConnection);
                        clicked_.insert_or_assign(under->window(), under);
                    } else {
                        clicked_.erase(under->window());
                    }
                }
            }
            return QObject::eventFilter(watched, event);
        case QEvent::EnabledChange:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isEnabled()) {
                ++enabled_;
            }
            return QObject::eventFilter(watched, event);
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
            break;
        default:
            return QObject::eventFilter(watched, event);
    }
    if (!watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::Hide && !event->spontaneous() && !static_cast<QWidget*>(watched)->isWindow()) {
        noteStackSwitch(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || (window->windowType() & Qt::Popup) == Qt::Popup ||
        window->windowType() == Qt::ToolTip) {
        return QObject::eventFilter(watched, event);
    }
    auto* dialog = qobject_cast<QDialog*>(window);
    if (type == QEvent::WindowActivate) {
        handBackOnReturn(window);
    }
    // Shown and hidden by the program; the window system's own (a minimised window) do not count.
    if (dialog != nullptr && type == QEvent::Show && !event->spontaneous()) {
        QWidget* over = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
        if (over == nullptr && QApplication::activeWindow() != dialog) {
            over = QApplication::activeWindow();
        }
        // Opened by a click on a control that takes no keyboard from a click (a side's folder
        // button after a click on the sidebar's entry, which leaves the keyboard nowhere, or with
        // the keyboard still on the other side's button): the keyboard comes back to that control,
        // where the user was, not to the window's first control, the sidebar's first entry, where
        // Qt alone gives it, nor to the control the keyboard was left on before the click.
        if (QWidget* clicked = openedByAClickOn(over); clicked != nullptr) {
            clicked->setFocus(Qt::OtherFocusReason);
        }
        if (QWidget* back = keyboardBackTo(dialog, over); back != nullptr) {
            back->setFocus(Qt::OtherFocusReason);
        }
        FocusHandBack place(over);
        Kind kind = Kind::afterDialog;
        // The control that opened it turned off as it did, and Qt passed the keyboard on from it:
        // the keyboard goes back to that control, not to where Qt passed it.
        if (const auto last = last_.find(over); last != last_.end() && last->second.focused() != nullptr &&
                                                 last->second.focused()->isVisible() &&
                                                 !last->second.focused()->isEnabled()) {
            place = last->second;
            kind = Kind::afterTurnedOff;
        }
        if (place.holds() && !open_.contains(dialog)) {
            connect(dialog, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
            open_.emplace(dialog, std::pair(std::move(place), kind));
        }
    } else if (dialog != nullptr && type == QEvent::Hide && !event->spontaneous()) {
        if (const auto found = open_.find(dialog); found != open_.end()) {
            const auto kept = found->second;
            open_.erase(found);
            QObject* over = kept.first.window();
            returning_.insert_or_assign(over, kept);
            // After what the dialog's answer set off has run (a page made anew, a control turned off),
            // unless the window's activation gave it back first.
            QTimer::singleShot(0, this, [this, kept, over] {
                if (returning_.erase(over) > 0) {
                    restore(kept.first, kept.second);
                }
            });
        }
    } else if (dialog == nullptr && type == QEvent::Hide && !event->spontaneous()) {
        hidden_.insert(window);
        connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
    } else if (dialog == nullptr && type == QEvent::WindowActivate && hidden_.erase(window) > 0) {
        // Read before Qt gives the activated window its focus, and given back after it.
        if (const auto found = last_.find(window); found != last_.end()) {
            const FocusHandBack place = found->second;
            handOnActivation(window, place);
            QTimer::singleShot(0, this, [this, place] { restore(place, Kind::shownAgain); });
        }
    } else if (dialog == nullptr && type == QEvent::WindowActivate) {
        if (nowhereAfterTheMouse_.contains(window)) {
            keepNowhereOnActivation(window);
        } else if (const auto found = last_.find(window); found != last_.end()) {
            handOnActivation(window, found->second);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
