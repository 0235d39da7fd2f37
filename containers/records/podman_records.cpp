/*
 * Turns what podman prints into the records that the container pages share. List output is parsed
 * as JSON objects, each object is checked member by member, and the finished list is sorted before
 * it is returned. Absent or mistyped members leave a field at its default, while an element that
 * cannot be named is skipped without losing its neighbours. Statistics take another path: podman
 * fills a tab-separated template, and the parser reads the columns back by position, so those two
 * functions must change together.
 */
#include "containers/records/podman_records.h"

#include "containers/tool/container_command_text.h"

#include <QDateTime>
#include <QTimeZone>

namespace brimvale {

using namespace container_cli;

using container_json::member;
using container_json::parseInteger;
using container_json::text;

namespace {

// Takes seconds since 1970 and gives nothing for an absent value. The range is tested before the
// conversion: 0 yields no date, 1 yields one second past midnight on 1 January 1970, UTC.
std::optional<QDateTime> unixDate(const nlohmann::json* value) {
    const auto seconds = parseInteger(value);
    // Go's zero time and anything before 1970 mean "never".
    if (!seconds || *seconds <= 0 || *seconds > 253402300799) {
        return std::nullopt;
    }
    return QDateTime::fromSecsSinceEpoch(*seconds, QTimeZone::utc());
}

// Only three states are renamed; the others pass through in lower case, so "Exited" gives
// "stopped", "Running" gives "running" and an empty state stays empty.
QString podmanState(const QString& state) {
    const QString lower = state.toLower();
    if (lower == QLatin1String("exited") || lower == QLatin1String("created") ||
        lower == QLatin1String("configured")) {
        return QStringLiteral("stopped");
    }
    return lower;
}

std::vector<ContainerPort> podmanPorts(const nlohmann::json* ports) {
    std::vector<ContainerPort> result;
    if (ports == nullptr || !ports->is_array()) {
        return result;
    }
    for (const auto& entry : *ports) {
        const auto host = parseInteger(member(entry, "host_port"));
        const auto inner = parseInteger(member(entry, "container_port"));
        // Checked while the numbers are still wide, so the int casts below cannot cut them. Zero
        // is accepted on both sides, and a bad entry is skipped alone.
        if (!host || !inner || *host < 0 || *host > 65535 || *inner < 0 || *inner > 65535) {
            continue;
        }
        ContainerPort port;
        port.hostAddress = text(entry, "host_ip").value_or(QString());
        port.hostPort = int(*host);
        port.containerPort = int(*inner);
        port.transport = text(entry, "protocol").value_or(QStringLiteral("tcp")).toLower();
        const auto range = parseInteger(member(entry, "range"));
        // An absent range, 0 and 1 all mean a single port; 5 gives 5, and 100000 is capped to
        // 65536 before the cast.
        port.count = (range && *range >= 2) ? int(std::min<std::int64_t>(*range, 65536)) : 1;
        result.push_back(port);
    }
    return result;
}

}  // namespace

// No value means the text could not be read as JSON objects; an empty vector means it was read but
// held no named container.
std::optional<std::vector<ContainerSummary>> parsePodmanContainerList(const QString& textValue) {
    const auto objects = container_json::parseJSONObjects(textValue);
    if (!objects) {
        return std::nullopt;
    }
    std::vector<ContainerSummary> containers;
    for (const auto& element : *objects) {
        std::optional<QString> name;
        // The order of these tests matters: indexing an empty constant array is undefined, and
        // get<std::string>() throws on a value that is not a string.
        if (const nlohmann::json* names = member(element, "Names"); names != nullptr && names->is_array() &&
                                                                    !names->empty() && (*names)[0].is_string()) {
            name = QString::fromStdString((*names)[0].get<std::string>());
        }
        if (!name || name->isEmpty()) {
            continue;
        }
        ContainerSummary container;
        // The name serves as the id, which is why elements without one were skipped above;
        // podman's own identifier is kept in fullID.
        container.id = *name;
        container.fullID = text(element, "Id");
        container.image = text(element, "Image").value_or(QString());
        container.state = podmanState(text(element, "State").value_or(QString()));
        container.created = unixDate(member(element, "Created"));
        container.ports = podmanPorts(member(element, "Ports"));
        if (const nlohmann::json* command = member(element, "Command"); command != nullptr && command->is_array()) {
            QStringList words;
            for (const auto& word : *command) {
                if (word.is_string()) {
                    words.append(QString::fromStdString(word.get<std::string>()));
                }
            }
            // Without a single string word the command stays unset rather than becoming an empty
            // line.
            if (!words.isEmpty()) {
                container.command = displayCommandLine(words);
            }
        }
        if (const nlohmann::json* mounts = member(element, "Mounts"); mounts != nullptr && mounts->is_array()) {
            for (const auto& destination : *mounts) {
                if (destination.is_string()) {
                    ContainerMountSummary mount;
                    mount.destination = QString::fromStdString(destination.get<std::string>());
                    container.mounts.push_back(mount);
                }
            }
        }
        if (const nlohmann::json* autoRemove = member(element, "AutoRemove"); autoRemove && autoRemove->is_boolean()) {
            container.removesOnStop = autoRemove->get<bool>();
        }
        containers.push_back(std::move(container));
    }
    sortContainers(containers);
    return containers;
}

std::optional<std::vector<ContainerImageSummary>> parsePodmanImageList(const QString& textValue) {
    const auto objects = container_json::parseJSONObjects(textValue);
    if (!objects) {
        return std::nullopt;
    }
    std::vector<ContainerImageSummary> images;
    for (const auto& element : *objects) {
        std::optional<QString> reference;
        // RepoTags wins over Names, because a reference once found is not replaced. An empty first
        // tag also counts as found, and the identifier then takes its place below.
        for (const char* key : {"RepoTags", "Names"}) {
            const nlohmann::json* tags = member(element, key);
            if (!reference && tags != nullptr && tags->is_array() && !tags->empty() && (*tags)[0].is_string()) {
                reference = QString::fromStdString((*tags)[0].get<std::string>());
            }
        }
        if (!reference || reference->isEmpty()) {
            // An untagged image is still listed under its shortened identifier; without that
            // either, there is nothing to call it and it is skipped.
            if (const auto id = text(element, "Id"); id && !id->isEmpty()) {
                reference = shortIdentifier(*id);
            } else {
                continue;
            }
        }
        ContainerImageSummary image;
        image.reference = *reference;
        image.digest = text(element, "Digest");
        image.size = parseInteger(member(element, "Size"));
        image.created = unixDate(member(element, "Created"));
        images.push_back(std::move(image));
    }
    sortImages(images);
    return images;
}

// Five columns in the order that parsePodmanStats indexes them. Adding or removing one here
// without changing its count check would make it drop every row.
QString podmanStatsTemplate() {
    return QStringLiteral(
        "{{.Name}}\t{{.ContainerStats.CPUNano}}\t{{.ContainerStats.MemUsage}}\t{{.ContainerStats.MemLimit}}\t"
        "{{.ContainerStats.PIDs}}");
}

// Keyed by container name; if a name occurs twice, the later row replaces the earlier one.
std::map<QString, ContainerStatsSnapshot> parsePodmanStats(const QString& textValue) {
    std::map<QString, ContainerStatsSnapshot> snapshots;
    for (const QString& line : textValue.split(u'\n', Qt::SkipEmptyParts)) {
        QString row = line;
        if (row.endsWith(u'\r')) {
            row.chop(1);
        }
        // Empty columns are kept here, unlike empty lines above, so a missing number does not
        // shift the ones after it.
        const QStringList fields = row.split(u'\t');
        if (fields.size() != 5 || fields[0].isEmpty()) {
            continue;
        }
        // Wraps the column in a JSON string so that it goes through the same integer reader as the
        // lists.
        const auto number = [](const QString& field) -> std::optional<std::int64_t> {
            const nlohmann::json value = field.trimmed().toStdString();
            return parseInteger(&value);
        };
        ContainerStatsSnapshot snapshot;
        // Nanoseconds become whole microseconds, rounded down: 1999 gives 1. An unreadable usage
        // or limit counts as 0, whereas an unreadable process count stays absent.
        snapshot.cpuUsageUsec = number(fields[1]).value_or(0) / 1000;
        snapshot.memoryUsageBytes = number(fields[2]).value_or(0);
        snapshot.memoryLimitBytes = number(fields[3]).value_or(0);
        snapshot.processes = number(fields[4]);
        snapshots[fields[0]] = snapshot;
    }
    return snapshots;
}

ContainerSystemStatus parsePodmanInfo(const ContainerCommandResult& result) {
    ContainerSystemStatus status;
    if (result.exitCode != 0) {
        return status;
    }
    const auto objects = container_json::parseJSONObjects(result.standardOutput);
    // A successful exit is not enough: the answer must be exactly one object, or the status is
    // returned as it was created.
    if (!objects || objects->size() != 1) {
        return status;
    }
    status.running = true;
    // A missing version does not undo the running state.
    if (const nlohmann::json* version = member(objects->front(), "version")) {
        status.version = text(*version, "Version");
    }
    return status;
}

}  // namespace brimvale
