// The tasks endpoints: pull by cursor, push with conflicts and effects, imports, and the
// "updated" events that tell a user's other devices about a change.
#include "testing/standin/standin_service.h"
#include "testing/standin/standin_state.h"
#include "testing/standin/standin_support.h"

#include <QMetaObject>
#include <QWebSocket>

#include <algorithm>

namespace brimvale::testing {
namespace {

// Keeps a board of task records for each user and serves it to that user's devices. Every write
// goes through store, which raises the record's version and gives it the board's next sequence
// number; tasksPull reads forward along those numbers, while tasksPush compares versions to find
// conflicts. After a change, announceTaskChange tells the user's other sockets to pull again. The
// endpoints and announceTaskChange take no lock of their own, whereas the functions for tests lock
// mutex_, and changeTaskRecord announces while holding it.
constexpr int kPullLimit = 200;
// More than 30 operations, or more than 50 sources on import, refuse the whole request. A pull
// limit above 200 is merely cut down to 200.
constexpr std::size_t kPushLimit = 30;
constexpr std::size_t kImportLimit = 50;

nlohmann::json recordJson(const StandInTaskBoard::Record& record) {
    nlohmann::json out = {{"seq", record.seq},
                          {"kind", record.kind.toStdString()},
                          {"id", record.id.toStdString()},
                          {"version", record.version}};
    // A deleted record has no data, and leaving the key out is how the reader learns of the
    // deletion.
    if (record.data) {
        out["data"] = *record.data;
    }
    return out;
}

QString keyOf(const QString& kind, const QString& id) {
    // The kind is part of the key, so a task and a project may share an id: "task/7" and
    // "project/7" are two records.
    return kind + QLatin1Char('/') + id;
}

// Writes a new version of a record under the next sequence number.
StandInTaskBoard::Record& store(StandInTaskBoard& board, const QString& kind, const QString& id,
                                std::optional<nlohmann::json> data) {
    // Creates the entry on the first write. A deleted record keeps its entry, so writing it again
    // continues its version count.
    StandInTaskBoard::Record& record = board.records[keyOf(kind, id)];
    record.kind = kind;
    record.id = id;
    record.version += 1;
    // One counter for the whole board, so no two writes share a number. A record written at 4 and
    // again at 9 is found only at 9, and a pull after 4 gets its latest state once.
    record.seq = ++board.lastSeq;
    // Without data the entry stays behind as a mark of deletion; removing it instead would hide
    // the deletion from later pulls.
    record.data = std::move(data);
    return record;
}

bool holdsText(const std::optional<nlohmann::json>& data, const char* field, const QString& text) {
    // Deleted records and data that is not an object match nothing, so callers may rely on data
    // being present after a true result.
    if (!data || !data->is_object()) {
        return false;
    }
    const auto found = data->find(field);
    return found != data->end() && found->is_string() && found->get<std::string>() == text.toStdString();
}

// Other records a change alters: tasks of a deleted project or status, and the statuses that
// lose a flag another status took.
std::vector<nlohmann::json> applyEffects(StandInTaskBoard& board, const QString& kind, const QString& id, bool deleted,
                                         const std::optional<QString>& migration, const nlohmann::json& patch) {
    std::vector<nlohmann::json> effects;
    const bool deletesReferenced = deleted && (kind == QStringLiteral("project") || kind == QStringLiteral("status"));
    // Only a flag the patch itself sets to true counts. Renaming a status that is already the
    // default therefore touches no other status. The patch must be a JSON object, as value()
    // throws on anything else.
    const bool takesFlag = !deleted && kind == QStringLiteral("status") &&
                           (patch.value("is_default", false) == true || patch.value("is_quick_complete", false) == true);
    if (!deletesReferenced && !takesFlag) {
        return effects;
    }
    // Gathered first and written after the scan, so the loop sees the records as they were before
    // any effect.
    std::vector<std::pair<QString, nlohmann::json>> changes;  // key, new data
    for (const auto& [key, record] : board.records) {
        if (!record.data) {
            continue;
        }
        nlohmann::json data = *record.data;
        bool changed = false;
        if (record.kind == QStringLiteral("task") && deleted && kind == QStringLiteral("project") &&
            holdsText(record.data, "project_id", id)) {
            // The task outlives its project and is left without one.
            data["project_id"] = nullptr;
            changed = true;
        }
        // Tasks move only if the request names a status to move them to; otherwise they keep the
        // deleted status's id.
        if (record.kind == QStringLiteral("task") && deleted && kind == QStringLiteral("status") && migration &&
            holdsText(record.data, "status_id", id)) {
            data["status_id"] = migration->toStdString();
            changed = true;
        }
        // The status being changed is left out: it was stored before this call and must keep the
        // flag it has just taken.
        if (record.kind == QStringLiteral("status") && !deleted && kind == QStringLiteral("status") && record.id != id) {
            // The flags are independent: taking is_default from a status leaves its
            // is_quick_complete alone.
            for (const char* flag : {"is_default", "is_quick_complete"}) {
                const auto set = patch.find(flag);
                const auto held = data.find(flag);
                if (set != patch.end() && *set == true && held != data.end() && *held == true) {
                    data[flag] = false;
                    changed = true;
                }
            }
        }
        // A status that loses both flags is still written once, so its version goes up by one.
        if (changed) {
            changes.emplace_back(key, std::move(data));
        }
    }
    for (auto& [key, data] : changes) {
        // Refers to the very record that store rewrites; only its data, version and sequence
        // number change, as kind and id are passed back unaltered.
        const StandInTaskBoard::Record& before = board.records[key];
        effects.push_back(recordJson(store(board, before.kind, before.id, std::move(data))));
    }
    return effects;
}

nlohmann::json rejected(const std::string& opID, const QString& text) {
    return {{"op_id", opID}, {"status", "rejected"}, {"error", text.toStdString()}};
}

}  // namespace

HttpResponse StandInService::tasksPull(const HttpRequest& request) {
    // Indexing creates an empty board on a user's first request.
    StandInTaskBoard& board = state_->taskBoards[sessionOf(request)->userId];
    bool validAfter = true;
    bool validLimit = true;
    const QString afterText = request.query.queryItemValue(QStringLiteral("after"));
    const QString limitText = request.query.queryItemValue(QStringLiteral("limit"));
    // The flag is touched only when there is text to parse, so a missing parameter gets its
    // default and counts as valid.
    const qlonglong after = afterText.isEmpty() ? 0 : afterText.toLongLong(&validAfter);
    const int limit = limitText.isEmpty() ? kPullLimit : limitText.toInt(&validLimit);
    if (!validAfter || !validLimit || after < 0 || limit < 1) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    // Comes after the parameter checks, so a malformed pull does not use up the reset. The flag is
    // cleared at once: this reply sends the client back to cursor 0, and its next pull is answered
    // normally.
    if (board.resetRequested) {
        board.resetRequested = false;
        return ok({{"changes", nlohmann::json::array()}, {"cursor", 0}, {"has_more", false}, {"reset_required", true}});
    }
    std::vector<const StandInTaskBoard::Record*> changed;
    for (const auto& [key, record] : board.records) {
        if (record.seq > after) {
            changed.push_back(&record);
        }
    }
    // The board is not ordered by sequence number, and the page is cut from the front. Unsorted,
    // the cursor could move past records that were not sent.
    std::sort(changed.begin(), changed.end(), [](const auto* a, const auto* b) { return a->seq < b->seq; });
    const std::size_t pageSize = std::min<std::size_t>(changed.size(), static_cast<std::size_t>(std::min(limit, kPullLimit)));
    nlohmann::json changes = nlohmann::json::array();
    // Starts at the client's own position, so an empty page returns the cursor unchanged.
    std::int64_t cursor = after;
    for (std::size_t i = 0; i < pageSize; ++i) {
        changes.push_back(recordJson(*changed[i]));
        // With changes at 3, 5 and 9 and a limit of 2, the page ends with cursor 5 and has_more
        // set; the next pull after 5 brings 9.
        cursor = changed[i]->seq;
    }
    return ok({{"changes", changes},
               {"cursor", cursor},
               {"has_more", changed.size() > pageSize},
               {"reset_required", false}});
}

HttpResponse StandInService::tasksPush(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession* session = sessionOf(request);
    StandInTaskBoard& board = state_->taskBoards[session->userId];
    const auto operations = body.find("operations");
    if (operations == body.end() || !operations->is_array() || operations->empty() ||
        operations->size() > kPushLimit) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    nlohmann::json results = nlohmann::json::array();
    bool anyApplied = false;
    for (const nlohmann::json& operation : *operations) {
        // Gives null for a missing field and for an operation that is not an object, so the type
        // checks below need no separate test for either.
        const auto member = [&operation](const char* key) {
            return operation.is_object() && operation.contains(key) ? operation.at(key) : nlohmann::json();
        };
        const nlohmann::json opID = member("op_id");
        if (!opID.is_string()) {
            continue;  // nothing to answer it by
        }
        const std::string op = opID.get<std::string>();
        const nlohmann::json kindValue = member("kind");
        const nlohmann::json idValue = member("id");
        const nlohmann::json baseVersion = member("base_version");
        const nlohmann::json patch = member("patch");
        const nlohmann::json deletedValue = member("deleted");
        const nlohmann::json migrationValue = member("migration_status_id");
        // A base_version is required even for a new record, where it must be 0. Only
        // migration_status_id may be left out.
        if (!kindValue.is_string() || !idValue.is_string() || !idValue.get<std::string>().size() ||
            !baseVersion.is_number_integer() || !patch.is_object() || !deletedValue.is_boolean() ||
            !(migrationValue.is_null() || migrationValue.is_string())) {
            results.push_back(rejected(op, QStringLiteral("The change is not valid.")));
            continue;
        }
        const QString kind = QString::fromStdString(kindValue.get<std::string>());
        const QString id = QString::fromStdString(idValue.get<std::string>());
        // Records of kind "source" also live on the board, but they are made by tasksImport and
        // cannot be pushed.
        if (kind != QStringLiteral("task") && kind != QStringLiteral("project") && kind != QStringLiteral("status")) {
            results.push_back(rejected(op, QStringLiteral("This kind of record cannot be changed.")));
            continue;
        }
        // Only operations that passed the checks above use up a requested refusal: with a count of
        // 2, the first two of three valid operations are rejected and the third goes on.
        if (board.refusalsRequested > 0) {
            --board.refusalsRequested;
            results.push_back(rejected(op, board.refusalText));
            continue;
        }
        const QString key = keyOf(kind, id);
        const auto current = board.records.find(key);
        // A record that does not exist counts as version 0; a deleted one keeps its last version,
        // which must be given to bring it back.
        const std::int64_t currentVersion = current == board.records.end() ? 0 : current->second.version;
        // Versions are compared as they stand now, not as they were when the push began. Two
        // operations on one record that both name version 3 give one applied and one conflict; the
        // second would have to name 4.
        if (baseVersion.get<std::int64_t>() != currentVersion) {
            // For a record that does not exist, the reply shows an entry with kind and id but no
            // data, the same form as a deleted one.
            StandInTaskBoard::Record shown;
            if (current != board.records.end()) {
                shown = current->second;
            } else {
                shown.kind = kind;
                shown.id = id;
            }
            results.push_back({{"op_id", op}, {"status", "conflict"}, {"current", recordJson(shown)}});
            continue;
        }
        const bool deleted = deletedValue.get<bool>();
        std::optional<QString> migration;
        if (migrationValue.is_string()) {
            migration = QString::fromStdString(migrationValue.get<std::string>());
        }
        // Stays empty for a deletion, which is what makes store leave a mark of deletion.
        std::optional<nlohmann::json> data;
        if (!deleted) {
            const nlohmann::json base = member("base");
            // The stored data wins over the client's base, which is used only when the record is
            // new or was deleted. The patch then goes over it field by field, and a field patched
            // to null stays in the data as null.
            data = current != board.records.end() && current->second.data ? *current->second.data
                   : base.is_object()                                    ? base
                                                                         : nlohmann::json::object();
            for (const auto& [field, value] : patch.items()) {
                (*data)[field] = value;
            }
        }
        // Stored before the effects, so a puller meets the change itself first and the records it
        // altered after it.
        const nlohmann::json change = recordJson(store(board, kind, id, std::move(data)));
        const std::vector<nlohmann::json> effects = applyEffects(board, kind, id, deleted, migration, patch);
        nlohmann::json result = {{"op_id", op}, {"status", "applied"}, {"change", change}};
        if (!effects.empty()) {
            result["effects"] = effects;
        }
        results.push_back(std::move(result));
        anyApplied = true;
    }
    // One event covers the whole push, and a push with only conflicts or rejections sends none.
    if (anyApplied) {
        announceTaskChange(session->userId, session->id);
    }
    return ok({{"results", results}});
}

HttpResponse StandInService::tasksImport(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession* session = sessionOf(request);
    StandInTaskBoard& board = state_->taskBoards[session->userId];
    const auto sources = body.find("sources");
    if (sources == body.end() || !sources->is_array() || sources->empty() || sources->size() > kImportLimit) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    nlohmann::json changes = nlohmann::json::array();
    for (const nlohmann::json& source : *sources) {
        const std::optional<QString> sourceKey = text(source, "source_key");
        const std::optional<QString> name = text(source, "name");
        if (!sourceKey || !name || sourceKey->isEmpty() || name->trimmed().isEmpty()) {
            return refuse(400, QStringLiteral("invalid_request"));
        }
        // Makes a repeated import harmless: a known source_key returns the source and project
        // already there. A deleted source has no data and is not found, so it is made again.
        const auto existing = std::find_if(board.records.begin(), board.records.end(), [&sourceKey](const auto& entry) {
            return entry.second.kind == QStringLiteral("source") && holdsText(entry.second.data, "source_key", *sourceKey);
        });
        if (existing != board.records.end()) {
            changes.push_back(recordJson(existing->second));
            // The data can be dereferenced because holdsText matched only a record that has some.
            const std::string projectID = existing->second.data->value("project_id", std::string());
            if (const auto project = board.records.find(keyOf(QStringLiteral("project"), QString::fromStdString(projectID)));
                project != board.records.end()) {
                changes.push_back(recordJson(project->second));
            }
            continue;
        }
        // Names are matched without regard to case or outer spaces: " Work " finds a project
        // called "WORK".
        const QString lowered = name->trimmed().toLower();
        QString projectID;
        for (const auto& [key, record] : board.records) {
            if (record.kind == QStringLiteral("project") && record.data && record.data->contains("name") &&
                (*record.data)["name"].is_string() &&
                QString::fromStdString((*record.data)["name"].get<std::string>()).toLower() == lowered) {
                projectID = record.id;
                break;
            }
        }
        // Nothing matched, so a project is made with the trimmed name in its original case. A
        // later source in the same request with the same name finds it and shares it.
        if (projectID.isEmpty()) {
            projectID = newUuid().toLower();
            store(board, QStringLiteral("project"), projectID,
                  nlohmann::json{{"id", projectID.toStdString()}, {"name", name->trimmed().toStdString()}});
        }
        // The source key doubles as the record's id, so a source that was deleted is written over
        // its old entry and continues its version.
        const StandInTaskBoard::Record& made =
            store(board, QStringLiteral("source"), *sourceKey,
                  nlohmann::json{{"id", sourceKey->toStdString()},
                                 {"source_key", sourceKey->toStdString()},
                                 {"name_key", lowered.toStdString()},
                                 {"project_id", projectID.toStdString()},
                                 {"suppressed", false}});
        changes.push_back(recordJson(made));
        // The project is sent along even if it existed before, so the client has what project_id
        // refers to.
        changes.push_back(recordJson(board.records[keyOf(QStringLiteral("project"), projectID)]));
    }
    announceTaskChange(session->userId, session->id);
    return ok({{"changes", changes}});
}

void StandInService::announceTaskChange(const QString& userId, const QString& exceptSession) {
    const auto [begin, end] = state_->taskSockets.equal_range(userId);
    for (auto it = begin; it != end; ++it) {
        const QPointer<QWebSocket> socket = it->second.socket;
        // Skips sockets that are gone and those of the sign-in that made the change, whose device
        // already has the result in its reply.
        if (!socket || it->second.sessionId == exceptSession) {
            continue;
        }
        // Runs the send on the socket's own thread, since a socket must not be used from another.
        // The call may be queued, so the pointer is tested again when it runs.
        QMetaObject::invokeMethod(socket, [socket] {
            if (socket) {
                // The event says only that something changed; a client has to pull to learn what.
                socket->sendTextMessage(QStringLiteral(R"({"type":"updated"})"));
            }
        });
    }
}

std::map<QString, nlohmann::json> StandInService::taskRecords(const QString& userId) const {
    const std::scoped_lock lock(mutex_);
    std::map<QString, nlohmann::json> records;
    if (const auto board = state_->taskBoards.find(userId); board != state_->taskBoards.end()) {
        // Deleted records are included, recognisable by their missing data. A user without a board
        // gives an empty map.
        for (const auto& [key, record] : board->second.records) {
            records[key] = recordJson(record);
        }
    }
    return records;
}

std::int64_t StandInService::lastTaskSeq(const QString& userId) const {
    const std::scoped_lock lock(mutex_);
    const auto board = state_->taskBoards.find(userId);
    // Uses find instead of indexing, so asking about an unknown user creates no board.
    return board == state_->taskBoards.end() ? 0 : board->second.lastSeq;
}

void StandInService::dropTaskEventSockets(const QString& userId) {
    const std::scoped_lock lock(mutex_);
    const auto [begin, end] = state_->taskSockets.equal_range(userId);
    for (auto it = begin; it != end; ++it) {
        const QPointer<QWebSocket> socket = it->second.socket;
        if (socket) {
            QMetaObject::invokeMethod(socket, [socket] {
                if (socket) {
                    // Breaks the connection at once without a closing handshake, so the client
                    // sees it as lost. The entries themselves stay in taskSockets.
                    socket->abort();
                }
            });
        }
    }
}

void StandInService::requireTasksReset(const QString& userId) {
    const std::scoped_lock lock(mutex_);
    // Takes effect on the next valid pull and only once; the flag belongs to the user's board, not
    // to one device.
    state_->taskBoards[userId].resetRequested = true;
}

void StandInService::refuseTaskOperations(const QString& userId, int count, const QString& refusal) {
    const std::scoped_lock lock(mutex_);
    StandInTaskBoard& board = state_->taskBoards[userId];
    // Replaces what is left of an earlier request instead of adding to it; a count of 0 ends the
    // refusals.
    board.refusalsRequested = count;
    board.refusalText = refusal;
}

nlohmann::json StandInService::changeTaskRecord(const QString& userId, const QString& kind, const QString& id,
                                                std::optional<nlohmann::json> data) {
    const std::scoped_lock lock(mutex_);
    StandInTaskBoard& board = state_->taskBoards[userId];
    // Absent data means deletion. Noted before the data is moved into store.
    const bool deleted = !data.has_value();
    const nlohmann::json change = recordJson(store(board, kind, id, std::move(data)));
    // No version is compared here, and the effects are stored without being returned. With no
    // migration, tasks of a deleted status keep its id; with an empty patch, no flag is taken from
    // another status.
    applyEffects(board, kind, id, deleted, std::nullopt, nlohmann::json::object());
    // No session made this change, so the empty id leaves none of the user's devices out.
    announceTaskChange(userId, QString());
    return change;
}

}  // namespace brimvale::testing
