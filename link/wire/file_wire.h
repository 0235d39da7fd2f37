#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// One item of a folder listing sent to a peer.
struct RemoteFileEntry {
    QString name;
    bool directory = false;
    std::int64_t size = 0;           // 0 when the system reports none, as for folders
    std::optional<double> modified;  // seconds since 1970 UTC, with fractions

    friend bool operator==(const RemoteFileEntry&, const RemoteFileEntry&) = default;
};

// The outcome of a deletion request: every requested name is in exactly one of the two.
struct FileDeletionResult {
    QStringList deleted;
    std::map<QString, QString> failures;  // name -> failure text (at most 150 characters)

    friend bool operator==(const FileDeletionResult&, const FileDeletionResult&) = default;
};

// The payload of every "file" message, of both protocol generations. Decoding checks JSON types
// only; the sessions check values and limits.
struct FileWire {
    QString op;
    QString id;
    std::optional<QString> path;
    std::optional<QString> name;
    std::optional<std::int64_t> size;
    std::optional<std::int64_t> offset;
    // Standard Base64, no line breaks: the JSON string's UTF-8 bytes, which a chunk's text of
    // 43,692 characters would double as UTF-16 and convert twice more on its way.
    std::optional<QByteArray> data;
    std::optional<QString> hash;  // 64 lowercase hexadecimal digits
    std::optional<std::vector<RemoteFileEntry>> entries;
    std::optional<std::int64_t> cursor;
    std::optional<std::int64_t> nextCursor;
    std::optional<QString> error;
    std::optional<QString> batchID;
    std::optional<bool> directory;
    std::optional<std::int64_t> totalSize;
    std::optional<QString> destination;
    std::optional<QStringList> names;
    std::optional<FileDeletionResult> deletion;

    FileWire() = default;
    FileWire(QString operation, QString identifier) : op(std::move(operation)), id(std::move(identifier)) {}

    friend bool operator==(const FileWire&, const FileWire&) = default;
};

// "op" and "id" always written, the others only when present, never as null. Unknown keys are
// ignored on reading; a wrong JSON type anywhere throws json::JsonError.
void to_json(nlohmann::json& value, const RemoteFileEntry& entry);
void to_json(nlohmann::ordered_json& value, const RemoteFileEntry& entry);
void from_json(const nlohmann::json& value, RemoteFileEntry& entry);
void to_json(nlohmann::json& value, const FileDeletionResult& result);
void to_json(nlohmann::ordered_json& value, const FileDeletionResult& result);
void from_json(const nlohmann::json& value, FileDeletionResult& result);
void to_json(nlohmann::json& value, const FileWire& wire);
void to_json(nlohmann::ordered_json& value, const FileWire& wire);
void from_json(const nlohmann::json& value, FileWire& wire);

}  // namespace brimvale
