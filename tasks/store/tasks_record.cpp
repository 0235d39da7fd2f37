/*
 * Gives typed access to a record's data, converts records to and from JSON and supplies the
 * built-in statuses. The string and boolean getters go through field(), so missing data and a
 * missing field take the same path. displayName compares a status with the built-in table, which
 * therefore also decides which names are translated.
 */
#include "tasks/store/tasks_record.h"

#include "core/json_reader.h"
#include "foundation/localization/localized_string.h"

#include <QtGlobal>

namespace brimvale {

// Absent, deleted and not a string all come back as "". A caller that must tell them apart needs
// field().
QString TasksRecord::string(const QString& name) const {
    const TasksValue* value = field(name);
    return value != nullptr ? value->string().value_or(QString()) : QString();
}

bool TasksRecord::boolean(const QString& name) const {
    const TasksValue* value = field(name);
    return value != nullptr && value->boolean().value_or(false);
}

// The pointer leads into `data`, so it must not be kept across a change to the record's data or
// beyond the record's life.
const TasksValue* TasksRecord::field(const QString& name) const {
    if (!data) {
        return nullptr;
    }
    const auto found = data->find(name);
    return found == data->end() ? nullptr : &found->second;
}

QString TasksRecord::displayName() const {
    const QString name =
        string(kind == QStringLiteral("task") ? QStringLiteral("title") : QStringLiteral("name"));
    if (kind == QStringLiteral("status") && isBuiltInTasksStatusID(id)) {
        for (const TasksRecord& builtIn : builtInTasksStatuses()) {
            if (builtIn.id == id && builtIn.string(QStringLiteral("name")) == name) {
                return localizedStringForAppLanguage(name);
            }
        }
    }
    return name;
}

void to_json(nlohmann::json& out, const TasksRecord& record) {
    out = nlohmann::json::object();
    out["seq"] = record.seq;
    out["kind"] = record.kind.toStdString();
    out["id"] = record.id.toStdString();
    out["version"] = record.version;
    // A deleted record is written without the "data" key, and from_json reads the missing key back
    // as deleted.
    if (record.data) {
        out["data"] = tasksFieldsToJson(*record.data);
    }
}

void from_json(const nlohmann::json& in, TasksRecord& record) {
    json::requireObject(in, "");
    record.seq = json::required<std::int64_t>(in, "seq");
    record.kind = json::required<QString>(in, "kind");
    record.id = json::required<QString>(in, "id");
    record.version = json::required<std::int64_t>(in, "version");
    // `record` may already hold data from earlier use. Without the reset, a deleted record read
    // into it would keep the old fields.
    record.data.reset();
    if (const nlohmann::json* data = json::optionalMember(in, "data")) {
        record.data = tasksFieldsFromJson(*data, "data");
    }
}

// `seq` and `version` keep their default of 0 in these records.
std::vector<TasksRecord> builtInTasksStatuses() {
    struct Row {
        const char* id;
        const char* name;
        const char* color;
        double order;
        bool isDefault;
        bool isCompleted;
        bool isQuickComplete;
    };
    // QT_TRANSLATE_NOOP only marks the text for translation and yields the literal unchanged, so
    // the stored name is the English one that displayName compares against.
    static const Row rows[] = {
        // The names are the app's own, said in its language while nobody renamed them.
        {"todo", QT_TRANSLATE_NOOP("Localizable", "To do"), "gray", 0, true, false, false},
        {"in_progress", QT_TRANSLATE_NOOP("Localizable", "In progress"), "blue", 1, false, false, false},
        {"testing", QT_TRANSLATE_NOOP("Localizable", "Testing"), "yellow", 2, false, false, false},
        {"done", QT_TRANSLATE_NOOP("Localizable", "Done"), "green", 3, false, true, true},
    };
    std::vector<TasksRecord> statuses;
    for (const Row& row : rows) {
        TasksRecord status;
        status.kind = QStringLiteral("status");
        status.id = QString::fromLatin1(row.id);
        // The id is held twice, in the record and among its fields, and the two must agree.
        status.data = TasksFields{
            {QStringLiteral("id"), TasksValue(status.id)},
            {QStringLiteral("name"), TasksValue(QString::fromLatin1(row.name))},
            {QStringLiteral("color"), TasksValue(QString::fromLatin1(row.color))},
            {QStringLiteral("order"), TasksValue(row.order)},
            {QStringLiteral("is_default"), TasksValue(row.isDefault)},
            {QStringLiteral("is_completed"), TasksValue(row.isCompleted)},
            {QStringLiteral("is_quick_complete"), TasksValue(row.isQuickComplete)},
        };
        statuses.push_back(std::move(status));
    }
    return statuses;
}

// Keep this list in step with the table above. displayName asks here first, so an id found only in
// the table would never have its name translated.
bool isBuiltInTasksStatusID(const QString& id) {
    return id == QStringLiteral("todo") || id == QStringLiteral("in_progress") || id == QStringLiteral("testing") ||
           id == QStringLiteral("done");
}

}  // namespace brimvale
