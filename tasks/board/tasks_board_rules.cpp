/*
 * Decides what the task screens show and allow: which tasks pass the filters, how columns and
 * statuses are ordered, which statuses are protected, and which message a name or title gets. The
 * functions work on records read from the store, or on lists and snapshots handed to them, and
 * none of them writes to the store. Tasks refer to projects and statuses by id strings in their
 * fields, so names and flags are looked up through the store. The collator is the one piece of
 * state kept between calls.
 */
#include "tasks/board/tasks_board_rules.h"

#include "foundation/localization/localizer.h"
#include "tasks/store/tasks_record_order.h"
#include "tasks/store/tasks_snapshot.h"
#include "tasks/store/tasks_store.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace brimvale {

namespace {

// Built on the first call and then reused, so it keeps the locale that was the default at that
// moment.
QCollator& nameCollator() {
    static QCollator collator = [] {
        QCollator made{QLocale()};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

QString stringField(const TasksRecord& record, const char* key) {
    return record.string(QString::fromLatin1(key));
}

}  // namespace

bool tasksNameLess(const QString& a, const QString& b) {
    return nameCollator().compare(a, b) < 0;
}

bool tasksTextContains(const QString& text, const QString& query) {
    if (query.isEmpty()) {
        return true;
    }
    // Case folding by the locale's rules; the collator has no containment of its own.
    const QLocale locale;
    return locale.toLower(text).contains(locale.toLower(query));
}

void sortTasksRecordsByName(std::vector<TasksRecord>& records) {
    std::stable_sort(records.begin(), records.end(), [](const TasksRecord& a, const TasksRecord& b) {
        return tasksNameLess(a.displayName(), b.displayName());
    });
}

std::optional<QString> taskProjectName(const TasksStore& store, const TasksRecord& task) {
    const auto project = store.record(kTasksProjectKind, stringField(task, "project_id"));
    // This means no record was found; a deleted project's record is still found and gives an empty
    // name, which must not turn into "No project".
    if (!project) {
        return std::nullopt;
    }
    return project->displayName();
}

// An empty project lets every task through, the no-project value wants an empty project_id, and
// anything else must equal the task's project_id. The query then needs one hit among display name,
// notes and project name.
bool taskMatchesFilters(const TasksStore& store, const TasksRecord& task, const QString& project,
                        const QString& query) {
    const QString projectID = stringField(task, "project_id");
    if (project == kTasksNoProject) {
        if (!projectID.isEmpty()) {
            return false;
        }
    } else if (!project.isEmpty() && projectID != project) {
        return false;
    }
    if (query.isEmpty()) {
        return true;
    }
    // "No project" stays English so the words find tasks without a project in every language.
    const QString projectName = taskProjectName(store, task).value_or(QStringLiteral("No project"));
    return tasksTextContains(task.displayName(), query) || tasksTextContains(stringField(task, "notes"), query) ||
           tasksTextContains(projectName, query);
}

std::vector<TasksRecord> visibleTasks(const TasksStore& store, const QString& project, const QString& query) {
    auto tasks = store.records(kTasksTaskKind);
    // Sorting comes first because the loop below keeps the relative order, so the result stays
    // newest first.
    sortTasksRecordsNewestFirst(tasks);
    std::vector<TasksRecord> kept;
    for (auto& task : tasks) {
        if (taskMatchesFilters(store, task, project, query)) {
            kept.push_back(std::move(task));
        }
    }
    return kept;
}

// An empty filter and an id without a record both end at "All projects".
QString projectFilterName(const TasksStore& store, const QString& project) {
    if (project == kTasksNoProject) {
        return QStringLiteral("No project");
    }
    if (const auto record = store.record(kTasksProjectKind, project)) {
        return record->displayName();
    }
    return QStringLiteral("All projects");
}

int completedTaskCount(const TasksStore& store, const std::vector<TasksRecord>& tasks) {
    return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [&store](const TasksRecord& task) {
        const auto status = store.record(kTasksStatusKind, stringField(task, "status_id"));
        // A status id that leads to no record, or to one without data, counts as not completed.
        return status && status->data && status->boolean(QStringLiteral("is_completed"));
    }));
}

namespace {

// The message may be in English or already translated, so both beginnings are tried.
bool beginsWith(const QString& message, const char* english) {
    return message.startsWith(QString::fromUtf8(english)) || message.startsWith(Localizer::tr(english));
}

}  // namespace

// A known beginning replaces the whole message, which drops any detail after it; other messages
// pass unchanged.
QString bannerMessageText(const QString& message) {
    if (beginsWith(message, "Could not upload")) {
        return Localizer::tr("Could not upload. Your changes are saved on this device.");
    }
    if (beginsWith(message, "Could not refresh")) {
        return Localizer::tr("Could not refresh. Existing tasks have been kept.");
    }
    return message;
}

bool bannerRetryUploads(const QString& message) {
    return beginsWith(message, "Could not upload");
}

namespace {

// The result points into state.pending, so it must not outlive the snapshot or a change to that
// vector.
const TasksOperation* pendingOperation(const TasksSnapshot& state, const QString& opID) {
    const auto found = std::find_if(state.pending.begin(), state.pending.end(),
                                    [&opID](const TasksOperation& operation) { return operation.op_id == opID; });
    return found == state.pending.end() ? nullptr : &*found;
}

}  // namespace

// Looks up the first key and does not move on to the next: with conflicts for "a" and "b" but only
// "b" pending, the result is null.
const TasksOperation* shownConflictOperation(const TasksSnapshot& state) {
    return state.conflicts.empty() ? nullptr : pendingOperation(state, state.conflicts.begin()->first);
}

const TasksOperation* shownErrorOperation(const TasksSnapshot& state) {
    return state.errors.empty() ? nullptr : pendingOperation(state, state.errors.begin()->first);
}

std::vector<TasksRecord> orderedStatuses(const TasksStore& store) {
    auto statuses = store.records(kTasksStatusKind);
    sortTasksRecordsByOrder(statuses);
    return statuses;
}

// Keeps the order of the input. A task whose status_id matches no column appears in none.
std::vector<TasksRecord> columnTasks(const std::vector<TasksRecord>& tasks, const QString& statusID) {
    std::vector<TasksRecord> column;
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(column),
                 [&statusID](const TasksRecord& task) { return stringField(task, "status_id") == statusID; });
    return column;
}

// Four columns of 360 with the empty look need 20 of padding, 24 for three gaps and 1440 of
// columns, 1484 in all. The max stops zero columns from giving a negative gap.
double boardContentWidth(int statusCount, bool emptyLook, double columnWidth) {
    const double spacing = emptyLook ? 8 : 0;
    const double padding = emptyLook ? 10 : 0;
    return 2 * padding + spacing * std::max(statusCount - 1, 0) + columnWidth * statusCount;
}

// A record of any kind but project is matched against status_id. A task that lacks the field is
// not counted.
int affectedTaskCount(const TasksStore& store, const TasksRecord& record) {
    const QString field = record.kind == kTasksProjectKind ? QStringLiteral("project_id") : QStringLiteral("status_id");
    int count = 0;
    for (const auto& task : store.records(kTasksTaskKind)) {
        const TasksValue* value = task.field(field);
        if (value != nullptr && value->string() == record.id) {
            ++count;
        }
    }
    return count;
}

bool isOnlyCompletedStatus(const TasksStore& store, const TasksRecord& record) {
    if (record.kind != kTasksStatusKind || !record.boolean(QStringLiteral("is_completed"))) {
        return false;
    }
    const auto statuses = store.records(kTasksStatusKind);
    // The record is itself completed, so a count below two means the store holds no other
    // completed status.
    return std::count_if(statuses.begin(), statuses.end(), [](const TasksRecord& status) {
               return status.boolean(QStringLiteral("is_completed"));
           }) < 2;
}

bool isProtectedStatus(const TasksStore& store, const TasksRecord& record) {
    return isOnlyCompletedStatus(store, record) ||
           (record.kind == kTasksStatusKind && (record.boolean(QStringLiteral("is_default")) ||
                                                record.boolean(QStringLiteral("is_quick_complete"))));
}

// Picks the first status in board order that is not the given one, or an empty string when there
// is no other.
QString initialReplacementStatus(const TasksStore& store, const TasksRecord& record) {
    for (const auto& status : orderedStatuses(store)) {
        if (status.id != record.id) {
            return status.id;
        }
    }
    return {};
}

// The first loop keeps the working order and drops ids that are gone; the second appends ids not
// placed yet. Order c, a, b with live a, b, d gives a, b, d.
QStringList followStatusOrder(const QStringList& order, const QStringList& live) {
    QStringList next;
    for (const auto& id : order) {
        if (live.contains(id)) {
            next.append(id);
        }
    }
    for (const auto& id : live) {
        if (!next.contains(id)) {
            next.append(id);
        }
    }
    return next;
}

QStringList reorderByDrop(const QStringList& order, const QString& dropped, const QString& target, double dropY,
                          double rowHeight) {
    if (dropped == target || !order.contains(dropped)) {
        return order;
    }
    QStringList next = order;
    // The dropped id leaves first, so the target's index is taken in the shortened list. Dropping
    // a on c in a, b, c leaves b, c with c at 1: the upper half inserts at 1, the lower half at 2.
    next.removeAll(dropped);
    const auto position = next.indexOf(target);
    if (position < 0) {
        return order;
    }
    next.insert(dropY <= rowHeight / 2 ? position : position + 1, dropped);
    return next;
}

// An unknown id has position -1 and returns the order unchanged, as does a move past either end;
// swapItemsAt needs both indexes in range.
QStringList moveInOrder(const QStringList& order, const QString& id, int by) {
    const auto position = order.indexOf(id);
    const auto other = position + by;
    if (position < 0 || other < 0 || other >= order.size()) {
        return order;
    }
    QStringList next = order;
    next.swapItemsAt(position, other);
    return next;
}

int projectTaskCount(const TasksStore& store, const QString& projectID) {
    // affectedTaskCount reads just the kind and id, so a bare record is enough and the project
    // need not be in the store.
    TasksRecord project;
    project.kind = kTasksProjectKind;
    project.id = projectID;
    return affectedTaskCount(store, project);
}

namespace {

// The store refuses a name another record of the kind has once both are lower-cased; the editors
// use the same test so they never offer a save the store turns down.
std::optional<QString> namedRecordMessage(const TasksStore& store, const QString& kind, const QString& name,
                                          const std::optional<QString>& editedID, const char* duplicate) {
    // Length and duplicates are both judged on the trimmed name, so surrounding spaces neither use
    // up the limit nor hide a duplicate.
    const QString trimmed = name.trimmed();
    if (trimmed.size() > 120) {
        return Localizer::tr("Use 120 characters or fewer.");
    }
    auto records = store.records(kind);
    if (kind == kTasksStatusKind) {
        sortTasksRecordsByOrder(records);
    }
    for (const auto& record : records) {
        // Without this skip, saving a record under its unchanged name would report it as its own
        // duplicate.
        if (editedID && record.id == *editedID) {
            continue;
        }
        if (record.displayName().toLower() == trimmed.toLower()) {
            return Localizer::tr(duplicate);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> projectNameMessage(const TasksStore& store, const QString& name,
                                          const std::optional<QString>& editedID) {
    return namedRecordMessage(store, kTasksProjectKind, name, editedID,
                              QT_TRANSLATE_NOOP("Localizable", "A project with this name already exists."));
}

std::optional<QString> statusNameMessage(const TasksStore& store, const QString& name,
                                         const std::optional<QString>& editedID) {
    return namedRecordMessage(store, kTasksStatusKind, name, editedID,
                              QT_TRANSLATE_NOOP("Localizable", "A status with this name already exists."));
}

// Emptiness is judged on the trimmed title but length on the title as typed, in UTF-16 units.
bool canCreateTaskTitle(const QString& title) {
    return !title.trimmed().isEmpty() && title.size() <= 500;
}

// The empty-title message waits until the field has been edited, so a fresh form shows no
// complaint, while the length check applies at once. The caller's error appears only when the
// title passes both.
std::optional<QString> createTitleMessage(const QString& title, bool edited, const std::optional<QString>& error) {
    if (edited && title.trimmed().isEmpty()) {
        return Localizer::tr("Enter a task title.");
    }
    if (title.size() > 500) {
        return Localizer::tr("Use 500 characters or fewer.");
    }
    return error;
}

std::optional<QString> detailTitleMessage(const QString& title) {
    if (title.trimmed().isEmpty()) {
        return Localizer::tr("Enter a task title. The previous title is kept.");
    }
    if (title.size() > 500) {
        return Localizer::tr("Use 500 characters or fewer.");
    }
    return std::nullopt;
}

QString defaultStatusID(const TasksStore& store) {
    for (const auto& status : orderedStatuses(store)) {
        if (status.boolean(QStringLiteral("is_default"))) {
            return status.id;
        }
    }
    return QStringLiteral("todo");
}

// Gives a verdict and changes nothing. The last completed status yields protection before the
// quick-completion check is reached, so a status that is both gets protection, not refused. A
// status without a record yet gets applied either way.
StatusCompletionChange statusCompletionChange(const TasksStore& store, const std::optional<TasksRecord>& record,
                                              bool turnOn) {
    if (record && !turnOn) {
        if (record->boolean(QStringLiteral("is_completed"))) {
            const auto statuses = store.records(kTasksStatusKind);
            const auto completed = std::count_if(statuses.begin(), statuses.end(), [](const TasksRecord& status) {
                return status.boolean(QStringLiteral("is_completed"));
            });
            if (completed == 1) {
                return {StatusCompletionChange::Outcome::protection, {}};
            }
        }
        if (record->boolean(QStringLiteral("is_quick_complete"))) {
            return {StatusCompletionChange::Outcome::refused,
                    Localizer::tr("Set another quick completion status before changing this status.")};
        }
    }
    // New tasks start in the default status, so turning this on would make them count as completed
    // from the start.
    if (record && turnOn && record->boolean(QStringLiteral("is_default"))) {
        return {StatusCompletionChange::Outcome::refused,
                Localizer::tr("Set another default for new tasks before changing this status.")};
    }
    return {};
}

}  // namespace brimvale
