#pragma once

#include <Qt>

class QWidget;

namespace brimvale {

// Takes the keyboard from `widget` as QWidget::clearFocus does, leaving it nowhere, without
// telling assistive tools that `widget` took the keyboard: Qt reports a control that loses the
// keyboard this way as if it had just got it, and screen readers announce it once more before
// the control that takes the keyboard next. Until the event being handled is over, no focus
// announcement of `widget` reaches them while it does not have the keyboard: taken away while Qt
// gives it the keyboard (from a focus-in), it is not announced by that giving either. Main thread.
void clearFocusUnannounced(QWidget* widget);

// Keeps assistive tools from hearing `widget` take the keyboard while it loses it, until the event
// being handled is over: Qt reports a control that loses the keyboard to nothing (QWidget::
// clearFocus, a control turned off or hidden) as if it had just got it. Main thread.
void quietAsFocusLeaves(QWidget* widget);

// Gives `widget` the keyboard as QWidget::setFocus does, without telling assistive tools: for a
// widget that holds the keyboard only for the moment of a switch (a gate whose screens change),
// which a screen reader would announce as a stop of its own. Main thread.
void setFocusUnannounced(QWidget* widget, Qt::FocusReason reason);

// Has assistive tools hear `widget`, which is taking the keyboard, once, as its current part (a
// tab bar's current tab, a list's current item), or as itself when it has none: Qt tells them of
// the widget and, in its own turn, of the part as it is made current, and screen readers
// announce both. Called as `widget` gets the keyboard (from its focus-in), for the rest of the
// event being handled. Main thread.
void heardAsItsCurrentPart(QWidget* widget);

}  // namespace brimvale
