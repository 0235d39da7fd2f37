#pragma once

#include "archives/archive_fd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <optional>

namespace brimvale {

// Who made a staging container: written into it as "owner" when it is made, so a container left
// by a process that was killed can be told from one that an operation still uses.
struct StagingOwner {
    pid_t pid = 0;
    QByteArray bootId;
    // Clock ticks after boot at which the process started, so a reused process id is not taken
    // for the process that made the container.
    quint64 startTime = 0;

    QByteArray serialized() const;
    static std::optional<StagingOwner> parse(const QByteArray& text);
    // This process, or nothing when /proc does not tell.
    static std::optional<StagingOwner> current();
    // True only when the owner is certainly gone: another boot, no such process, or a process
    // with that id that started at another time.
    bool isGone() const;
};

// The name of the owner record inside a staging container.
inline constexpr const char* kStagingOwnerName = "owner";
// The prefix every staging container's name starts with.
inline constexpr const char* kStagingPrefix = ".brimvale-staging-";

// Removes the staging containers in `destination` that this user owns and whose recorded owner
// is gone, and returns their names. Leaves everything else alone: other names, links, items
// that are not folders, folders of other users or with group or other permissions, containers
// without a readable owner record, and containers whose owner still runs. Never throws.
QStringList removeAbandonedStaging(const QString& destination) noexcept;

}  // namespace brimvale
