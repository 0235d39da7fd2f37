/*
 * Holds helpers that turn a task record into what a row or card needs: a project label, the
 * badge's data and the actions menu. They keep no state between calls and read the store as it is
 * at that moment.
 */
#include "tasks/board/tasks_task_parts.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_task_menu.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_symbol_view.h"

#include <QHBoxLayout>
#include <QMenu>

namespace brimvale {

QWidget* makeTaskProjectLabel(const TasksStore& store, const TasksRecord& task, QWidget* parent) {
    auto* label = new QWidget(parent);
    label->setObjectName(QStringLiteral("taskProject"));
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new TasksSymbolView(QStringLiteral("folder"), 12, TasksPalette::secondaryText, label));
    auto* text = new TasksTextLabel(taskProjectName(store, task).value_or(Localizer::tr("No project")), 12,
                                    TasksPalette::secondaryText, label);
    text->setObjectName(QStringLiteral("taskProjectName"));
    row->addWidget(text);
    return label;
}

QVariantMap tasksBadgeData(const TasksRecord& record) {
    QVariantMap data;
    for (const char* key : {"name", "title", "color"}) {
        const QString name = QString::fromLatin1(key);
        // A field that is missing or is not a string is left out of the map, so readers must
        // expect absent keys.
        if (const TasksValue* value = record.field(name); value != nullptr && value->string()) {
            data.insert(name, *value->string());
        }
    }
    // Replaces the raw name inserted above; a record without a name gets no entry.
    if (data.contains(QStringLiteral("name"))) {
        // The app's own status names in the app's language.
        data.insert(QStringLiteral("name"), record.displayName());
    }
    return data;
}

void showTaskMenu(const TasksStore& store, const TasksRecord& task, const TasksCollectionActions& actions,
                  const QPoint& at, QWidget* parent) {
    // The closures copy the actions and the task, since they run after this function has returned.
    // Toggle, move and delete receive the task as it was when the menu opened.
    TasksTaskMenu menu{[actions, id = task.id] { actions.select(id); }, [actions, task] { actions.toggle(task); },
                       [actions, task](const QString& status) { actions.move(task, status); },
                       [actions, task] { actions.remove(task); }};
    QMenu* shown = menu.build(store, task, parent);
    // popup() returns at once, so the menu cannot live on the stack; it deletes itself when it
    // closes.
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(at);
}

}  // namespace brimvale
