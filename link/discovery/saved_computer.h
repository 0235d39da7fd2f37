#pragma once

#include "foundation/connections/saved_mac_connection.h"
#include "link/wire/saved_task.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace brimvale {

// A computer the controller remembers. The device rows merge these with the computers found
// nearby, so the value lives here, below the controller's library that stores them.
struct SavedComputer {
    QString id;
    SavedMacConnection connection;
    bool favorite = false;
    QDateTime usedAt;
    std::vector<SavedTask> tasks;

    // "service:" name "|" type "|" domain, or "ip:" and the normalised address (a host name in
    // lower case).
    static QString identifier(const SavedMacConnection& connection);

    bool operator==(const SavedComputer&) const = default;
};

}  // namespace brimvale
