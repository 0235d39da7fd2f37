#pragma once

class QWidget;

namespace brimvale {

// Puts the controls inside `part` in the window's Tab order where `part` stands, one after the
// other in the order they were made (their reading order, as a part built top to bottom makes
// them). Qt puts a control added to a shown window at the end of the window's Tab order, so a part
// whose content is made anew (a list of files rebuilt as they change) was reached after every
// control below and beside it. Call it after making the content anew. Main thread.
void keepTabOrderInPlace(QWidget* part);

// The same, the controls put right after `before` rather than where `part` stands: for a part
// whose own place in the order is not where it shows (a scroll area's content, reparented into
// its viewport, stands at the end). Returns the last control put, `before` when none.
QWidget* keepTabOrderAfter(QWidget* before, QWidget* part);

}  // namespace brimvale
