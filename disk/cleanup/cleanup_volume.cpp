/*
 * Sorts scanned paths and clean-up results onto the mounted volumes that hold them. A lookup asks
 * its probe for a path's device, climbs to parent folders until one answers, and remembers one
 * volume per device. The split sends the findings, read issues and protected roots of a result
 * through that lookup, collects them into one part per volume and sorts the finished table. The
 * lookup holds its probe by reference, so the probe must outlive it, and the cache reflects the
 * mounts as they were when each device was first met.
 */
#include "disk/cleanup/cleanup_volume.h"

#include "disk/cleanup/mount_table.h"
#include "platform/files/file_status.h"
#include "platform/files/posix_error.h"

#include <QCollator>
#include <QLocale>

#include <pwd.h>
#include <unistd.h>

namespace brimvale {

namespace {

// A slash at index 0 and no slash at all both give "/", so repeated calls always end there:
// "/srv/data" gives "/srv", then "/".
QString parentOf(const QString& path) {
    const auto slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The second search starts just past the separator, so for the folder "/media/x" the path
// "/media/x/Stick" passes, while "/media/x/Stick/sub" and the bare "/media/x/" fail.
bool isDirectlyInside(const QString& path, const QString& folder) {
    return path.startsWith(folder + u'/') && path.indexOf(u'/', folder.size() + 1) < 0 && path.size() > folder.size() + 1;
}

std::vector<QString> userRemovableFolders() {
    QString user;
    // The entry lives in storage that a later passwd call may overwrite, so the name is copied at
    // once.
    if (const passwd* entry = ::getpwuid(::getuid())) {
        user = QString::fromLocal8Bit(entry->pw_name);
    }
    // An empty name would turn the first folder into "/media/" itself. Returning no folders means
    // that no mount counts as removable.
    if (user.isEmpty()) {
        return {};
    }
    return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
}

class SystemVolumeProbe final : public CleanupVolumeProbe {
public:
    std::optional<std::int32_t> deviceOf(const QString& path) override {
        try {
            return statusOfPath(path).device;
        } catch (const PosixError&) {
            // A failed status becomes "no device", which makes volumeContaining try the parent
            // folder instead of failing the whole lookup.
            return std::nullopt;
        }
    }
    // Reads the mount table afresh on each call, so the lookup asks only for devices it has not
    // cached. The name stays unset, and makeCleanupVolume then takes it from the mount point.
    std::optional<CleanupVolumeValues> valuesOf(const QString& path) override {
        const auto mounts = readMountTable();
        const MountEntry* mount = mountContaining(mounts, path);
        if (!mount) {
            return std::nullopt;
        }
        CleanupVolumeValues values;
        values.volumeURL = mount->mountPoint;
        values.local = !mount->isNetwork();
        bool removable = false;
        for (const auto& folder : removableMountFolders()) {
            removable = removable || isDirectlyInside(mount->mountPoint, folder);
        }
        // Internal is judged by place alone: a mount that is not a direct child of a removable
        // folder counts as internal, whatever the hardware.
        values.internal = !removable;
        return values;
    }
    std::vector<QString> removableMountFolders() override { return userRemovableFolders(); }
};

}  // namespace

std::unique_ptr<CleanupVolumeProbe> CleanupVolumeProbe::system() {
    return std::make_unique<SystemVolumeProbe>();
}

// The bounds follow the enum's values 0 to 2. Without them, 3 would be cast to a Kind that has no
// enumerator.
std::optional<DiskCleanupVolume::Kind> DiskCleanupVolume::kindFromRawValue(int raw) {
    if (raw < 0 || raw > 2) {
        return std::nullopt;
    }
    return static_cast<Kind>(raw);
}

// The mount path becomes the id. A given name wins over the last path component, and "/" without a
// given name keeps an empty one.
DiskCleanupVolume makeCleanupVolume(const QString& volumeURL, const std::optional<CleanupVolumeValues>& values,
                                    const std::vector<QString>& removableMountFolders) {
    DiskCleanupVolume volume;
    volume.id = volumeURL;
    if (values && values->name) {
        volume.name = *values->name;
    } else if (volumeURL != QLatin1String("/")) {
        volume.name = volumeURL.mid(volumeURL.lastIndexOf(u'/') + 1);
    }
    // The root is tested first, so it is the startup volume even when its values are missing.
    if (volumeURL == QLatin1String("/")) {
        // A missing value counts against the volume: it can be external only when it is known to
        // be both local and not internal.
        volume.kind = DiskCleanupVolume::Kind::startup;
    } else if (!values || !values->internal || *values->internal || !values->local || !*values->local) {
        volume.kind = DiskCleanupVolume::Kind::other;
    } else {
        volume.kind = DiskCleanupVolume::Kind::other;
        for (const auto& folder : removableMountFolders) {
            if (volumeURL.startsWith(folder + u'/')) {
                volume.kind = DiskCleanupVolume::Kind::external;
            }
        }
    }
    return volume;
}

// Seeds the cache with the startup volume, so paths on its device need no values. If "/" has no
// device the cache starts empty, and volumeContaining still ends at startup_.
CleanupVolumeLookup::CleanupVolumeLookup(CleanupVolumeProbe& probe)
    : probe_(probe), removableFolders_(probe.removableMountFolders()) {
    startup_ = makeCleanupVolume(QStringLiteral("/"), probe_.valuesOf(QStringLiteral("/")), removableFolders_);
    if (const auto device = probe_.deviceOf(QStringLiteral("/"))) {
        cache_[*device] = startup_;
    }
}

// Climbs from the path towards "/" and returns the volume of the first folder that has a cached
// device or a known mount point.
DiskCleanupVolume CleanupVolumeLookup::volumeContaining(const QString& path) {
    std::optional<DiskCleanupVolume> fallback;
    QString fallbackFolder;
    // Prepares the answer for a disk that is no longer there: "Gone/x" below a removable folder
    // yields a volume with "Gone" as its name and kind other.
    for (const auto& folder : removableFolders_) {
        if (path.startsWith(folder + u'/')) {
            const QString name = path.mid(folder.size() + 1).section(u'/', 0, 0);
            if (!name.isEmpty()) {
                fallback = DiskCleanupVolume{folder + u'/' + name, name, DiskCleanupVolume::Kind::other};
                fallbackFolder = folder;
            }
        }
    }
    QString current = path;
    for (;;) {
        // Must come before the device query. The removable folder itself normally lies on another
        // volume, often the startup one, which would then be credited with the absent disk's
        // files.
        if (fallback && current == fallbackFolder) {
            return *fallback;
        }
        if (const auto device = probe_.deviceOf(current)) {
            if (const auto cached = cache_.find(*device); cached != cache_.end()) {
                return cached->second;
            }
            const auto values = probe_.valuesOf(current);
            if (values && values->volumeURL) {
                // Reusing startup_ keeps the two equal in every field. splitResultsByVolume
                // compares whole volumes, so a differing name would open a second row for "/".
                const DiskCleanupVolume volume = *values->volumeURL == QLatin1String("/")
                                                     ? startup_
                                                     : makeCleanupVolume(*values->volumeURL, values, removableFolders_);
                cache_[*device] = volume;
                return volume;
            }
        }
        if (current == QLatin1String("/") || current.isEmpty()) {
            return startup_;
        }
        current = parentOf(current);
    }
}

// Orders by kind, in the order of the enum's values, then by name. Numeric, case-insensitive
// collation puts "backup 2" before "Backup 10".
bool precedesInVolumeOrder(const DiskCleanupVolume& a, const DiskCleanupVolume& b) {
    if (a.kind != b.kind) {
        return static_cast<int>(a.kind) < static_cast<int>(b.kind);
    }
    // The C locale's collation knows no numeric mode; names are then ordered as English reads them.
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const int order = collator.compare(a.name, b.name);
    if (order != 0) {
        return order < 0;
    }
    // The mount path settles equal names, so two disks with the same name keep a fixed order.
    return a.id < b.id;
}

std::vector<DiskCleanupVolumeResult> splitResultsByVolume(const std::vector<DiskCleanupResult>& results,
                                                          CleanupVolumeLookup& lookup) {
    std::vector<DiskCleanupVolumeResult> table;
    // Finds or appends the row of a volume. The reference holds only until the next append, so
    // callers use it at once.
    const auto slotOf = [&](const DiskCleanupVolume& volume) -> DiskCleanupVolumeResult& {
        for (auto& entry : table) {
            if (entry.volume == volume) {
                return entry;
            }
        }
        table.push_back({volume, {}});
        return table.back();
    };
    // Gives the startup volume a row even when there are no results.
    slotOf(lookup.startupVolume());

    for (const auto& result : results) {
        std::vector<std::pair<DiskCleanupVolume, DiskCleanupResult>> parts;
        // Same find-or-append for one result. A new part copies only the rule; the counts are
        // filled in later, on a single part.
        const auto partOf = [&](const DiskCleanupVolume& volume) -> DiskCleanupResult& {
            for (auto& [v, part] : parts) {
                if (v == volume) {
                    return part;
                }
            }
            DiskCleanupResult part;
            part.rule = result.rule;
            parts.emplace_back(volume, std::move(part));
            return parts.back().second;
        };
        for (const auto& finding : result.findings) {
            partOf(lookup.volumeContaining(finding.url)).findings.push_back(finding);
        }
        for (const auto& issue : result.readIssues) {
            partOf(lookup.volumeContaining(issue.path)).readIssues.push_back(issue);
        }
        for (const auto& root : result.protectedRoots) {
            partOf(lookup.volumeContaining(root)).protectedRoots.push_back(root);
        }
        // The protected count and the skipped flag carry no path, so one volume has to own them:
        // that of the scope's folder, that of a skipped custom directory, or else the startup
        // volume.
        DiskCleanupVolume own = lookup.startupVolume();
        if (const auto* children = std::get_if<DiskCleanupRule::Children>(&result.rule.scope)) {
            own = lookup.volumeContaining(children->folder);
        } else if (const auto* derived = std::get_if<DiskCleanupRule::DerivedData>(&result.rule.scope);
                   derived && result.skippedCustomDerivedData && derived->custom &&
                   derived->custom->kind == CustomDerivedDataLocation::Kind::directory) {
            own = lookup.volumeContaining(derived->custom->path);
        }
        // Without this a result that has only counts, or nothing at all, would vanish: three
        // protected items and no findings still need a part.
        if (parts.empty() || result.protectedItems > 0 || result.skippedCustomDerivedData) {
            partOf(own);
        }
        for (auto& [volume, part] : parts) {
            // Only the owning part gets the counts; copying them to every part would multiply them
            // when volumes are summed.
            if (volume == own) {
                part.protectedItems = result.protectedItems;
                part.skippedCustomDerivedData = result.skippedCustomDerivedData;
            }
            slotOf(volume).rules.push_back(std::move(part));
        }
    }
    std::stable_sort(table.begin(), table.end(),
                     [](const auto& a, const auto& b) { return precedesInVolumeOrder(a.volume, b.volume); });
    return table;
}

std::int64_t cleanableBytes(const std::vector<DiskCleanupResult>& results) {
    std::int64_t total = 0;
    for (const auto& result : results) {
        // Kept rules may have findings, but their bytes are not offered for cleaning.
        if (result.rule.risk == DiskCleanupRisk::kept) {
            continue;
        }
        for (const auto& finding : result.findings) {
            total = saturatingAdd(total, finding.bytes);
        }
    }
    return total;
}

std::vector<QString> writableVolumeRoots() {
    const auto folders = userRemovableFolders();
    std::vector<QString> roots;
    for (const auto& mount : readMountTable()) {
        bool inside = false;
        for (const auto& folder : folders) {
            inside = inside || isDirectlyInside(mount.mountPoint, folder);
        }
        // Mounts stacked on one point appear several times in the table; only the first that
        // passes the other tests is added.
        if (inside && !mount.isNetwork() && !mount.isReadOnly() &&
            std::find(roots.begin(), roots.end(), mount.mountPoint) == roots.end()) {
            roots.push_back(mount.mountPoint);
        }
    }
    return roots;
}

}  // namespace brimvale
