/*
 * Draws the round tick of a task row from two flags, completed and selected, and keeps its
 * accessible name in step. The setters store a value and refresh what depends on it: completion
 * affects name and picture, the task name just the name, selection just the picture. Nothing here
 * reacts to a click, so the owner has to call setCompleted().
 */
#include "tasks/tasks_completion_button.h"

#include "foundation/localization/localizer.h"
#include "tasks/tasks_palette.h"
#include "tasks/symbol_painter.h"

#include <QPainter>

namespace brimvale {

TasksCompletionButton::TasksCompletionButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(30, 34);
    // The flag is already false; the call is made for its rename(), which gives a new button an
    // accessible name.
    setCompleted(false);
}

void TasksCompletionButton::setCompleted(bool completed) {
    completed_ = completed;
    rename();
    update();
}

void TasksCompletionButton::setTaskName(const QString& name) {
    taskName_ = name;
    rename();
}

void TasksCompletionButton::rename() {
    if (taskName_.isEmpty()) {
        setAccessibleName(completed_ ? Localizer::tr("Reopen task") : Localizer::tr("Complete task"));
    } else {
        setAccessibleName(completed_ ? Localizer::tr("Reopen task: %@", taskName_)
                                     : Localizer::tr("Complete task: %@", taskName_));
    }
}

void TasksCompletionButton::setSelected(bool selected) {
    selected_ = selected;
    update();
}

QString TasksCompletionButton::symbol() const {
    return completed_ ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
}

void TasksCompletionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = (completed_ || selected_ ? tasksAccent : tasksSecondaryText).resolved();
    paintSymbol(painter, symbol(), QRectF(rect()), color, 21);
}

}  // namespace brimvale
