#pragma once

#include "tasks/store/tasks_value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// One project, status, task or import source as the service and this device keep it. A record
// without data is deleted.
struct TasksRecord {
    std::int64_t seq = 0;
    QString kind;
    QString id;
    std::int64_t version = 0;
    std::optional<TasksFields> data;

    // kind + "/" + id: the key of the snapshot's maps.
    QString key() const { return recordKey(kind, id); }
    static QString recordKey(const QString& kind, const QString& id) { return kind + QLatin1Char('/') + id; }

    // The data value under `field` when it is a string, else "" (also without data).
    QString string(const QString& field) const;
    // The data value under `field` when it is a boolean, else false.
    bool boolean(const QString& field) const;
    // The data value under `field`, when the record has data and the field.
    const TasksValue* field(const QString& field) const;
    // "title" of a task, "name" of every other kind, when a string; else "". A built-in status
    // that still has the app's own English name is said in the app's language; a name the user
    // or the service gave is said as given.
    QString displayName() const;

    friend bool operator==(const TasksRecord&, const TasksRecord&) = default;
};

void to_json(nlohmann::json& out, const TasksRecord& record);
void from_json(const nlohmann::json& in, TasksRecord& record);

// The record kinds.
inline const QString kTasksTaskKind = QStringLiteral("task");
inline const QString kTasksProjectKind = QStringLiteral("project");
inline const QString kTasksStatusKind = QStringLiteral("status");
inline const QString kTasksSourceKind = QStringLiteral("source");

// The four statuses a new board starts with, in their order.
std::vector<TasksRecord> builtInTasksStatuses();
bool isBuiltInTasksStatusID(const QString& id);

}  // namespace brimvale
