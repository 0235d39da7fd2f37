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

    // This desktop's own places. Where set, the per-user caches are looked for in `cacheHome`
    // ($XDG_CACHE_HOME), application data in `dataHome` ($XDG_DATA_HOME, where the platform layer
    // keeps what the other platform keeps in Application Support), the Trash is the freedesktop
    // trash in `dataHome`, the one the explorer moves items to, a volume's trash is its
    // ".Trash-<uid>", temporary files are under /tmp, and the rules whose places exist only on the
    // other platform are left out. Unset: the other platform's places and every rule.
    struct DesktopPlaces {
        QString cacheHome;
        QString dataHome;
    };
    std::optional<DesktopPlaces> desktop;
};

// The rules left out where the desktop's places are used: their places cannot exist here.
bool isOtherPlatformOnlyRule(const QString& id);

// The fixed list of clean-up rules, in scan order: 53 rules, one volume-trash rule per volume
// root and, when a per-user cache folder is known, one last rule for it; with the desktop's
// places, without those `isOtherPlatformOnlyRule` names. Never empty.
std::vector<DiskCleanupRule> buildCleanupRules(const CleanupCatalogueInputs& inputs);
// Rules 33 onward; buildCleanupRules appends them to the first 32.
std::vector<DiskCleanupRule> buildSystemAndPersonalCleanupRules(const CleanupCatalogueInputs& inputs);

// The inputs of this machine and user: the home folder, the real user id, the removable mounts,
// the build tool's setting as given (read by the caller), and the desktop's places from
// $XDG_CACHE_HOME and $XDG_DATA_HOME (absolute values only, as the XDG rules say), else below the
// home folder.
CleanupCatalogueInputs currentCatalogueInputs(const QString& home, const std::vector<QString>& extraVolumes,
                                              const std::optional<QString>& xcodeSetting);

}  // namespace brimvale
