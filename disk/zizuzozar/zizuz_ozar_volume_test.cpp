/*
 * Checks which mounts become offered volumes, first against a scripted source and then against the
 * running system. The fake answers from plain containers that a test fills before it calls
 * mountedVolumes, so kinds, order, names and sizes can be stated exactly. The last test starts
 * findmnt and df and compares their answers with the system source, so it needs both programs and
 * a root file system that is offered.
 */
#include "disk/zizuzozar/zizuz_ozar_volume.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace brimvale {
namespace {

class FakeVolumeSource : public VolumeSource {
public:
    std::vector<MountEntry> mountTable() override { return mounts; }
    std::optional<VolumeSpace> space(const QString& mountPoint) override {
        if (unstattable.count(mountPoint)) {
            return std::nullopt;
        }
        // Each mount point gets the same numbers. The fsid has 1 in its low half and 2 in its high
        // half, which an id shows as "1:2". With 1000 blocks and 250 free, 750 × 4096 = 3072000
        // bytes are used.
        return VolumeSpace{0x0000000200000001ull, 1000, 250, 4096};
    }
    bool isReadable(const QString& mountPoint) override { return !unreadable.count(mountPoint); }
    std::optional<QString> filesystemUUID(const QString& device) override {
        // Only the startup device has a UUID, so the other volumes show what an id looks like
        // without one.
        return device == QLatin1String("/dev/sda1") ? std::optional<QString>(QStringLiteral("u-1")) : std::nullopt;
    }
    std::optional<QString> label(const QString& device) override {
        const auto found = labels.find(device);
        return found == labels.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    bool isRemovable(const QString& device) override { return removable.count(device) > 0; }
    // A mount below this folder is expected to be external even when isRemovable says no.
    std::vector<QString> removableMountFolders() override { return {QStringLiteral("/media/ann")}; }
    QString startupName() override { return QStringLiteral("host"); }

    // The defaults describe a file system mounted whole; a `root` other than "/" makes the entry a
    // bind mount of that folder.
    void mount(const char* device, const char* source, const char* point, const char* type = "ext4",
               const char* root = "/") {
        MountEntry entry;
        entry.device = QString::fromLatin1(device);
        entry.source = QString::fromLatin1(source);
        entry.mountPoint = QString::fromUtf8(point);
        entry.fileSystemType = QString::fromLatin1(type);
        entry.root = QString::fromLatin1(root);
        mounts.push_back(entry);
    }

    std::vector<MountEntry> mounts;
    std::set<QString> unreadable;
    std::set<QString> unstattable;
    std::set<QString> removable;
    std::map<QString, QString> labels;
};

TEST(ZizuzOzarVolumes, OfferedVolumesTheirKindsAndOrder) {
    FakeVolumeSource source;
    // The table is deliberately out of order, so the expected order cannot come from the mount
    // table itself.
    source.mount("8:3", "/dev/sdb1", "/media/ann/Disk 10");
    source.mount("0:5", "proc", "/proc", "proc");
    source.mount("8:1", "/dev/sda1", "/");
    source.mount("8:4", "/dev/sdc1", "/media/ann/disk 9");
    source.mount("8:5", "/dev/sdd1", "/data");
    source.mount("8:6", "/dev/sde1", "/srv/Backup");
    source.mount("8:1", "/dev/sda1", "/home/ann/bound", "ext4", "/home");  // a bind mount of a folder
    // Its root is "/", so only the repeated device number 8:1 tells this entry from a volume to
    // offer.
    source.mount("8:1", "/dev/sda1", "/mnt/again");                          // the startup file system again
    source.mount("7:0", "/dev/loop0", "/mnt/image", "squashfs");            // a disk image
    source.mount("0:40", "server:/x", "/mnt/nfs", "nfs4");                   // a network file system
    source.mount("8:7", "/dev/sdf1", "/mnt/locked");
    // A readable ext4 file system on a block device of its own; it is missing from the expected
    // list because of where it is mounted.
    source.mount("8:8", "/dev/sdg1", "/run/user/0/thing");
    source.mount("8:9", "/dev/sdh1", "/mnt/usb");
    source.unreadable.insert(QStringLiteral("/mnt/locked"));
    // /mnt/usb lies outside the removable mount folders, so its external kind rests on this entry
    // alone.
    source.removable.insert(QStringLiteral("8:9"));
    source.labels[QStringLiteral("/dev/sde1")] = QStringLiteral("backup");

    const auto volumes = mountedVolumes(source);
    std::vector<std::pair<QString, DiskCleanupVolume::Kind>> seen;
    for (const auto& v : volumes) {
        seen.emplace_back(v.url, v.kind);
    }
    using K = DiskCleanupVolume::Kind;
    // Kind comes before name: "usb" precedes "backup" because external volumes precede the others.
    // Within a kind, names compare without regard to case and with digits as numbers, so "disk 9"
    // precedes "Disk 10". "backup" precedes "data" by name, although the path /data would sort
    // before /srv/Backup.
    const std::vector<std::pair<QString, K>> expected{
        {QStringLiteral("/"), K::startup},
        {QStringLiteral("/media/ann/disk 9"), K::external},
        {QStringLiteral("/media/ann/Disk 10"), K::external},
        {QStringLiteral("/mnt/usb"), K::external},
        {QStringLiteral("/srv/Backup"), K::other},  // named "backup" by its label
        {QStringLiteral("/data"), K::other},
    };
    // A fatal check, because the loop indexes both lists up to the expected size.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i].first) << i;
        EXPECT_EQ(seen[i].second, expected[i].second) << i;
    }
    // /dev/sda1 has no label here, so the name falls back to startupName().
    EXPECT_EQ(volumes[0].name, QStringLiteral("host"));
    EXPECT_EQ(volumes[0].id, QStringLiteral("u-1/1:2"));
    EXPECT_EQ(volumes[0].filesystemUUID, QStringLiteral("u-1"));
    // Without a UUID the part before the slash is empty, but the slash stays.
    EXPECT_EQ(volumes[1].id, QStringLiteral("/1:2"));
    EXPECT_EQ(volumes[0].totalBytes, 4096000);
    EXPECT_EQ(volumes[0].usedBytes, 750 * 4096);
}

TEST(ZizuzOzarVolumes, SpaceThatDoesNotAddUpIsAbsent) {
    // More free blocks than blocks: an unsigned subtraction would wrap to a huge figure, so the
    // answer is none.
    EXPECT_EQ(usedBytes(VolumeSpace{0, 10, 20, 4096}), std::nullopt);
    // The block count fits 64 bits, but its product with 4096 does not.
    EXPECT_EQ(usedBytes(VolumeSpace{0, ~0ull, 0, 4096}), std::nullopt);
    // An entirely free file system has zero bytes used, which is a value and not an absent one.
    EXPECT_EQ(usedBytes(VolumeSpace{0, 10, 10, 4096}), 0);
    EXPECT_EQ(totalBytes(VolumeSpace{0, ~0ull, 0, 4096}), std::nullopt);
}

// Waits without a time limit. The checks are not fatal, so the output is returned even after a
// failure and the caller must check its shape.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

TEST(ZizuzOzarVolumes, TheSystemListAgreesWithFindmntAndDf) {
    const auto source = VolumeSource::system();
    const auto volumes = mountedVolumes(*source);
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front().url, QStringLiteral("/"));
    EXPECT_EQ(volumes.front().kind, DiskCleanupVolume::Kind::startup);

    std::map<QString, QString> targets;  // mount point -> source, from findmnt
    const auto listing = QJsonDocument::fromJson(
        run(QStringLiteral("findmnt"), {QStringLiteral("-J"), QStringLiteral("-l"), QStringLiteral("-o"),
                                        QStringLiteral("TARGET,SOURCE")}));
    // The -l option makes findmnt list mounts flat; as a tree, submounts would be nested inside
    // their parents and this loop over the top level would miss them.
    for (const auto& item : listing.object().value(QStringLiteral("filesystems")).toArray()) {
        targets[item.toObject().value(QStringLiteral("target")).toString()] =
            item.toObject().value(QStringLiteral("source")).toString();
    }
    // df prints a heading and then one row, so value(1) picks the row; -B1 gives its figures in
    // bytes.
    for (const auto& volume : volumes) {
        EXPECT_TRUE(targets.count(volume.url)) << volume.url.toStdString();
        // df counts used space as we do: blocks less free blocks.
        const auto columns = QString::fromUtf8(run(QStringLiteral("df"), {QStringLiteral("-B1"),
                                                                          QStringLiteral("--output=size,used"), volume.url}))
                                 .split(u'\n', Qt::SkipEmptyParts)
                                 .value(1)
                                 .split(u' ', Qt::SkipEmptyParts);
        // If df printed no row, value(1) is an empty string and the split has no columns, so this
        // stops the test before the indexing below.
        ASSERT_EQ(columns.size(), 2);
        EXPECT_EQ(volume.totalBytes, columns[0].toLongLong()) << volume.url.toStdString();
        // Files written meanwhile by other tests move the used figure a little.
        ASSERT_TRUE(volume.usedBytes);
        // The margin is 512 MiB either way; the total above must match exactly.
        EXPECT_NEAR(static_cast<double>(*volume.usedBytes), columns[1].toDouble(), 512.0 * 1024 * 1024)
            << volume.url.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
