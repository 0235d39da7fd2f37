#include "link/wire/file_wire.h"

#include "core/json.h"
#include "core/json_reader.h"

namespace brimvale {
namespace {

template <typename Json>
Json encodeEntry(const RemoteFileEntry& entry) {
    Json value = Json::object();
    value["name"] = entry.name;
    value["directory"] = entry.directory;
    value["size"] = entry.size;
    if (entry.modified) {
        value["modified"] = *entry.modified;
    }
    return value;
}

template <typename Json>
Json encodeDeletion(const FileDeletionResult& result) {
    Json value = Json::object();
    Json deleted = Json::array();
    for (const QString& name : result.deleted) {
        deleted.push_back(name);
    }
    value["deleted"] = std::move(deleted);
    Json failures = Json::object();
    for (const auto& [name, message] : result.failures) {
        failures[name.toStdString()] = message;
    }
    value["failures"] = std::move(failures);
    return value;
}

using json::writeIfPresent;

template <typename Json>
Json encodeWire(const FileWire& wire) {
    Json value = Json::object();
    value["op"] = wire.op;
    value["id"] = wire.id;
    writeIfPresent(value, "path", wire.path);
    writeIfPresent(value, "name", wire.name);
    writeIfPresent(value, "size", wire.size);
    writeIfPresent(value, "offset", wire.offset);
    if (wire.data) {
        value["data"] = wire.data->toStdString();
    }
    writeIfPresent(value, "hash", wire.hash);
    if (wire.entries) {
        Json entries = Json::array();
        for (const RemoteFileEntry& entry : *wire.entries) {
            entries.push_back(encodeEntry<Json>(entry));
        }
        value["entries"] = std::move(entries);
    }
    writeIfPresent(value, "cursor", wire.cursor);
    writeIfPresent(value, "nextCursor", wire.nextCursor);
    writeIfPresent(value, "error", wire.error);
    writeIfPresent(value, "batchID", wire.batchID);
    writeIfPresent(value, "directory", wire.directory);
    writeIfPresent(value, "totalSize", wire.totalSize);
    writeIfPresent(value, "destination", wire.destination);
    if (wire.names) {
        Json names = Json::array();
        for (const QString& name : *wire.names) {
            names.push_back(name);
        }
        value["names"] = std::move(names);
    }
    if (wire.deletion) {
        value["deletion"] = encodeDeletion<Json>(*wire.deletion);
    }
    return value;
}

std::optional<QStringList> readNames(const nlohmann::json& value, const char* key) {
    if (const auto names = json::optional<std::vector<QString>>(value, key)) {
        return QStringList(names->begin(), names->end());
    }
    return std::nullopt;
}

}  // namespace

void to_json(nlohmann::json& value, const RemoteFileEntry& entry) {
    value = encodeEntry<nlohmann::json>(entry);
}

void to_json(nlohmann::ordered_json& value, const RemoteFileEntry& entry) {
    value = encodeEntry<nlohmann::ordered_json>(entry);
}

void from_json(const nlohmann::json& value, RemoteFileEntry& entry) {
    json::requireObject(value, {});
    entry.name = json::required<QString>(value, "name");
    entry.directory = json::required<bool>(value, "directory");
    entry.size = json::required<std::int64_t>(value, "size");
    entry.modified = json::optional<double>(value, "modified");
}

void to_json(nlohmann::json& value, const FileDeletionResult& result) {
    value = encodeDeletion<nlohmann::json>(result);
}

void to_json(nlohmann::ordered_json& value, const FileDeletionResult& result) {
    value = encodeDeletion<nlohmann::ordered_json>(result);
}

void from_json(const nlohmann::json& value, FileDeletionResult& result) {
    json::requireObject(value, {});
    const auto deleted = json::required<std::vector<QString>>(value, "deleted");
    result.deleted = QStringList(deleted.begin(), deleted.end());
    result.failures = json::required<std::map<QString, QString>>(value, "failures");
}

void to_json(nlohmann::json& value, const FileWire& wire) {
    value = encodeWire<nlohmann::json>(wire);
}

void to_json(nlohmann::ordered_json& value, const FileWire& wire) {
    value = encodeWire<nlohmann::ordered_json>(wire);
}

void from_json(const nlohmann::json& value, FileWire& wire) {
    json::requireObject(value, {});
    wire.op = json::required<QString>(value, "op");
    wire.id = json::required<QString>(value, "id");
    wire.path = json::optional<QString>(value, "path");
    wire.name = json::optional<QString>(value, "name");
    wire.size = json::optional<std::int64_t>(value, "size");
    wire.offset = json::optional<std::int64_t>(value, "offset");
    wire.data = json::optional<QByteArray>(value, "data");
    wire.hash = json::optional<QString>(value, "hash");
    wire.entries = json::optional<std::vector<RemoteFileEntry>>(value, "entries");
    wire.cursor = json::optional<std::int64_t>(value, "cursor");
    wire.nextCursor = json::optional<std::int64_t>(value, "nextCursor");
    wire.error = json::optional<QString>(value, "error");
    wire.batchID = json::optional<QString>(value, "batchID");
    wire.directory = json::optional<bool>(value, "directory");
    wire.totalSize = json::optional<std::int64_t>(value, "totalSize");
    wire.destination = json::optional<QString>(value, "destination");
    wire.names = readNames(value, "names");
    wire.deletion = json::optional<FileDeletionResult>(value, "deletion");
}

}  // namespace brimvale
