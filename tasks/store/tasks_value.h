#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

class TasksValue;
using TasksFields = std::map<QString, TasksValue>;
using TasksArray = std::vector<TasksValue>;

// One JSON value of the tasks board. There is no integer case: every JSON number is a double,
// so "created_at" milliseconds and "order" positions compare as the service's numbers do. A
// value type; copies share nothing that can change.
class TasksValue {
public:
    enum class Kind { string, number, boolean, object, array, null };

    TasksValue() = default;  // null
    TasksValue(std::nullptr_t) {}
    TasksValue(QString text) : value_(std::move(text)) {}
    TasksValue(const char* text) : value_(QString::fromUtf8(text)) {}
    TasksValue(double number) : value_(number) {}
    TasksValue(bool flag) : value_(flag) {}
    TasksValue(TasksFields object) : value_(std::make_shared<const TasksFields>(std::move(object))) {}
    TasksValue(TasksArray array) : value_(std::make_shared<const TasksArray>(std::move(array))) {}
    // Without these an int would silently pick bool.
    TasksValue(int) = delete;
    TasksValue(long long) = delete;

    Kind kind() const;
    bool isNull() const { return kind() == Kind::null; }
    bool isString() const { return kind() == Kind::string; }
    bool isNumber() const { return kind() == Kind::number; }
    bool isBool() const { return kind() == Kind::boolean; }

    // The payload when the value is of that case.
    std::optional<QString> string() const;
    // The string payload in place, or null: for loops over a whole board that need no copy.
    const QString* stringData() const { return std::get_if<QString>(&value_); }
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    const TasksFields* object() const;
    const TasksArray* array() const;

    // Same case and equal payloads; numbers as doubles (a NaN equals nothing), objects by their
    // members whatever their order.
    friend bool operator==(const TasksValue& a, const TasksValue& b);

    // Null, then booleans, numbers, strings, objects and arrays: a boolean never reads as a
    // number. Throws json::JsonError for what JSON cannot hold here (a string that is not UTF-8).
    static TasksValue fromJson(const nlohmann::json& value);
    nlohmann::json toJson() const;

private:
    std::variant<std::nullptr_t, QString, double, bool, std::shared_ptr<const TasksFields>,
                 std::shared_ptr<const TasksArray>>
        value_ = nullptr;
};

void to_json(nlohmann::json& out, const TasksValue& value);
void from_json(const nlohmann::json& in, TasksValue& value);

// An object of values; every member decoded as a value, a null member kept as null.
TasksFields tasksFieldsFromJson(const nlohmann::json& object, std::string_view path);
nlohmann::json tasksFieldsToJson(const TasksFields& fields);

}  // namespace brimvale
