#pragma once

#include "tasks/store/tasks_record.h"
#include "tasks/store/tasks_value.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// One step in the history of a rewritten reference: `from` became `to`.
struct TasksReferenceStep {
    QString id;
    TasksValue from;
    TasksValue to;
    friend bool operator==(const TasksReferenceStep&, const TasksReferenceStep&) = default;
};

// The rewrite history of one reference field.
struct TasksReferenceIntent {
    bool had_value = false;
    std::optional<TasksValue> before;
    TasksValue value;
    std::vector<TasksReferenceStep> steps;
    friend bool operator==(const TasksReferenceIntent&, const TasksReferenceIntent&) = default;
};

using TasksReferenceIntents = std::map<QString, TasksReferenceIntent>;

struct TasksOperation;

// One reference field that an operation rewrote, in another operation (op_id) or in a stored
// record (op_id empty, record_key set).
struct TasksReferenceRewrite {
    QString op_id;
    std::optional<QString> record_key;
    QString field;
    std::optional<TasksValue> before;
    TasksValue after;
    std::optional<QString> rewrite_id;

    // The rewrite names this operation, by its op_id or its record key.
    bool touches(const TasksOperation& operation) const;
    friend bool operator==(const TasksReferenceRewrite&, const TasksReferenceRewrite&) = default;
};

// One pending change of one record.
struct TasksOperation {
    QString op_id;
    QString kind;
    QString id;
    std::int64_t base_version = 0;
    std::optional<TasksFields> base;
    TasksFields patch;
    bool deleted = false;
    std::optional<QString> migration_status_id;
    bool attempted = false;
    std::optional<std::vector<TasksReferenceRewrite>> reference_rewrites;
    std::optional<TasksReferenceIntents> reference_intents;

    QString key() const { return TasksRecord::recordKey(kind, id); }
    // The object sent for this operation in a push request; the bookkeeping stays here.
    nlohmann::json requestObject() const;
    friend bool operator==(const TasksOperation&, const TasksOperation&) = default;
};

// An import source waiting to be sent.
struct TasksImportSource {
    QString source_key;
    QString name;
    std::optional<QString> provisional_project_id;
    std::optional<QString> project_id;
    friend bool operator==(const TasksImportSource&, const TasksImportSource&) = default;
};

// The service's replies; only decoded.
struct TasksPullReply {
    std::vector<TasksRecord> changes;
    std::int64_t cursor = 0;
    bool has_more = false;
    bool reset_required = false;
};

struct TasksPushReply {
    struct Result {
        QString op_id;
        QString status;
        std::optional<TasksRecord> change;
        std::optional<TasksRecord> current;
        std::optional<QString> error;
        std::optional<std::vector<TasksRecord>> effects;
    };
    std::vector<Result> results;
};

struct TasksImportReply {
    std::vector<TasksRecord> changes;
};

void to_json(nlohmann::json& out, const TasksReferenceStep& step);
void from_json(const nlohmann::json& in, TasksReferenceStep& step);
void to_json(nlohmann::json& out, const TasksReferenceIntent& intent);
void from_json(const nlohmann::json& in, TasksReferenceIntent& intent);
void to_json(nlohmann::json& out, const TasksReferenceRewrite& rewrite);
void from_json(const nlohmann::json& in, TasksReferenceRewrite& rewrite);
void to_json(nlohmann::json& out, const TasksOperation& operation);
void from_json(const nlohmann::json& in, TasksOperation& operation);
void to_json(nlohmann::json& out, const TasksImportSource& source);
void from_json(const nlohmann::json& in, TasksImportSource& source);
void from_json(const nlohmann::json& in, TasksPullReply& reply);
void from_json(const nlohmann::json& in, TasksPushReply::Result& result);
void from_json(const nlohmann::json& in, TasksPushReply& reply);
void from_json(const nlohmann::json& in, TasksImportReply& reply);

}  // namespace brimvale
