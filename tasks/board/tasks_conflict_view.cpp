/*
 * Shows one sync conflict as a tinted panel with the local and cloud names and, for a task, a
 * fuller comparison of both sides. The local side is read from the store once, during
 * construction, and the cloud side is the record passed in, so the panel is a snapshot. Each
 * button hands the operation's id and a choice to the store, which does the settling; the widget
 * does not close or update itself afterwards.
 */
#include "tasks/board/tasks_conflict_view.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_priority_label.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// With lines at 0 the label's own limit is left alone; the notes pass 4, which bounds how far long
// notes can stretch the panel.
TasksTextLabel* conflictLine(const QString& text, QWidget* parent, int lines = 0) {
    auto* label = new TasksTextLabel(text, 11, TasksPalette::text, parent);
    if (lines > 0) {
        label->setMaximumLines(lines);
    }
    return label;
}

}  // namespace

QString TasksConflictView::summary(const TasksStore& store, const std::optional<TasksRecord>& record) {
    // An absent record and one without data both count as deleted. This has to come first, because
    // the code below reads fields through the record.
    if (!record || !record->data) {
        return Localizer::tr("Deleted");
    }
    const auto project = store.record(kTasksProjectKind, record->string(QStringLiteral("project_id")));
    const QString statusID = record->string(QStringLiteral("status_id"));
    const auto status = store.record(kTasksStatusKind, statusID);
    // An unknown project reads as "No project", but an unknown status shows its raw id: a task
    // with neither record and status id "abc" starts "No project · abc · ".
    return (project ? project->displayName() : Localizer::tr("No project")) + QStringLiteral(" · ") +
           (status ? status->displayName() : statusID) + QStringLiteral(" · ") +
           TasksPriorityLabel::text(record->string(QStringLiteral("priority")));
}

TasksConflictView::TasksConflictView(TasksStore& store, TasksOperation operation, TasksRecord remote, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("conflictView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    const bool remoteLive = remote.data.has_value();
    auto* title = new TasksTextLabel(remoteLive ? Localizer::tr("Choose which changes to keep")
                                                : Localizer::tr("This item was deleted on another device"),
                                     13, TasksPalette::text, this, QFont::DemiBold);
    title->setObjectName(QStringLiteral("conflictTitle"));
    column->addWidget(title);
    const auto local = store.record(operation.kind, operation.id);
    column->addWidget(conflictLine(
        Localizer::tr("On this device: %@", local ? local->displayName() : Localizer::tr("Deleted")), this));
    column->addWidget(
        conflictLine(Localizer::tr("Cloud: %@", remoteLive ? remote.displayName() : Localizer::tr("Deleted")), this));
    if (operation.kind == kTasksTaskKind) {
        column->addWidget(conflictLine(Localizer::tr("Local: %@", summary(store, local)), this));
        column->addWidget(conflictLine(Localizer::tr("Cloud: %@", summary(store, remote)), this));
        column->addWidget(conflictLine(
            Localizer::tr("Local notes: %@", local ? local->string(QStringLiteral("notes")) : QString()), this, 4));
        column->addWidget(
            conflictLine(Localizer::tr("Cloud notes: %@", remote.string(QStringLiteral("notes"))), this, 4));
    }
    auto* buttons = new QHBoxLayout;
    auto* cloud = new TasksButton(Localizer::tr("Use cloud"), {}, this);
    cloud->setObjectName(QStringLiteral("useCloud"));
    // The id is copied because the operation parameter is gone by the time of a click. The store
    // is held by reference and must outlive this view.
    connect(cloud, &QAbstractButton::clicked, this,
            [&store, opID = operation.op_id] { store.resolveConflict(opID, true); });
    buttons->addWidget(cloud);
    // A deleted project or status offers only "Use cloud". A deleted task can still be saved as a
    // new one, through the same call as "Keep local".
    if (remoteLive || operation.kind == kTasksTaskKind) {
        auto* keep = new TasksButton(remoteLive ? Localizer::tr("Keep local") : Localizer::tr("Save as new task"),
                                     {.prominent = true}, this);
        keep->setObjectName(QStringLiteral("keepLocal"));
        connect(keep, &QAbstractButton::clicked, this,
                [&store, opID = operation.op_id] { store.resolveConflict(opID, false); });
        buttons->addWidget(keep);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void TasksConflictView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor orange(255, 149, 0);
    orange.setAlphaF(0.12);
    painter.fillRect(rect(), orange);
}

}  // namespace brimvale
