#pragma once

#include <QFont>

namespace brimvale {

// The interface font at a size in layout points, which are device-independent pixels here.
QFont accountFont(qreal points, QFont::Weight weight = QFont::Normal);

}  // namespace brimvale
