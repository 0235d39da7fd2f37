/*
 * Turns on alternating rows and replaces only the alternate colour in the list's palette, leaving
 * its other colours alone.
 */
#include "apidebugger/controls/api_header_rows.h"

#include "tasks/tasks_palette.h"

#include <QTreeWidget>

namespace brimvale {

void styleApiHeaderRows(QTreeWidget* list) {
    list->setAlternatingRowColors(true);
    QPalette colors = list->palette();
    QColor fill = tasksControlBackground.resolved();
    fill.setAlphaF(0.5);
    colors.setColor(QPalette::AlternateBase, fill);
    list->setPalette(colors);
}

}  // namespace brimvale
