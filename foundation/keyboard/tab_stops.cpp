#include "foundation/keyboard/tab_stops.h"

#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace brimvale {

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

}  // namespace brimvale
