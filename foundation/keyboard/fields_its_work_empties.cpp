/*
 * Finds the text field that was emptied since a control got the keyboard, by comparing an earlier
 * list of filled fields with what they hold now.
 */
#include "foundation/keyboard/fields_its_work_empties.h"

#include "foundation/keyboard/tab_stops.h"
#include "foundation/keyboard/work_shown_running.h"

#include <QWidget>

#include <algorithm>

namespace brimvale {

namespace {

// Whether `widget` is a field the user types into now, and what it holds.
bool isField(const QWidget* widget) {
    // A widget with a focus proxy passes the focus on, so it is not counted as a field itself.
    return widget->testAttribute(Qt::WA_InputMethodEnabled) && takesKeyboard(widget) &&
           widget->focusProxy() == nullptr;
}

// The input method query works for different field classes without casting to each.
bool holdsText(const QWidget* widget) {
    return !widget->inputMethodQuery(Qt::ImSurroundingText).toString().isEmpty();
}

}  // namespace

std::vector<QPointer<QWidget>> filledFieldsAround(const QWidget* control) {
    std::vector<QPointer<QWidget>> filled;
    for (QWidget* widget : workingPart(control)->findChildren<QWidget*>()) {
        if (isField(widget) && holdsText(widget)) {
            filled.emplace_back(widget);
        }
    }
    return filled;
}

QWidget* emptiedFieldNear(const QWidget* control, const std::vector<QPointer<QWidget>>& filled) {
    const QWidget* bound = workingPart(control);
    for (QWidget* part = control->parentWidget(); part != nullptr; part = part->parentWidget()) {
        // The focus chain is a ring through the whole window, so the walk ends on coming back to
        // the part and skips stops outside it; the step limit ends it if the part is not met
        // again.
        QWidget* stop = part->nextInFocusChain();
        for (int step = 0; stop != nullptr && stop != part && step < 10'000;
             ++step, stop = stop->nextInFocusChain()) {
            if (part->isAncestorOf(stop) && isField(stop) && !holdsText(stop) &&
                std::find(filled.begin(), filled.end(), stop) != filled.end()) {
                return stop;
            }
        }
        // Checked after the search, so the bounding part is searched too.
        if (part == bound) {
            break;
        }
    }
    return nullptr;
}

}  // namespace brimvale
