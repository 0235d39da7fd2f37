#pragma once

class QWidget;

namespace brimvale {

// Takes the keyboard from `widget` as QWidget::clearFocus does, leaving it nowhere, without
// telling assistive tools that `widget` took the keyboard: Qt reports a control that loses the
// keyboard this way as if it had just got it, and screen readers announce it once more before
// the control that takes the keyboard next. Main thread.
void clearFocusUnannounced(QWidget* widget);

}  // namespace brimvale
