/*
 * Builds a row from a localized title in a fixed column and the caller's widget beside it, all in
 * the constructor.
 */
#include "tasks/tasks_field_row.h"

#include "foundation/localization/localized_string.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_font.h"

#include <QHBoxLayout>
#include <QLabel>

namespace brimvale {

TasksFieldRow::TasksFieldRow(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent) {
    setFont(tasksFont(14));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* label = new QLabel(localizedStringForAppLanguage(title), this);
    label->setFixedWidth(64);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    label->setPalette(colors);
    row->addWidget(label, 0, Qt::AlignVCenter);
    // The row becomes the parent and so deletes the content with itself; content must not be null.
    // Its stretch of 1 against the label's 0 gives it the spare width.
    content->setParent(this);
    row->addWidget(content, 1, Qt::AlignVCenter);
}

}  // namespace brimvale
