/*
 * Gives the system's general and fixed-width fonts at a requested pixel size and weight.
 */
#include "tasks/tasks_font.h"

#include <QFontDatabase>

#include <cmath>

namespace brimvale {
namespace {

QFont sized(QFont font, qreal size, QFont::Weight weight) {
    // Rounds to whole pixels, 13.5 to 14, and keeps at least 1, since Qt does not accept a pixel
    // size of 0 or less.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(weight);
    return font;
}

}  // namespace

QFont tasksFont(qreal size, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), size, weight);
}

QFont tasksMonospacedFont(qreal size, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), size, weight);
}

}  // namespace brimvale
