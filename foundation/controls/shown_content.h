#pragma once

#include <QString>

class QWidget;

namespace brimvale {

// What a part of a window shows and tells assistive tools, in the order its widgets were made:
// each widget's kind and name, its text, whether it would show and is on, and its accessible name
// and description. Two parts with the same reading show the same thing; a page drawn again from
// data that did not change (a periodic refresh) keeps its part as it is, so the focused control
// is not announced anew. Read before the part is shown too (what it will show).
QString shownContent(const QWidget* part);

}  // namespace brimvale
