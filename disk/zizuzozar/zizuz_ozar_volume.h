#pragma once

#include "disk/cleanup/cleanup_volume.h"
#include "disk/cleanup/mount_table.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// One mounted volume the explorer offers, and the clean-up home screen shows.
struct ZizuzOzarVolume {
    QString id;  // "<file-system UUID>/<fsid half 0>:<fsid half 1>"
    std::optional<QString> filesystemUUID;
    QString name;
    QString url;  // the mount point
    std::optional<std::int64_t> totalBytes;
    std::optional<std::int64_t> usedBytes;
    DiskCleanupVolume::Kind kind = DiskCleanupVolume::Kind::other;

    friend bool operator==(const ZizuzOzarVolume&, const ZizuzOzarVolume&) = default;
};

// What statvfs says of a mounted file system.
struct VolumeSpace {
    std::uint64_t fsid = 0;
    std::uint64_t blocks = 0;      // in fragments of `fragmentSize`
    std::uint64_t freeBlocks = 0;  // f_bfree, reserved blocks included
    std::uint64_t fragmentSize = 0;
};

// Where the volume list comes from: the mount table, statvfs, the block device's file-system
// UUID and label (libblkid) and whether the device is removable (libudev). Tests hand in a fake.
class VolumeSource {
public:
    virtual ~VolumeSource() = default;
    virtual std::vector<MountEntry> mountTable() = 0;
    virtual std::optional<VolumeSpace> space(const QString& mountPoint) = 0;
    virtual bool isReadable(const QString& mountPoint) = 0;
    virtual std::optional<QString> filesystemUUID(const QString& devicePath) = 0;
    virtual std::optional<QString> label(const QString& devicePath) = 0;
    // A removable disk, or one on a USB or FireWire bus; `device` is "major:minor".
    virtual bool isRemovable(const QString& device) = 0;
    // The folders the desktop mounts removable disks in ("/media/<user>", "/run/media/<user>").
    virtual std::vector<QString> removableMountFolders() = 0;
    // The name the startup volume shows when its file system has no label.
    virtual QString startupName() = 0;

    static std::unique_ptr<VolumeSource> system();
};

// The offered volumes: the startup volume first, then local block-device file systems mounted
// whole (no bind mount of a folder, no loop device, no network or pseudo file system, each
// device once), readable, in volume order.
std::vector<ZizuzOzarVolume> mountedVolumes(VolumeSource& source);
// The offered volume mounted at `mountPoint` as the list describes it now; none when nothing
// that can be scanned is mounted there any more.
std::optional<ZizuzOzarVolume> volumeMountedAt(VolumeSource& source, const QString& mountPoint);
// Used space: (blocks − free blocks) × fragment size; none when it does not fit.
std::optional<std::int64_t> usedBytes(const VolumeSpace& space);
std::optional<std::int64_t> totalBytes(const VolumeSpace& space);

}  // namespace brimvale
