#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// Where an aria2 download stands, as the queue needs it.
struct Aria2Phase {
    enum class Kind { fetchingMetadata, waiting, downloading, seeding, paused, complete, removed, failed, followedBy };
    Kind kind = Kind::downloading;
    QString text;  // the message of `failed`, the next GID of `followedBy`
    bool operator==(const Aria2Phase&) const = default;
};

// One download as "aria2.tellStatus" reports it. Malformed members take their defaults.
struct Aria2Status {
    QString gid;
    QString status;
    std::int64_t totalLength = 0;
    std::int64_t completedLength = 0;
    std::int64_t uploadLength = 0;
    std::int64_t downloadSpeed = 0;
    std::int64_t uploadSpeed = 0;
    int connections = 0;
    int numSeeders = 0;
    bool seeder = false;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    QStringList followedBy;
    std::optional<QString> dir;
    std::optional<QString> name;
    std::optional<QString> infoHash;
    bool isTorrent = false;
    QStringList files;

    // The preliminary download of a magnet link's metadata.
    bool isMetadataOnly() const;
    Aria2Phase phase() const;

    // Throws Aria2Error::invalidResponse when `result` is not an object.
    static Aria2Status decode(const nlohmann::json& result);

    bool operator==(const Aria2Status&) const = default;
};

}  // namespace brimvale
