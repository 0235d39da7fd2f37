/*
 * Converts between nlohmann's JSON trees and the board's own values, and reads and compares those
 * values. Objects are decoded by `fromJson` and `tasksFieldsFromJson` calling each other down the
 * nesting, and written by `toJson` and `tasksFieldsToJson` in the same way; arrays recurse
 * directly. Accessors yield a payload only for the matching case, so the code checks `kind()`
 * before it dereferences one. A failure deep inside an object gains its path on the way out, one
 * field name per level.
 */
#include "tasks/store/tasks_value.h"

#include "core/json_error.h"
#include "core/json_reader.h"

#include <string>
#include <unordered_map>

namespace brimvale {
namespace {

// A board holds thousands of records over the same few field names; sharing one QString per
// name saves an allocation for every field read. Bounded, so odd keys cannot grow it for good.
QString fieldName(const std::string& key) {
    // Nothing is evicted: after 512 names the known ones are still found, and a new one is
    // converted at each use. The length counts UTF-8 bytes, so a key of 65 bytes skips the map
    // altogether.
    constexpr std::size_t kMaxNames = 512;
    constexpr std::size_t kMaxNameLength = 64;
    // One map per thread, so no lock is needed; the QStrings handed out may still cross threads,
    // because their reference count is atomic.
    thread_local std::unordered_map<std::string, QString> names;
    if (key.size() > kMaxNameLength) {
        return QString::fromStdString(key);
    }
    if (const auto known = names.find(key); known != names.end()) {
        return known->second;
    }
    QString name = QString::fromStdString(key);
    if (names.size() < kMaxNames) {
        names.emplace(key, name);
    }
    return name;
}

}  // namespace

// The numbers are positions in the variant `value_`, whose order differs from that of `Kind`: null
// is 0 there but last in the enum. Reordering the variant's alternatives means changing these
// cases too.
TasksValue::Kind TasksValue::kind() const {
    switch (value_.index()) {
    case 1:
        return Kind::string;
    case 2:
        return Kind::number;
    case 3:
        return Kind::boolean;
    case 4:
        return Kind::object;
    case 5:
        return Kind::array;
    default:
        return Kind::null;
    }
}

std::optional<QString> TasksValue::string() const {
    if (const auto* text = std::get_if<QString>(&value_)) {
        return *text;
    }
    return std::nullopt;
}

std::optional<double> TasksValue::number() const {
    if (const auto* number = std::get_if<double>(&value_)) {
        return *number;
    }
    return std::nullopt;
}

std::optional<bool> TasksValue::boolean() const {
    if (const auto* flag = std::get_if<bool>(&value_)) {
        return *flag;
    }
    return std::nullopt;
}

// The pointer is borrowed and lasts as long as some copy of this value holds the payload. An empty
// object gives a pointer to an empty map; null means another kind.
const TasksFields* TasksValue::object() const {
    if (const auto* object = std::get_if<std::shared_ptr<const TasksFields>>(&value_)) {
        return object->get();
    }
    return nullptr;
}

const TasksArray* TasksValue::array() const {
    if (const auto* array = std::get_if<std::shared_ptr<const TasksArray>>(&value_)) {
        return array->get();
    }
    return nullptr;
}

// Equal kinds are settled first, which makes the dereferences below valid. Objects and arrays
// compare by content, not by pointer, so two copies sharing one payload with a NaN in it are still
// unequal.
bool operator==(const TasksValue& a, const TasksValue& b) {
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case TasksValue::Kind::string:
        return *a.string() == *b.string();
    case TasksValue::Kind::number:
        return *a.number() == *b.number();
    case TasksValue::Kind::boolean:
        return *a.boolean() == *b.boolean();
    case TasksValue::Kind::object:
        return *a.object() == *b.object();
    case TasksValue::Kind::array:
        return *a.array() == *b.array();
    case TasksValue::Kind::null:
        return true;
    }
    return false;
}

TasksValue TasksValue::fromJson(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return TasksValue();
    case nlohmann::json::value_t::boolean:
        return TasksValue(value.get<bool>());
    // nlohmann parses -1 as a signed integer and 1 as an unsigned one; both end as doubles. Beyond
    // 2^53 this rounds: 9007199254740993 becomes 9007199254740992.
    case nlohmann::json::value_t::number_integer:
        return TasksValue(static_cast<double>(value.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
        return TasksValue(static_cast<double>(value.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float:
        return TasksValue(value.get<double>());
    case nlohmann::json::value_t::string:
        return TasksValue(json::read<QString>(value, ""));
    case nlohmann::json::value_t::object:
        return TasksValue(tasksFieldsFromJson(value, ""));
    case nlohmann::json::value_t::array: {
        TasksArray elements;
        elements.reserve(value.size());
        for (const auto& element : value) {
            elements.push_back(fromJson(element));
        }
        return TasksValue(std::move(elements));
    }
    // Reached for nlohmann's binary and discarded values, which have no counterpart here.
    default:
        throw json::JsonError(std::string(), QStringLiteral("is not a JSON value."));
    }
}

nlohmann::json TasksValue::toJson() const {
    switch (kind()) {
    case Kind::string:
        return string()->toStdString();
    // A number read as the integer 1 leaves as the floating-point 1.0; nlohmann still compares the
    // two as equal.
    case Kind::number:
        return *number();
    case Kind::boolean:
        return *boolean();
    case Kind::object:
        return tasksFieldsToJson(*object());
    case Kind::array: {
        // Starts as an array, since a default json is null and an empty list would otherwise be
        // written as null.
        nlohmann::json out = nlohmann::json::array();
        for (const TasksValue& element : *array()) {
            out.push_back(element.toJson());
        }
        return out;
    }
    case Kind::null:
        return nullptr;
    }
    return nullptr;
}

void to_json(nlohmann::json& out, const TasksValue& value) {
    out = value.toJson();
}

// nlohmann finds this pair by argument-dependent lookup. When decoding throws, `value` keeps what
// it had.
void from_json(const nlohmann::json& in, TasksValue& value) {
    value = TasksValue::fromJson(in);
}

TasksFields tasksFieldsFromJson(const nlohmann::json& object, std::string_view path) {
    json::requireObject(object, path);
    TasksFields fields;
    for (const auto& [key, member] : object.items()) {
        try {
            // The JSON object's members come sorted, which for ASCII names is the map's order too,
            // so each lands at the end without a search; a name that sorts otherwise still lands right.
            fields.insert_or_assign(fields.end(), fieldName(key), TasksValue::fromJson(member));
        } catch (const json::JsonError& error) {
            // For a bad member b inside a, the inner call adds b and the outer one a. The fields
            // decoded so far are dropped with the exception.
            throw error.within(json::joinPath(path, key));
        }
    }
    return fields;
}

nlohmann::json tasksFieldsToJson(const TasksFields& fields) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : fields) {
        out[key.toStdString()] = value.toJson();
    }
    return out;
}

}  // namespace brimvale
