/*
 * Converts the board to and from its JSON document and builds the empty board. Reading and writing
 * must use the same key names, and an unset optional is left out of the document instead of being
 * written as null. fromJson fills a local snapshot and returns it at the end, so a throw never
 * leaves the caller with a half-read board. writeTasksSnapshot also relies on toJson for
 * everything except the contents of the two record maps.
 */
#include "tasks/store/tasks_snapshot.h"

#include "core/dates.h"
#include "core/json_reader.h"

namespace brimvale {
namespace {

// The map keys are taken as the document gives them, not rebuilt from each record's kind and id.
TasksRecordMap readRecordMap(const nlohmann::json& object, std::string_view key) {
    const auto read = json::read<std::map<QString, TasksRecord>>(object, key);
    return TasksRecordMap(read.begin(), read.end());
}

nlohmann::json writeRecordMap(const TasksRecordMap& records) {
    // Starting from an object makes an empty map come out as {}; a default json value would be
    // null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, record] : records) {
        out[key.toStdString()] = record;
    }
    return out;
}

}  // namespace

TasksSnapshot TasksSnapshot::empty() {
    TasksSnapshot snapshot;
    for (TasksRecord& status : builtInTasksStatuses()) {
        snapshot.records.emplace(status.key(), std::move(status));
    }
    return snapshot;
}

TasksSnapshot TasksSnapshot::fromJson(const nlohmann::json& document) {
    json::requireObject(document, "");
    TasksSnapshot snapshot;
    snapshot.records = readRecordMap(json::requiredMember(document, "records"), "records");
    // A missing "cloud" stays unset, which differs from an empty map: operator== tells the two
    // apart, and toJson writes only the latter.
    if (const nlohmann::json* cloud = json::optionalMember(document, "cloud")) {
        snapshot.cloud = readRecordMap(*cloud, "cloud");
    }
    snapshot.recovering = json::optional<bool>(document, "recovering");
    if (auto keys = json::optional<std::vector<QString>>(document, "suppressedImports")) {
        snapshot.suppressedImports = QSet<QString>(keys->begin(), keys->end());
    }
    if (auto views = json::optional<std::map<QString, std::map<QString, TasksReferenceIntent>>>(document,
                                                                                                 "referenceViews")) {
        // Set before the loop, so that an empty "referenceViews" object gives an empty map and not
        // an unset one.
        snapshot.referenceViews.emplace();
        for (auto& [key, fields] : *views) {
            (*snapshot.referenceViews)[key] = TasksReferenceIntents(fields.begin(), fields.end());
        }
    }
    // The array order becomes the order of the pending operations, which mergeReferenceIntents
    // depends on.
    snapshot.pending = json::required<std::vector<TasksOperation>>(document, "pending");
    snapshot.imports = json::required<std::vector<TasksImportSource>>(document, "imports");
    const auto conflicts = json::required<std::map<QString, TasksRecord>>(document, "conflicts");
    snapshot.conflicts = std::map<QString, TasksRecord>(conflicts.begin(), conflicts.end());
    const auto errors = json::required<std::map<QString, QString>>(document, "errors");
    snapshot.errors = std::map<QString, QString>(errors.begin(), errors.end());
    snapshot.cursor = json::required<std::int64_t>(document, "cursor");
    if (auto seconds = json::optional<double>(document, "lastPulled")) {
        snapshot.lastPulled = dates::fromReferenceSeconds(*seconds);
    }
    snapshot.lastTaskProjectID = json::optional<QString>(document, "lastTaskProjectID");
    return snapshot;
}

nlohmann::json TasksSnapshot::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    // Written even when empty: writeTasksSnapshot passes a snapshot with no records and puts the
    // real ones in where it meets the "records" key. It finds "cloud" by name in the same way, so
    // renaming either key here breaks that.
    out["records"] = writeRecordMap(records);
    if (cloud) {
        out["cloud"] = writeRecordMap(*cloud);
    }
    if (recovering) {
        out["recovering"] = *recovering;
    }
    if (suppressedImports) {
        nlohmann::json keys = nlohmann::json::array();
        // A QSet has no fixed order, so equal snapshots can list these keys differently.
        for (const QString& key : *suppressedImports) {
            keys.push_back(key.toStdString());
        }
        out["suppressedImports"] = keys;
    }
    if (referenceViews) {
        nlohmann::json views = nlohmann::json::object();
        for (const auto& [key, fields] : *referenceViews) {
            nlohmann::json members = nlohmann::json::object();
            for (const auto& [field, intent] : fields) {
                members[field.toStdString()] = intent;
            }
            views[key.toStdString()] = members;
        }
        out["referenceViews"] = views;
    }
    out["pending"] = pending;
    out["imports"] = imports;
    // These maps also start as objects, so a board without conflicts or errors still has the two
    // keys that fromJson requires, each holding {}.
    nlohmann::json conflictMap = nlohmann::json::object();
    for (const auto& [opID, record] : conflicts) {
        conflictMap[opID.toStdString()] = record;
    }
    out["conflicts"] = conflictMap;
    nlohmann::json errorMap = nlohmann::json::object();
    for (const auto& [opID, text] : errors) {
        errorMap[opID.toStdString()] = text.toStdString();
    }
    out["errors"] = errorMap;
    out["cursor"] = cursor;
    // A board that was never pulled has no "lastPulled" key, and fromJson then leaves the time
    // unset.
    if (lastPulled) {
        out["lastPulled"] = dates::toReferenceSeconds(*lastPulled);
    }
    if (lastTaskProjectID) {
        out["lastTaskProjectID"] = lastTaskProjectID->toStdString();
    }
    return out;
}

}  // namespace brimvale
