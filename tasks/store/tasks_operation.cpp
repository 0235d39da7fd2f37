/*
 * Converts queued operations, their reference bookkeeping and import sources to JSON and back, and
 * reads the replies to pull, push and import. An operation has two written forms: requestObject()
 * is the base, and its to_json() adds the members that from_json() needs to restore the whole
 * operation. The to_json() and from_json() overloads are found by nlohmann::json through the
 * argument's namespace, so vectors of these types convert element by element. Optional members are
 * left out when empty, except for the base in a request.
 */
#include "tasks/store/tasks_operation.h"

#include "core/json_reader.h"

namespace brimvale {
namespace {

// An optional value: absent and null both read as none.
std::optional<TasksValue> optionalValue(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* member = json::optionalMember(object, key);
    if (member == nullptr) {
        return std::nullopt;
    }
    try {
        return TasksValue::fromJson(*member);
    } catch (const json::JsonError& error) {
        // fromJson() sees only the value, so the key is added here; the error then tells which
        // member was bad.
        throw error.within(key);
    }
}

TasksValue requiredValue(const nlohmann::json& object, std::string_view key) {
    try {
        return TasksValue::fromJson(json::requiredMember(object, key));
    } catch (const json::JsonError& error) {
        throw error.within(key);
    }
}

std::optional<TasksFields> optionalFields(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* member = json::optionalMember(object, key);
    if (member == nullptr) {
        return std::nullopt;
    }
    // Needs no catch of its own, as the key is passed on to the reader.
    return tasksFieldsFromJson(*member, key);
}

}  // namespace

// A rewrite matches by operation or, when it has a record key, by record: one with op_id "a" and
// record_key "k" also touches operation "b" if that operation's key() is "k". Without a record key
// only the op_id counts.
bool TasksReferenceRewrite::touches(const TasksOperation& operation) const {
    return op_id == operation.op_id || (record_key && *record_key == operation.key());
}

// Leaves out attempted, reference_rewrites and reference_intents, which only the to_json() of the
// operation writes. A member added here appears in both forms.
nlohmann::json TasksOperation::requestObject() const {
    nlohmann::json out = nlohmann::json::object();
    out["op_id"] = op_id.toStdString();
    out["kind"] = kind.toStdString();
    out["id"] = id.toStdString();
    out["base_version"] = base_version;
    // A missing base is written as an explicit null, while migration_status_id below is omitted
    // when it has no value.
    out["base"] = base ? tasksFieldsToJson(*base) : nlohmann::json(nullptr);
    out["patch"] = tasksFieldsToJson(patch);
    out["deleted"] = deleted;
    if (migration_status_id) {
        out["migration_status_id"] = migration_status_id->toStdString();
    }
    return out;
}

void to_json(nlohmann::json& out, const TasksReferenceStep& step) {
    // nlohmann::json makes an object, not an array, of a list of pairs that each begin with a
    // string.
    out = {{"id", step.id.toStdString()}, {"from", step.from.toJson()}, {"to", step.to.toJson()}};
}

void from_json(const nlohmann::json& in, TasksReferenceStep& step) {
    json::requireObject(in, "");
    step.id = json::required<QString>(in, "id");
    step.from = requiredValue(in, "from");
    step.to = requiredValue(in, "to");
}

void to_json(nlohmann::json& out, const TasksReferenceIntent& intent) {
    out = nlohmann::json::object();
    // Written on its own and not derived from `before`, which is omitted when there is none; the
    // reader likewise takes the two separately.
    out["had_value"] = intent.had_value;
    if (intent.before) {
        out["before"] = intent.before->toJson();
    }
    out["value"] = intent.value.toJson();
    // An array in the order of the vector, so the sequence of steps survives the round trip.
    out["steps"] = intent.steps;
}

void from_json(const nlohmann::json& in, TasksReferenceIntent& intent) {
    json::requireObject(in, "");
    intent.had_value = json::required<bool>(in, "had_value");
    intent.before = optionalValue(in, "before");
    intent.value = requiredValue(in, "value");
    intent.steps = json::required<std::vector<TasksReferenceStep>>(in, "steps");
}

void to_json(nlohmann::json& out, const TasksReferenceRewrite& rewrite) {
    out = nlohmann::json::object();
    out["op_id"] = rewrite.op_id.toStdString();
    // The key is omitted when there is none, so touches() goes on matching by op_id alone after a
    // reload.
    if (rewrite.record_key) {
        out["record_key"] = rewrite.record_key->toStdString();
    }
    out["field"] = rewrite.field.toStdString();
    if (rewrite.before) {
        out["before"] = rewrite.before->toJson();
    }
    out["after"] = rewrite.after.toJson();
    if (rewrite.rewrite_id) {
        out["rewrite_id"] = rewrite.rewrite_id->toStdString();
    }
}

void from_json(const nlohmann::json& in, TasksReferenceRewrite& rewrite) {
    json::requireObject(in, "");
    rewrite.op_id = json::required<QString>(in, "op_id");
    rewrite.record_key = json::optional<QString>(in, "record_key");
    rewrite.field = json::required<QString>(in, "field");
    rewrite.before = optionalValue(in, "before");
    rewrite.after = requiredValue(in, "after");
    rewrite.rewrite_id = json::optional<QString>(in, "rewrite_id");
}

void to_json(nlohmann::json& out, const TasksOperation& operation) {
    out = operation.requestObject();
    if (!operation.base) {
        // Turns the request's null into an absent member: an operation without a base has "base":
        // null in the request and no "base" here. optionalFields() reads either as none.
        out.erase("base");
    }
    out["attempted"] = operation.attempted;
    if (operation.reference_rewrites) {
        out["reference_rewrites"] = *operation.reference_rewrites;
    }
    if (operation.reference_intents) {
        // Starts as an object so that an empty set of intents is written as {}; a default JSON
        // value would be null and lose the difference from having no set.
        nlohmann::json intents = nlohmann::json::object();
        for (const auto& [field, intent] : *operation.reference_intents) {
            intents[field.toStdString()] = intent;
        }
        out["reference_intents"] = intents;
    }
}

void from_json(const nlohmann::json& in, TasksOperation& operation) {
    json::requireObject(in, "");
    operation.op_id = json::required<QString>(in, "op_id");
    operation.kind = json::required<QString>(in, "kind");
    operation.id = json::required<QString>(in, "id");
    operation.base_version = json::required<std::int64_t>(in, "base_version");
    operation.base = optionalFields(in, "base");
    // The patch must be there even if it has no fields, while the base may be absent.
    operation.patch = tasksFieldsFromJson(json::requiredMember(in, "patch"), "patch");
    operation.deleted = json::required<bool>(in, "deleted");
    operation.migration_status_id = json::optional<QString>(in, "migration_status_id");
    operation.attempted = json::required<bool>(in, "attempted");
    operation.reference_rewrites = json::optional<std::vector<TasksReferenceRewrite>>(in, "reference_rewrites");
    // The assignment below runs only when the member is present, so intents already held by the
    // target are cleared first. The other optionals are assigned in either case.
    operation.reference_intents.reset();
    if (auto intents = json::optional<std::map<QString, TasksReferenceIntent>>(in, "reference_intents")) {
        // Copied as a range, because the member is read as a std::map and the field has a type of
        // its own.
        operation.reference_intents = TasksReferenceIntents(intents->begin(), intents->end());
    }
}

void to_json(nlohmann::json& out, const TasksImportSource& source) {
    out = nlohmann::json::object();
    out["source_key"] = source.source_key.toStdString();
    out["name"] = source.name.toStdString();
    // The two project ids are written independently, so a source can carry either, both or
    // neither.
    if (source.provisional_project_id) {
        out["provisional_project_id"] = source.provisional_project_id->toStdString();
    }
    if (source.project_id) {
        out["project_id"] = source.project_id->toStdString();
    }
}

void from_json(const nlohmann::json& in, TasksImportSource& source) {
    json::requireObject(in, "");
    source.source_key = json::required<QString>(in, "source_key");
    source.name = json::required<QString>(in, "name");
    source.provisional_project_id = json::optional<QString>(in, "provisional_project_id");
    source.project_id = json::optional<QString>(in, "project_id");
}

// The reply types are only read, so they have no to_json() here.
void from_json(const nlohmann::json& in, TasksPullReply& reply) {
    json::requireObject(in, "");
    reply.changes = json::required<std::vector<TasksRecord>>(in, "changes");
    reply.cursor = json::required<std::int64_t>(in, "cursor");
    reply.has_more = json::required<bool>(in, "has_more");
    reply.reset_required = json::required<bool>(in, "reset_required");
}

// Only op_id and status are required. The rest are taken as they come, and no check is made here
// that they fit the status.
void from_json(const nlohmann::json& in, TasksPushReply::Result& result) {
    json::requireObject(in, "");
    result.op_id = json::required<QString>(in, "op_id");
    result.status = json::required<QString>(in, "status");
    result.change = json::optional<TasksRecord>(in, "change");
    result.current = json::optional<TasksRecord>(in, "current");
    result.error = json::optional<QString>(in, "error");
    result.effects = json::optional<std::vector<TasksRecord>>(in, "effects");
}

void from_json(const nlohmann::json& in, TasksPushReply& reply) {
    json::requireObject(in, "");
    // Each element goes through the overload for Result above; one that is not an object is
    // refused there by requireObject().
    reply.results = json::required<std::vector<TasksPushReply::Result>>(in, "results");
}

void from_json(const nlohmann::json& in, TasksImportReply& reply) {
    json::requireObject(in, "");
    // The records are read as in a pull, but an import reply has no cursor or paging members to
    // take.
    reply.changes = json::required<std::vector<TasksRecord>>(in, "changes");
}

}  // namespace brimvale
