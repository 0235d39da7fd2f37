#pragma once

#include "tasks/store/tasks_record.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The decisions of the tasks screens as plain functions of the board's records and the screens'
// own state, so they can be checked without a window.
namespace brimvale {

class TasksStore;
struct TasksSnapshot;
struct TasksOperation;

// The project filter's two special values.
inline const QString kTasksNoProject = QStringLiteral("__none");

// Case-insensitive, locale-aware comparison and containment, as the screens sort and search.
bool tasksNameLess(const QString& a, const QString& b);
bool tasksTextContains(const QString& text, const QString& query);

// Stable sort by display name, case-insensitive in the user's locale.
void sortTasksRecordsByName(std::vector<TasksRecord>& records);

// The page's task set: live tasks newest first that pass the project filter and the search.
bool taskMatchesFilters(const TasksStore& store, const TasksRecord& task, const QString& project,
                        const QString& query);
std::vector<TasksRecord> visibleTasks(const TasksStore& store, const QString& project, const QString& query);
// "All projects", "No project" or the filtered project's name (verbatim, never translated).
QString projectFilterName(const TasksStore& store, const QString& project);
int completedTaskCount(const TasksStore& store, const std::vector<TasksRecord>& tasks);

// The name shown for a task's project: the record's name (empty for a deleted one) or "No project".
std::optional<QString> taskProjectName(const TasksStore& store, const TasksRecord& task);

// The store message as the banner shows it, and whether its Retry uploads (else it refreshes).
QString bannerMessageText(const QString& message);
bool bannerRetryUploads(const QString& message);

// The pending operation whose conflict or refusal the banners show: the first key in ascending
// order, and only while its operation is still pending.
const TasksOperation* shownConflictOperation(const TasksSnapshot& state);
const TasksOperation* shownErrorOperation(const TasksSnapshot& state);

// The board's columns and its content width.
std::vector<TasksRecord> orderedStatuses(const TasksStore& store);
std::vector<TasksRecord> columnTasks(const std::vector<TasksRecord>& tasks, const QString& statusID);
double boardContentWidth(int statusCount, bool emptyLook, double columnWidth);

// Delete confirmation.
int affectedTaskCount(const TasksStore& store, const TasksRecord& record);
bool isOnlyCompletedStatus(const TasksStore& store, const TasksRecord& record);
bool isProtectedStatus(const TasksStore& store, const TasksRecord& record);
QString initialReplacementStatus(const TasksStore& store, const TasksRecord& record);

// The manager's working order of statuses.
QStringList followStatusOrder(const QStringList& order, const QStringList& live);
QStringList reorderByDrop(const QStringList& order, const QString& dropped, const QString& target, double dropY,
                          double rowHeight = 52);
QStringList moveInOrder(const QStringList& order, const QString& id, int by);
int projectTaskCount(const TasksStore& store, const QString& projectID);

// Editors' name checks; a message key, or nothing when the name may be saved.
std::optional<QString> projectNameMessage(const TasksStore& store, const QString& name,
                                          const std::optional<QString>& editedID);
std::optional<QString> statusNameMessage(const TasksStore& store, const QString& name,
                                         const std::optional<QString>& editedID);

// The create sheet's and the details panel's title checks.
bool canCreateTaskTitle(const QString& title);
std::optional<QString> createTitleMessage(const QString& title, bool edited, const std::optional<QString>& error);
std::optional<QString> detailTitleMessage(const QString& title);

// The default status of a new task: the first default by order, else "todo".
QString defaultStatusID(const TasksStore& store);

// The status editor's "Counts as completed" switch.
struct StatusCompletionChange {
    enum class Outcome { applied, protection, refused };
    Outcome outcome = Outcome::applied;
    QString error;  // for refused
};
StatusCompletionChange statusCompletionChange(const TasksStore& store, const std::optional<TasksRecord>& record,
                                              bool turnOn);

}  // namespace brimvale
