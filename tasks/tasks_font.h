#pragma once

#include <QFont>

namespace brimvale {

// The interface font at a size given in the points of the page layouts, which are device-
// independent pixels here (a 14-point label is 14 pixels high at scale 1).
QFont tasksFont(qreal size, QFont::Weight weight = QFont::Normal);
// The same in the fixed-pitch face, for line numbers and code.
QFont tasksMonospacedFont(qreal size, QFont::Weight weight = QFont::Normal);

}  // namespace brimvale
