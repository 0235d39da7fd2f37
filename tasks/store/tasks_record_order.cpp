/*
 * Sorts records in place by a numeric data field and breaks ties by id, so the result depends on
 * the incoming order only when both are equal.
 */
#include "tasks/store/tasks_record_order.h"

#include <algorithm>

namespace brimvale {
namespace {

// Deleted records have no fields and get 0 too. They therefore sort beside an "order" of 0, and
// after every positive "created_at".
double sortKey(const TasksRecord& record, const QString& field) {
    const TasksValue* value = record.field(field);
    return value != nullptr ? value->number().value_or(0.0) : 0.0;
}

// Ids compare by Unicode scalar values: UTF-16 code units would put characters beyond the Basic
// Multilingual Plane before U+E000..U+FFFF.
bool idLess(const QString& a, const QString& b) {
    // The first test spares equal ids the conversion to UCS-4.
    return a != b && a.toUcs4() < b.toUcs4();
}

}  // namespace

void sortTasksRecordsByOrder(std::vector<TasksRecord>& records) {
    const QString field = QStringLiteral("order");
    // For example, (1, "b"), (1, "a"), (0, "c") becomes "c", "a", "b".
    std::stable_sort(records.begin(), records.end(), [&field](const TasksRecord& a, const TasksRecord& b) {
        const double ka = sortKey(a, field);
        const double kb = sortKey(b, field);
        if (ka != kb) {
            return ka < kb;
        }
        return idLess(a.id, b.id);
    });
}

void sortTasksRecordsNewestFirst(std::vector<TasksRecord>& records) {
    const QString field = QStringLiteral("created_at");
    std::stable_sort(records.begin(), records.end(), [&field](const TasksRecord& a, const TasksRecord& b) {
        const double ka = sortKey(a, field);
        const double kb = sortKey(b, field);
        if (ka != kb) {
            // Only the number is compared in reverse; ids still ascend within a tie.
            return ka > kb;
        }
        return idLess(a.id, b.id);
    });
}

}  // namespace brimvale
