#pragma once

#include "tasks/store/tasks_operation.h"
#include "tasks/store/tasks_record.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

using TasksRecordMap = std::map<QString, TasksRecord>;  // by record key

// The whole tasks board of one account on this device, saved whole as one JSON object.
struct TasksSnapshot {
    TasksRecordMap records;
    std::optional<TasksRecordMap> cloud;
    std::optional<bool> recovering;
    std::optional<QSet<QString>> suppressedImports;
    std::optional<std::map<QString, TasksReferenceIntents>> referenceViews;
    std::vector<TasksOperation> pending;
    std::vector<TasksImportSource> imports;
    std::map<QString, TasksRecord> conflicts;  // by op_id
    std::map<QString, QString> errors;         // by op_id
    std::int64_t cursor = 0;
    std::optional<QDateTime> lastPulled;  // kept as seconds since 2001-01-01 UTC
    std::optional<QString> lastTaskProjectID;

    // The empty board: the four built-in statuses and nothing else.
    static TasksSnapshot empty();

    // Throws json::JsonError when a required key is missing or any value has the wrong type.
    static TasksSnapshot fromJson(const nlohmann::json& document);
    nlohmann::json toJson() const;

    friend bool operator==(const TasksSnapshot&, const TasksSnapshot&) = default;
};

}  // namespace brimvale
