#pragma once

#include "containers/tool/container_command_result.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// One published port or port range of a container.
struct ContainerPort {
    QString hostAddress;
    int hostPort = 0;
    int containerPort = 0;
    QString transport = QStringLiteral("tcp");
    int count = 1;

    // "8080→80/tcp", "127.0.0.1:8080-8081→80-81/tcp", "[::1]:53→53/udp".
    QString displayText() const;

    friend bool operator==(const ContainerPort&, const ContainerPort&) = default;
};

struct ContainerMountSummary {
    QString kind;
    QString source;
    QString destination;
    bool readOnly = false;

    friend bool operator==(const ContainerMountSummary&, const ContainerMountSummary&) = default;
};

// One container as the tool lists it. `id` is what the page shows and what commands name.
struct ContainerSummary {
    QString id;
    // The tool's long id where it names containers otherwise (podman: the id a run prints).
    std::optional<QString> fullID;
    QString image;
    QString state;
    std::optional<QDateTime> created;
    std::vector<ContainerPort> ports;
    std::vector<ContainerMountSummary> mounts;
    std::optional<std::int64_t> cpus;
    std::optional<std::int64_t> memoryBytes;
    std::optional<QString> address;
    std::optional<QString> platform;
    std::optional<QString> command;
    std::optional<QString> workingDirectory;
    // Whether the container is deleted when it stops; unknown until the model or the tool's
    // own listing says.
    std::optional<bool> removesOnStop;

    bool isRunning() const { return state == QLatin1String("running"); }
    // "Running", "Stopped", "Unknown" for an empty state; other states capitalised per word.
    QString stateTitle() const;

    friend bool operator==(const ContainerSummary&, const ContainerSummary&) = default;
};

struct ContainerImageSummary {
    QString reference;
    std::optional<QString> digest;
    std::optional<std::int64_t> size;
    std::optional<QDateTime> created;
    QStringList platforms;

    friend bool operator==(const ContainerImageSummary&, const ContainerImageSummary&) = default;
};

struct ContainerStatsSnapshot {
    std::int64_t cpuUsageUsec = 0;
    std::int64_t memoryUsageBytes = 0;
    std::int64_t memoryLimitBytes = 0;
    std::optional<std::int64_t> processes;

    friend bool operator==(const ContainerStatsSnapshot&, const ContainerStatsSnapshot&) = default;
};

struct ContainerUsage {
    std::optional<double> cpuPercent;
    std::int64_t memoryBytes = 0;
    std::int64_t memoryLimitBytes = 0;

    friend bool operator==(const ContainerUsage&, const ContainerUsage&) = default;
};

struct ContainerSystemStatus {
    bool running = false;
    std::optional<QString> version;
    std::optional<QString> appRoot;

    friend bool operator==(const ContainerSystemStatus&, const ContainerSystemStatus&) = default;
};

// The tolerant readers of the tool's JSON. A key that is missing or of another type counts as
// absent; an element without its required keys is left out; none of them throws.
namespace container_json {

// An object or a list of objects; "", blanks and "null" are an empty list; anything else none.
std::optional<std::vector<nlohmann::json>> parseJSONObjects(const QString& text);
// A number (cut toward zero) or a decimal text, within 64 bits; none for anything else,
// including numbers that are not finite or do not fit.
std::optional<std::int64_t> parseInteger(const nlohmann::json* value);
// An ISO 8601 text (with or without fractions) or seconds since 1 January 2001.
std::optional<QDateTime> parseDate(const nlohmann::json* value);
// "os/architecture[/variant]".
std::optional<QString> parsePlatform(const nlohmann::json* value);
// The member as text, or none when absent or not a string.
std::optional<QString> text(const nlohmann::json& object, const char* key);
const nlohmann::json* member(const nlohmann::json& object, const char* key);

}  // namespace container_json

// The readers of the `container` tool's own output.
std::optional<std::vector<ContainerSummary>> parseContainerList(const QString& text);
std::optional<std::vector<ContainerImageSummary>> parseImageList(const QString& text,
                                                                 const QString& architecture);
std::map<QString, ContainerStatsSnapshot> parseStatsList(const QString& text);
ContainerSystemStatus parseSystemStatus(const ContainerCommandResult& result);
// The "autoRemove" flag of the tool's options file for a container; none when it cannot tell.
std::optional<bool> readRemovesOnStop(const QString& id, const std::optional<QString>& appRoot);

// Running containers first, then by id in a natural, case- and accent-blind order; stable.
void sortContainers(std::vector<ContainerSummary>& containers);
void sortImages(std::vector<ContainerImageSummary>& images);

// A moment relative to `now` in the locale's words; a moment after `now` reads as now.
QString relativeDateText(const QDateTime& date, const QLocale& locale, const QDateTime& now);
// The last ":" part, cut to 12 characters: "sha256:abcdef…" gives its first 12 digits.
QString shortIdentifier(const QString& text);

// The architecture whose image variant is preferred: this machine's, in image terms.
QString hostArchitecture();

}  // namespace brimvale
