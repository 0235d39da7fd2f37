#pragma once

#include "archives/archive_fd.h"
#include "core/cancellation_token.h"

#include <QString>

#include <functional>
#include <optional>

namespace brimvale {

// A private working folder for one operation, on the destination's volume: a hidden folder
// ".brimvale-staging-XXXXXX" made inside the destination, holding "contents", where the result
// is built. The finished result is renamed into the destination without replacing anything;
// until then the destination only gains the hidden container, which discard() removes. The
// container also holds "owner" (process id, boot id, start time), so that a container left by a
// killed process can be recognised and removed later (removeAbandonedStaging).
class ArchiveStaging {
public:
    // Throws ArchiveFailure. `afterContents` runs last, with the container, once "contents" is
    // made; when it throws, the container is removed and the failure passed on (tests use it to
    // make the last step fail).
    explicit ArchiveStaging(const QString& destination,
                            const std::function<void(const ArchiveFD&)>& afterContents = {});

    // Moves `source` (a name inside contents) or, without one, the whole contents folder into
    // the destination as `finalName`; with keepBoth a taken name becomes "name 2.ext" and so on.
    // Returns the published path. Throws ArchiveFailure or CancellationError.
    QString publish(const std::optional<QString>& source, const QString& finalName, bool keepBoth,
                    const CancellationToken& cancellation);
    // Never throws; called at the end of every operation.
    void discard() noexcept;

    const ArchiveFD& parent() const { return parent_; }
    const ArchiveFD& directory() const { return directory_; }
    const QString& destination() const { return destination_; }

private:
    ArchiveFD parent_;
    ArchiveFD directory_;
    QString destination_;
    ArchiveFD temporaryParent_;
    ArchiveFD container_;
    QString name_;
};

}  // namespace brimvale
