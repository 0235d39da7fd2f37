#pragma once

#include "containers/records/container_records.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace brimvale {

// Readers of podman's own output, into the same records. Tolerant in the same way: missing or
// mistyped members count as absent, entries without a name are left out.

// `podman ps --all --format json`. A container's first name is its id on the page; "exited" and
// "created" read as "stopped", so the page treats them as the states it knows.
std::optional<std::vector<ContainerSummary>> parsePodmanContainerList(const QString& text);
// `podman images --format json`. An image is named by its first tag, else by its short id.
std::optional<std::vector<ContainerImageSummary>> parsePodmanImageList(const QString& text);
// The lines of `podman stats` with the template of podmanStatsTemplate(): name, CPU time in
// nanoseconds, memory in bytes, memory limit in bytes and processes, separated by tabs.
std::map<QString, ContainerStatsSnapshot> parsePodmanStats(const QString& text);
QString podmanStatsTemplate();
// `podman info --format json`: podman has no service, so an answer means running.
ContainerSystemStatus parsePodmanInfo(const ContainerCommandResult& result);

}  // namespace brimvale
