// Keeping the visible records equal to the service's copies with the pending operations folded in.
#include "tasks/store/tasks_store.h"

namespace brimvale {
namespace {

// False for a missing field and for a value that is not text, so a null reference never matches.
bool holdsText(const TasksRecord& record, const QString& field, const QString& text) {
    const TasksValue* value = record.field(field);
    return value != nullptr && value->string() == text;
}

}  // namespace

// Folds the operations into state_.records in queue order, so a later one builds on the result of
// an earlier one. The sequence number and version stay those of the record found, since folding
// confirms nothing with the service.
void TasksStore::applyPendingOperations() {
    const QString project = QStringLiteral("project");
    const QString status = QStringLiteral("status");
    const QString task = QStringLiteral("task");
    for (const TasksOperation& operation : state_.pending) {
        const QString key = operation.key();
        TasksRecord current;
        if (const auto found = state_.records.find(key); found != state_.records.end()) {
            current = found->second;
        } else {
            current = TasksRecord{0, operation.kind, operation.id, 0, TasksFields{}};
        }
        std::optional<TasksFields> data;
        if (!operation.deleted) {
            // A record that is not in the map starts from empty fields, so the base matters only
            // for one that is present without data: an edit waiting on a deleted record shows base
            // plus patch.
            data = current.data ? *current.data : operation.base ? *operation.base : TasksFields{};
            for (const auto& [field, value] : operation.patch) {
                (*data)[field] = value;
            }
        }
        // A deletion keeps the entry and its version, and just leaves data empty.
        state_.records[key] = TasksRecord{current.seq, current.kind, current.id, current.version, std::move(data)};

        if (operation.kind == project && operation.deleted) {
            for (auto& [recordKey, record] : state_.records) {
                if (record.kind == task && record.data && holdsText(record, QStringLiteral("project_id"), operation.id)) {
                    (*record.data)[QStringLiteral("project_id")] = TasksValue();
                }
            }
        }
        // Without a migration status, the tasks keep the id of the deleted status.
        if (operation.kind == status && operation.deleted && operation.migration_status_id) {
            for (auto& [recordKey, record] : state_.records) {
                if (record.kind == task && record.data && holdsText(record, QStringLiteral("status_id"), operation.id)) {
                    (*record.data)[QStringLiteral("status_id")] = TasksValue(*operation.migration_status_id);
                }
            }
        }
        if (operation.kind == status && !operation.deleted) {
            for (const QString& flag : {QStringLiteral("is_default"), QStringLiteral("is_quick_complete")}) {
                const auto set = operation.patch.find(flag);
                // Only a patch that sets the flag to true takes it from the other statuses; false,
                // a missing flag or a value of another type leaves them alone. If two waiting
                // operations both claim is_default, the later one ends up with it.
                if (set == operation.patch.end() || set->second.boolean() != true) {
                    continue;
                }
                for (auto& [recordKey, record] : state_.records) {
                    if (record.kind == status && record.data && record.id != operation.id) {
                        (*record.data)[flag] = TasksValue(false);
                    }
                }
            }
        }
    }
}

// An equal or newer version replaces the stored copy; with version 5 stored, a late version 4 is
// ignored. The visible record is then reset to the stored copy in either case, which wipes out
// folded edits, so applyPendingOperations has to run after a group of these calls.
void TasksStore::acceptCloudRecord(const TasksRecord& record) {
    if (!state_.cloud) {
        return;
    }
    // One search per map: a pull passes every record of the board through here.
    const QString key = record.key();
    auto& cloud = *state_.cloud;
    auto stored = cloud.lower_bound(key);
    if (stored == cloud.end() || stored->first != key) {
        if (record.version < 0) {
            return;
        }
        stored = cloud.emplace_hint(stored, key, record);
    } else if (record.version >= stored->second.version) {
        stored->second = record;
    }
    const auto local = state_.records.lower_bound(key);
    if (local == state_.records.end() || local->first != key) {
        state_.records.emplace_hint(local, key, stored->second);
    } else {
        local->second = stored->second;
    }
}

// Takes queued imports that point at the given project out of the queue. A non-zero version means
// the service knows the project, and then nothing is changed. The source keys are remembered in
// suppressedImports, and importRepositories skips them when the next list arrives.
void TasksStore::suppressImports(const QString& deletedProjectID) {
    if (const auto found = state_.records.find(TasksRecord::recordKey(QStringLiteral("project"), deletedProjectID));
        found != state_.records.end() && found->second.version != 0) {
        return;
    }
    QSet<QString> selected;
    for (const TasksImportSource& source : state_.imports) {
        if (source.provisional_project_id) {
            continue;
        }
        std::optional<QString> project = source.project_id;
        if (!project) {
            for (const TasksRecord& record : records(QStringLiteral("source"))) {
                if (holdsText(record, QStringLiteral("source_key"), source.source_key)) {
                    const TasksValue* value = record.field(QStringLiteral("project_id"));
                    project = value != nullptr ? value->string() : std::nullopt;
                    break;
                }
            }
        }
        if (project && *project == deletedProjectID) {
            selected.insert(source.source_key);
        }
    }
    if (selected.isEmpty()) {
        return;
    }
    if (!state_.suppressedImports) {
        state_.suppressedImports.emplace();
    }
    state_.suppressedImports->unite(selected);
    std::erase_if(state_.imports,
                  [&selected](const TasksImportSource& source) { return selected.contains(source.source_key); });
}

}  // namespace brimvale
