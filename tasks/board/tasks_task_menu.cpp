/*
 * Builds the menu of actions on one task, whose labels and status list are read from the store
 * once, at build time.
 */
#include "tasks/board/tasks_task_menu.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/store/tasks_store.h"

#include <QMenu>

namespace brimvale {

QMenu* TasksTaskMenu::build(const TasksStore& store, const TasksRecord& task, QWidget* parent) const {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("taskMenu"));
    // Each action gets its own copy of the closure, because the struct may be gone when the user
    // clicks, as the local one in showTaskMenu() is. An empty closure would throw when called, so
    // the owner sets all four.
    menu->addAction(Localizer::tr("Open task"), menu, [open = open] { open(); });
    auto* moves = menu->addMenu(Localizer::tr("Move task"));
    moves->setObjectName(QStringLiteral("moveTaskMenu"));
    for (const auto& status : orderedStatuses(store)) {
        // Status names are data: an ampersand is shown, never read as a shortcut mark.
        QString title = status.displayName();
        // "R&D" becomes "R&&D", which Qt draws as "R&D".
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        moves->addAction(title, menu, [move = move, id = status.id] { move(id); });
    }
    menu->addAction(store.isCompleted(task) ? Localizer::tr("Reopen task") : Localizer::tr("Mark complete"), menu,
                    [toggle = toggle] { toggle(); });
    menu->addSeparator();
    menu->addAction(Localizer::tr("Delete task…"), menu, [remove = remove] { remove(); });
    return menu;
}

}  // namespace brimvale
