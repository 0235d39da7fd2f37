#pragma once

#include "foundation/connections/saved_mac_endpoint.h"
#include "link/discovery/discovered_mac.h"
#include "link/discovery/saved_computer.h"

#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// One row of the device home screen: a saved computer, or a nearby one that no saved computer
// already stands for.
struct LocalDeviceRow {
    QString id;
    QString name;
    SavedMacEndpoint endpoint;
    std::optional<SavedComputer> saved;

    bool operator==(const LocalDeviceRow&) const = default;

    // Saved computers first, in their order, each address once; then the discovered computers
    // none of whose addresses a row has used yet. A row's id is its normalised address, or the
    // computer's own id when it has none.
    static std::vector<LocalDeviceRow> rows(const std::vector<SavedComputer>& saved,
                                            const std::vector<DiscoveredMac>& discovered);
};

}  // namespace brimvale
