/*
 * Fills its whole rectangle with the border colour; the height is fixed at one pixel while the
 * width expands with the layout.
 */
#include "tasks/tasks_separator.h"

#include "tasks/tasks_palette.h"

#include <QPainter>

namespace brimvale {

TasksSeparator::TasksSeparator(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TasksSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), tasksBorder.resolved());
}

}  // namespace brimvale
