#pragma once

#include "disk/cleanup/cleanup_records.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// A volume the clean-up shows results for; its kind is also the explorer's volume kind.
struct DiskCleanupVolume {
    enum class Kind { startup = 0, external = 1, other = 2 };

    QString id;  // mount path: "/" for the startup volume
    QString name;
    Kind kind = Kind::other;

    static std::optional<Kind> kindFromRawValue(int raw);
    friend bool operator==(const DiskCleanupVolume&, const DiskCleanupVolume&) = default;
};

struct DiskCleanupVolumeResult {
    DiskCleanupVolume volume;
    std::vector<DiskCleanupResult> rules;
};

// What the system says about the volume holding a path. Every field may be missing.
struct CleanupVolumeValues {
    std::optional<QString> volumeURL;  // the mount point
    std::optional<QString> name;
    std::optional<bool> internal;
    std::optional<bool> local;
};

// Where volume questions go: the device of a path (not following a final link) and the values
// of the volume holding it. The real one reads the file system and /proc/self/mountinfo.
class CleanupVolumeProbe {
public:
    virtual ~CleanupVolumeProbe() = default;
    virtual std::optional<std::int32_t> deviceOf(const QString& path) = 0;
    virtual std::optional<CleanupVolumeValues> valuesOf(const QString& path) = 0;
    // The folders removable disks are mounted in ("/media/<user>", "/run/media/<user>").
    virtual std::vector<QString> removableMountFolders() = 0;

    static std::unique_ptr<CleanupVolumeProbe> system();
};

DiskCleanupVolume makeCleanupVolume(const QString& volumeURL, const std::optional<CleanupVolumeValues>& values,
                                    const std::vector<QString>& removableMountFolders);

// The state of one split: the startup volume and a cache from device to volume.
class CleanupVolumeLookup {
public:
    explicit CleanupVolumeLookup(CleanupVolumeProbe& probe);

    const DiskCleanupVolume& startupVolume() const { return startup_; }
    DiskCleanupVolume volumeContaining(const QString& path);

private:
    CleanupVolumeProbe& probe_;
    std::vector<QString> removableFolders_;
    DiskCleanupVolume startup_;
    std::map<std::int32_t, DiskCleanupVolume> cache_;
};

bool precedesInVolumeOrder(const DiskCleanupVolume& a, const DiskCleanupVolume& b);
// The results of one scan regrouped per volume: the startup volume always, then in volume order.
std::vector<DiskCleanupVolumeResult> splitResultsByVolume(const std::vector<DiskCleanupResult>& results,
                                                          CleanupVolumeLookup& lookup);
// What a clean-up of these results can free: every non-kept finding, without wrapping.
std::int64_t cleanableBytes(const std::vector<DiskCleanupResult>& results);

// The local, writable removable mounts directly inside the removable mount folders, in the
// order the mount table lists them.
std::vector<QString> writableVolumeRoots();

}  // namespace brimvale
