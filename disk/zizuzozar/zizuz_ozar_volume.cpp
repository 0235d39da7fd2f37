/*
 * Turns the mount table into a sorted list of volumes with name, id, kind and sizes.
 * mountedVolumes first picks candidates from their table entries alone, then queries the source
 * for each and drops repeated devices and places that cannot be read or measured. System facts
 * come through the VolumeSource passed in, and nothing is kept between calls, so volumeMountedAt
 * repeats the whole pass to find one volume.
 */
#include "disk/zizuzozar/zizuz_ozar_volume.h"



#include <algorithm>
#include <limits>

namespace brimvale {

namespace {

// Places the system keeps its own file systems in; never volumes of the user.
bool isSystemPlace(const QString& mountPoint) {
    for (const char* place : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib/docker", "/tmp"}) {
        const QLatin1String p(place);
        // The added slash stops names that only begin alike: /dev/shm is inside /dev, /devices is
        // not.
        if (mountPoint == p || mountPoint.startsWith(p + u'/')) {
            // /run/media/user/stick matches /run but still counts as the user's.
            return !mountPoint.startsWith(QLatin1String("/run/media/"));
        }
    }
    return false;
}

// The folder itself does not count as inside: with /media in the list, /media/stick matches and
// /media does not.
bool isInsideAny(const QString& path, const std::vector<QString>& folders) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const QString& folder) { return path.startsWith(folder + u'/'); });
}

std::optional<std::int64_t> product(std::uint64_t count, std::uint64_t size) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Dividing first tests for overflow without causing it. With a size of 4096, counts up to
    // 2251799813685247 fit. A size of 0 skips the division and gives 0.
    if (size != 0 && count > kMax / size) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(count * size);
}

}  // namespace

std::optional<std::int64_t> usedBytes(const VolumeSpace& space) {
    // The counts are unsigned, so subtracting a larger free count would wrap to a huge number.
    // With 100 blocks, 40 free and a size of 4096, the result is 245760.
    if (space.blocks < space.freeBlocks) {
        return std::nullopt;
    }
    return product(space.blocks - space.freeBlocks, space.fragmentSize);
}

std::optional<std::int64_t> totalBytes(const VolumeSpace& space) {
    return product(space.blocks, space.fragmentSize);
}

std::vector<ZizuzOzarVolume> mountedVolumes(VolumeSource& source) {
    const auto table = source.mountTable();
    const auto removableFolders = source.removableMountFolders();
    std::vector<const MountEntry*> candidates;
    // The startup volume first: the last mount stacked on "/" is the one seen there.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->mountPoint == QLatin1String("/")) {
            candidates.push_back(&*it);
            break;
        }
    }
    for (const auto& entry : table) {
        // "/" was taken above without these tests, so a startup volume whose source is not under
        // /dev/ is still listed.
        if (entry.mountPoint == QLatin1String("/") || entry.isNetwork() || isSystemPlace(entry.mountPoint) ||
            !entry.source.startsWith(QLatin1String("/dev/")) || entry.source.startsWith(QLatin1String("/dev/loop")) ||
            entry.root != QLatin1String("/")) {
            continue;
        }
        candidates.push_back(&entry);
    }
    std::vector<ZizuzOzarVolume> volumes;
    std::vector<QString> devices;
    for (const MountEntry* entry : candidates) {
        const bool startup = entry->mountPoint == QLatin1String("/");
        // A file system mounted at two places is offered once, at the first.
        if (std::find(devices.begin(), devices.end(), entry->device) != devices.end()) {
            continue;
        }
        if (!source.isReadable(entry->mountPoint)) {
            continue;
        }
        const auto space = source.space(entry->mountPoint);
        if (!space) {
            continue;
        }
        // Recorded only once the place proved readable and measurable, so a device that fails at
        // its first mount can still be offered at a later one.
        devices.push_back(entry->device);
        ZizuzOzarVolume volume;
        volume.url = entry->mountPoint;
        const bool device = entry->source.startsWith(QLatin1String("/dev/"));
        volume.filesystemUUID = device ? source.filesystemUUID(entry->source) : std::nullopt;
        // The two halves of fsid are written as signed numbers. Without a UUID, 0x00000001FFFFFFFF
        // gives "/-1:1".
        volume.id = volume.filesystemUUID.value_or(QString()) + u'/' +
                    QString::number(static_cast<std::int32_t>(space->fsid & 0xFFFFFFFFu)) + u':' +
                    QString::number(static_cast<std::int32_t>(space->fsid >> 32));
        const auto label = device ? source.label(entry->source) : std::nullopt;
        if (label && !label->isEmpty()) {
            volume.name = *label;
        } else if (startup) {
            volume.name = source.startupName();
        } else {
            // The last part of the path: /mnt/data becomes "data".
            volume.name = entry->mountPoint.mid(entry->mountPoint.lastIndexOf(u'/') + 1);
        }
        volume.totalBytes = totalBytes(*space);
        volume.usedBytes = usedBytes(*space);
        // A volume that is neither startup nor external keeps the kind it was constructed with.
        if (startup) {
            volume.kind = DiskCleanupVolume::Kind::startup;
        } else if (source.isRemovable(entry->device) || isInsideAny(entry->mountPoint, removableFolders)) {
            volume.kind = DiskCleanupVolume::Kind::external;
        }
        volumes.push_back(std::move(volume));
    }
    // Stable, so volumes that tie keep the order of the candidates.
    std::stable_sort(volumes.begin(), volumes.end(), [](const ZizuzOzarVolume& a, const ZizuzOzarVolume& b) {
        return precedesInVolumeOrder(DiskCleanupVolume{a.url, a.name, a.kind}, DiskCleanupVolume{b.url, b.name, b.kind});
    });
    return volumes;
}

std::optional<ZizuzOzarVolume> volumeMountedAt(VolumeSource& source, const QString& mountPoint) {
    for (ZizuzOzarVolume& volume : mountedVolumes(source)) {
        // Compared as plain text, so a trailing slash in mountPoint prevents a match.
        if (volume.url == mountPoint) {
            return std::move(volume);
        }
    }
    return std::nullopt;
}

}  // namespace brimvale
