#pragma once

#include "disk/cleanup/cleanup_rule.h"

#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// What the built-in catalogue is made from. Everything that names a place on this machine is a
// field, so a test can build the catalogue over a home tree of its own.
struct CleanupCatalogueInputs {
    QString home;
    std::optional<CustomDerivedDataLocation> customDerivedData;
    std::optional<QString> userCacheDirectory;
    // The startup volume's data root: "/" here, where the system keeps no separate data volume.
    QString startupDataRoot = QStringLiteral("/");
    // The local, writable removable mounts, in the order the volume list gives them.
    std::vector<QString> extraVolumes;
    bool includeUserPreferences = true;
    unsigned userId = 0;
};

// The fixed list of clean-up rules, in scan order: 53 rules, one volume-trash rule per volume
// root and, when a per-user cache folder is known, one last rule for it. Never empty.
std::vector<DiskCleanupRule> buildCleanupRules(const CleanupCatalogueInputs& inputs);
// Rules 33 onward; buildCleanupRules appends them to the first 32.
std::vector<DiskCleanupRule> buildSystemAndPersonalCleanupRules(const CleanupCatalogueInputs& inputs);

// The inputs of this machine and user: the home folder, the real user id, the removable mounts
// and the build tool's setting as given (read by the caller).
CleanupCatalogueInputs currentCatalogueInputs(const QString& home, const std::vector<QString>& extraVolumes,
                                              const std::optional<QString>& xcodeSetting);

}  // namespace brimvale
