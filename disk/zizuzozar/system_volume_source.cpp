/*
 * Answers questions about volumes from the running system: the mount table, space from statvfs,
 * UUID and label from libblkid, and removability from udev. The source keeps no state between
 * calls, so an answer is looked up when asked for. Failed space and tag lookups come back as an
 * empty optional, failed removability lookups as false.
 */
#include "disk/zizuzozar/zizuz_ozar_volume.h"

#include <QStringList>
#include <QSysInfo>

#include <blkid.h>
#include <libudev.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace brimvale {

namespace {

std::optional<QString> blkidTag(const QString& devicePath, const char* tag) {
    blkid_cache cache = nullptr;
    // "/dev/null" keeps libblkid from writing a cache file of its own.
    if (blkid_get_cache(&cache, "/dev/null") != 0) {
        return std::nullopt;
    }
    char* value = blkid_get_tag_value(cache, tag, devicePath.toUtf8().constData());
    std::optional<QString> result;
    // libblkid returns null when it finds no such tag, and otherwise a string the caller must
    // free; QString has its own copy by then.
    if (value) {
        result = QString::fromUtf8(value);
        std::free(value);
    }
    blkid_put_cache(cache);
    return result;
}

class SystemVolumeSource : public VolumeSource {
public:
    std::vector<MountEntry> mountTable() override { return readMountTable(); }

    std::optional<VolumeSpace> space(const QString& mountPoint) override {
        struct statvfs info {};
        if (::statvfs(mountPoint.toUtf8().constData(), &info) != 0) {
            return std::nullopt;
        }
        // Both block counts are in units of f_frsize, so the three belong together: 1000 blocks of
        // 4096 make 4,096,000 bytes. f_bfree includes the blocks reserved for privileged users.
        return VolumeSpace{info.f_fsid, info.f_blocks, info.f_bfree, info.f_frsize};
    }

    bool isReadable(const QString& mountPoint) override {
        // A directory needs read permission to be listed and execute permission to reach what is
        // inside, so both are asked for.
        return ::access(mountPoint.toUtf8().constData(), R_OK | X_OK) == 0;
    }

    std::optional<QString> filesystemUUID(const QString& devicePath) override { return blkidTag(devicePath, "UUID"); }
    std::optional<QString> label(const QString& devicePath) override { return blkidTag(devicePath, "LABEL"); }

    bool isRemovable(const QString& device) override {
        // The device is a "major:minor" pair: "8:1" becomes block device number makedev(8, 1).
        // Text without exactly one colon is answered with false.
        const auto parts = device.split(u':');
        if (parts.size() != 2) {
            return false;
        }
        std::unique_ptr<udev, decltype(&udev_unref)> context(udev_new(), &udev_unref);
        if (!context) {
            return false;
        }
        std::unique_ptr<udev_device, decltype(&udev_device_unref)> node(
            udev_device_new_from_devnum(context.get(), 'b', makedev(parts[0].toUInt(), parts[1].toUInt())),
            &udev_device_unref);
        if (!node) {
            return false;
        }
        const char* bus = udev_device_get_property_value(node.get(), "ID_BUS");
        // The bus is tested first because the sysfs flag describes the medium, not the drive: an
        // external USB hard disk commonly reports 0 there.
        if (bus && (qstrcmp(bus, "usb") == 0 || qstrcmp(bus, "ieee1394") == 0)) {
            return true;
        }
        // A partition's disk says whether its medium is removable.
        udev_device* disk = udev_device_get_parent_with_subsystem_devtype(node.get(), "block", "disk");
        // A whole disk has no parent of type disk, so it is asked itself. The parent is borrowed
        // from node and must not be unreferenced; it stays valid as long as node does.
        udev_device* holder = disk ? disk : node.get();
        const char* removable = udev_device_get_sysattr_value(holder, "removable");
        return removable && qstrcmp(removable, "1") == 0;
    }

    std::vector<QString> removableMountFolders() override {
        return CleanupVolumeProbe::system()->removableMountFolders();
    }

    QString startupName() override { return QSysInfo::machineHostName(); }
};

}  // namespace

std::unique_ptr<VolumeSource> VolumeSource::system() {
    return std::make_unique<SystemVolumeSource>();
}

}  // namespace brimvale
