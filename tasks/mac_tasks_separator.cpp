/*
 * Fills a strip of fixed height, stretching sideways with its layout, and looks the border colour
 * up again at each paint.
 */
#include "tasks/mac_tasks_separator.h"

#include "tasks/mac_tasks_palette.h"

#include <QPainter>

namespace brimvale {

MacTasksSeparator::MacTasksSeparator(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MacTasksSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), tasksBorder.resolved());
}

}  // namespace brimvale
