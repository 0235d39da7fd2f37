#pragma once

#include "archives/archive_fd.h"
#include "core/cancellation_token.h"

#include <QString>

#include <optional>

namespace brimvale {

// A private working folder for one operation, on the destination's volume: a hidden folder
// ".brimvale-staging-XXXXXX" made inside the destination, holding "contents", where the result
// is built. The finished result is renamed into the destination without replacing anything;
// until then the destination only gains the hidden container, which discard() removes.
class ArchiveStaging {
public:
    // Throws ArchiveFailure.
    explicit ArchiveStaging(const QString& destination);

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
