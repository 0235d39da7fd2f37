/*
 * Decides from live widget state whether a control that is hidden or disabled will come back.
 * Signs of work are searched among the descendants of a chosen part: an indeterminate progress
 * bar, or a widget carrying the kShowsItsWorkRunning property. Nothing is cached, so an answer
 * holds only for the moment of the call.
 */
#include "foundation/keyboard/work_shown_running.h"

#include "foundation/keyboard/focus_hand_back.h"

#include <QProgressBar>
#include <QWidget>

#include <algorithm>

namespace brimvale {

namespace {

// Whether `part` shows a busy bar with no end to show.
bool busyBarShownIn(const QWidget* part) {
    const QList<QProgressBar*> bars = part->findChildren<QProgressBar*>();
    return std::any_of(bars.begin(), bars.end(), [](const QProgressBar* bar) {
        // Qt draws a bar with both ends at 0 as indeterminate. isVisible() also needs every
        // ancestor shown, so a bar on a hidden page does not count.
        return bar->isVisible() && bar->minimum() == 0 && bar->maximum() == 0;
    });
}

}  // namespace

bool forWorkRunning(const QWidget* control, const QWidget* neighbour) {
    if (control == nullptr || (control->isVisible() && control->isEnabled())) {
        return false;
    }
    if (control->property(FocusHandBack::kShowsItsWorkRunning).toBool()) {
        return true;
    }
    const QWidget* part = control->parentWidget();
    // Climbs to the smallest part holding both widgets, so a busy bar elsewhere in the window does
    // not count.
    while (part != nullptr && !part->isAncestorOf(neighbour)) {
        part = part->parentWidget();
    }
    if (part == nullptr) {
        return false;
    }
    return busyBarShownIn(part);
}

const QWidget* workingPart(const QWidget* control) {
    // Starts at the parent, so the control's own property is ignored; a control without a parent
    // yields itself.
    const QWidget* part = control->parentWidget();
    while (part != nullptr && !part->isWindow() &&
           !part->property(FocusHandBack::kKeyboardStaysWithin).toBool()) {
        part = part->parentWidget();
    }
    return part != nullptr ? part : control->window();
}

bool workShownIn(const QWidget* part) {
    if (busyBarShownIn(part)) {
        return true;
    }
    const QList<QWidget*> widgets = part->findChildren<QWidget*>();
    return std::any_of(widgets.begin(), widgets.end(), [](const QWidget* widget) {
        return widget->isVisible() && widget->property(FocusHandBack::kShowsItsWorkRunning).toBool();
    });
}

bool offForGood(const QWidget* control) {
    // WA_ForceDisabled marks an explicit setEnabled(false); a control that is off merely because
    // its parent is off lacks it.
    return control != nullptr && control->isVisible() && !control->isEnabled() &&
           control->testAttribute(Qt::WA_ForceDisabled) && !workShownIn(workingPart(control));
}

}  // namespace brimvale
