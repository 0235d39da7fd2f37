/*
 * Turns the kept part of a StandInState into one JSON document and back. Saving gathers users,
 * sessions, devices and task boards into arrays and hands the text to AtomicFile::write. Loading
 * goes the other way through small field readers that throw on a missing key or a wrong type, and
 * loadStandInState turns the exception into a log line and false. Writer and reader share their
 * key names by spelling alone, so a key renamed on one side has to be renamed on the other.
 */
#include "testing/standin/standin_state_file.h"

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/json.h"
#include "testing/standin/standin_state.h"

#include <QLoggingCategory>

namespace brimvale::testing {

namespace {

Q_LOGGING_CATEGORY(lcStandInState, "brimvale.StandInState")

constexpr qint64 kMaxStateBytes = 64 * 1024 * 1024;
// Written by saveStandInState and compared in read(). A file with another number, or with none
// (taken as 0), is refused and set aside, so raising it drops the state in existing files.
constexpr int kStateVersion = 1;

std::string text(const QString& value) {
    return value.toStdString();
}

// at() throws when the key is absent, and the check below throws on a wrong type. Both are
// std::exceptions, so loadStandInState treats them alike. The message names the key, not the
// value.
QString textOf(const nlohmann::json& object, const char* key) {
    const auto& value = object.at(key);
    if (!value.is_string()) {
        throw std::runtime_error(std::string("not a text: ") + key);
    }
    return QString::fromStdString(value.get<std::string>());
}

double numberOf(const nlohmann::json& object, const char* key) {
    const auto& value = object.at(key);
    if (!value.is_number()) {
        throw std::runtime_error(std::string("not a number: ") + key);
    }
    return value.get<double>();
}

// Stricter than numberOf, which takes 5 and 5.0 alike: 5.0 is refused here. Going through a double
// would also lose exactness above 2^53.
std::int64_t integerOf(const nlohmann::json& object, const char* key) {
    const auto& value = object.at(key);
    if (!value.is_number_integer()) {
        throw std::runtime_error(std::string("not an integer: ") + key);
    }
    return value.get<std::int64_t>();
}

bool flagOf(const nlohmann::json& object, const char* key) {
    const auto& value = object.at(key);
    if (!value.is_boolean()) {
        throw std::runtime_error(std::string("not a flag: ") + key);
    }
    return value.get<bool>();
}

// The public key is raw bytes, which JSON text cannot carry as they are, so it goes out as base64
// and deviceFrom decodes it again.
nlohmann::json deviceJson(const StandInService::Device& device) {
    nlohmann::json out = {{"id", text(device.id)},
                          {"userId", text(device.userId)},
                          {"name", text(device.name)},
                          {"platform", text(device.platform)},
                          {"publicKey", device.publicKey.toBase64().toStdString()},
                          {"declaredPlatform", text(device.declaredPlatform)},
                          {"capabilities", text(device.capabilities)},
                          {"hostServiceName", text(device.hostServiceName)},
                          {"lastSeenAt", device.lastSeenAt},
                          {"online", device.online},
                          {"authVersion", device.authVersion}};
    // An absent key, not a null, stands for no status; deviceFrom throws on a null.
    if (device.hostStatus) {
        out["hostStatus"] = text(*device.hostStatus);
    }
    return out;
}

StandInService::Device deviceFrom(const nlohmann::json& in) {
    StandInService::Device device;
    device.id = textOf(in, "id");
    device.userId = textOf(in, "userId");
    device.name = textOf(in, "name");
    device.platform = textOf(in, "platform");
    device.publicKey = QByteArray::fromBase64(textOf(in, "publicKey").toLatin1());
    device.declaredPlatform = textOf(in, "declaredPlatform");
    device.capabilities = textOf(in, "capabilities");
    device.hostServiceName = textOf(in, "hostServiceName");
    if (in.contains("hostStatus")) {
        device.hostStatus = textOf(in, "hostStatus");
    }
    device.lastSeenAt = numberOf(in, "lastSeenAt");
    device.online = flagOf(in, "online");
    device.authVersion = static_cast<int>(numberOf(in, "authVersion"));
    return device;
}

// A board as the service keeps it: the counter and every record with its sequence number. The
// faults a test asked of it (a reset, refusals) are not kept.
nlohmann::json boardJson(const QString& userId, const StandInTaskBoard& board) {
    nlohmann::json records = nlohmann::json::array();
    for (const auto& [key, record] : board.records) {
        nlohmann::json out = {{"seq", record.seq},
                              {"kind", text(record.kind)},
                              {"id", text(record.id)},
                              {"version", record.version}};
        if (record.data) {
            out["data"] = *record.data;
        }
        records.push_back(std::move(out));
    }
    return {{"userId", text(userId)}, {"lastSeq", board.lastSeq}, {"records", std::move(records)}};
}

StandInTaskBoard boardFrom(const nlohmann::json& in) {
    StandInTaskBoard board;
    board.lastSeq = integerOf(in, "lastSeq");
    for (const auto& record : in.at("records")) {
        StandInTaskBoard::Record read;
        read.seq = integerOf(record, "seq");
        read.kind = textOf(record, "kind");
        read.id = textOf(record, "id");
        read.version = integerOf(record, "version");
        // A record saved without data comes back without it, while a present value that is not an
        // object, null included, is refused.
        if (const auto data = record.find("data"); data != record.end()) {
            if (!data->is_object()) {
                throw std::runtime_error("a task record's data is not an object");
            }
            read.data = *data;
        }
        // Sequence numbers run from 1 to the counter. With lastSeq 5, a record with seq 5 passes,
        // and 0 or 6 fails the whole load; a board with lastSeq 0 can have no records.
        if (read.seq < 1 || read.seq > board.lastSeq) {
            throw std::runtime_error("a task record's sequence number is past the board's counter");
        }
        // The map key is not in the file and is built again from kind and id. That happens before
        // the record is moved, since std::move only casts. A second record with the same key
        // replaces the first.
        board.records[read.kind + QLatin1Char('/') + read.id] = std::move(read);
    }
    return board;
}

void read(StandInState& state, const nlohmann::json& root) {
    if (!root.is_object() || root.value("version", 0) != kStateVersion) {
        throw std::runtime_error("not a stand-in state");
    }
    // Everything goes into a local state first. If the tenth session throws, the caller's state
    // still has what it had before the call.
    StandInState loaded;
    loaded.clockOffset = numberOf(root, "clockOffset");
    for (const auto& in : root.at("users")) {
        StandInState::User user{textOf(in, "id"), textOf(in, "email"), flagOf(in, "deleted")};
        loaded.users[user.id] = user;
    }
    for (const auto& in : root.at("sessions")) {
        StandInLoginSession session;
        session.id = textOf(in, "id");
        session.userId = textOf(in, "userId");
        session.accessToken = textOf(in, "accessToken");
        session.accessExpiresAt = numberOf(in, "accessExpiresAt");
        session.refreshToken = textOf(in, "refreshToken");
        session.refreshExpiresAt = numberOf(in, "refreshExpiresAt");
        session.deviceId = textOf(in, "deviceId");
        session.revoked = flagOf(in, "revoked");
        loaded.sessions[session.id] = session;
    }
    for (const auto& in : root.at("devices")) {
        const StandInService::Device device = deviceFrom(in);
        // The file lists devices flat; the userId in each one puts it back under its owner, then
        // under its own id.
        loaded.devices[device.userId][device.id] = device;
    }
    // Files of stand-ins that kept no boards have none.
    if (const auto boards = root.find("taskBoards"); boards != root.end()) {
        for (const auto& in : *boards) {
            loaded.taskBoards[textOf(in, "userId")] = boardFrom(in);
        }
    }
    // From here on no field can be refused. The members are handed over one by one, which leaves
    // the rest of state, which the file does not hold, untouched.
    state.clockOffset = loaded.clockOffset;
    state.users = std::move(loaded.users);
    state.sessions = std::move(loaded.sessions);
    state.devices = std::move(loaded.devices);
    state.taskBoards = std::move(loaded.taskBoards);
}

}  // namespace

// False means that nothing was taken from the file: readFile gave no bytes, or the content was
// refused. state is then as the caller passed it, so it has to come in empty to start empty.
bool loadStandInState(StandInState& state, const QString& path) {
    const std::optional<QByteArray> bytes = readFile(path, kMaxStateBytes);
    if (!bytes) {
        return false;
    }
    try {
        read(state, json::parse(*bytes));
        return true;
    } catch (const std::exception& error) {
        // Moved away so that the next save to the same path does not replace the file that failed
        // to read.
        const QString aside = setAsideDamaged(path);
        qCWarning(lcStandInState) << "The stand-in's state does not read (" << error.what()
                                  << "); it was moved to" << aside << "and the service starts empty.";
        return false;
    }
}

void saveStandInState(const StandInState& state, const QString& path) {
    nlohmann::json users = nlohmann::json::array();
    for (const auto& [id, user] : state.users) {
        users.push_back({{"id", text(user.id)}, {"email", text(user.email)}, {"deleted", user.deleted}});
    }
    nlohmann::json sessions = nlohmann::json::array();
    for (const auto& [id, session] : state.sessions) {
        sessions.push_back({{"id", text(session.id)},
                            {"userId", text(session.userId)},
                            {"accessToken", text(session.accessToken)},
                            {"accessExpiresAt", session.accessExpiresAt},
                            {"refreshToken", text(session.refreshToken)},
                            {"refreshExpiresAt", session.refreshExpiresAt},
                            {"deviceId", text(session.deviceId)},
                            {"revoked", session.revoked}});
    }
    nlohmann::json devices = nlohmann::json::array();
    for (const auto& [user, byId] : state.devices) {
        for (const auto& [id, device] : byId) {
            devices.push_back(deviceJson(device));
        }
    }
    nlohmann::json boards = nlohmann::json::array();
    for (const auto& [user, board] : state.taskBoards) {
        // A board with neither records nor a count is left out. One with no records but lastSeq 7
        // is still written, or its counter would be lost on the next load.
        if (!board.records.empty() || board.lastSeq > 0) {
            boards.push_back(boardJson(user, board));
        }
    }
    const nlohmann::json root = {{"version", kStateVersion}, {"clockOffset", state.clockOffset},
                                 {"users", users},           {"sessions", sessions},
                                 {"devices", devices},       {"taskBoards", boards}};
    AtomicFile::write(path, json::dump(root), AtomicFile::kOwnerOnly);
}

}  // namespace brimvale::testing
