/*
 * Tests the volume lookup, ordering, splitting and byte totals against a table of made-up mounts,
 * and the mount table parser against fixed text and the running system. The volume tests that need
 * a probe build it with machine() and pass it to a lookup, which keeps a reference to it, so the
 * probe is declared first in each test. The last test runs findmnt, so it depends on that tool and
 * on the real mounts of the test process.
 */
#include "disk/cleanup/cleanup_volume.h"

#include "disk/cleanup/mount_table.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace brimvale {
namespace {

using VolumeKind = DiskCleanupVolume::Kind;

// Volumes as a table: mount point -> (device, values). A path lies on the deepest mount point
// that holds it; paths listed in `missing` do not exist.
class FakeVolumeProbe final : public CleanupVolumeProbe {
public:
    struct Mount {
        std::int32_t device;
        CleanupVolumeValues values;
    };
    std::map<QString, Mount> mounts;
    std::set<QString> missing;

    // A missing path hides everything below it too, so a lookup has to climb above the missing
    // folder before it gets a device.
    std::optional<std::int32_t> deviceOf(const QString& path) override {
        for (const auto& gone : missing) {
            if (path == gone || path.startsWith(gone + u'/')) {
                return std::nullopt;
            }
        }
        return mountOf(path).device;
    }
    // Does not consult `missing`; the lookup asks for values only after deviceOf has given a
    // device.
    std::optional<CleanupVolumeValues> valuesOf(const QString& path) override { return mountOf(path).values; }
    std::vector<QString> removableMountFolders() override { return {QStringLiteral("/media/ann")}; }

private:
    // Starts from the root entry, which must exist because at() throws otherwise. The initial
    // length of 1 equals that of "/", so only longer mount points can replace it.
    const Mount& mountOf(const QString& path) const {
        const Mount* best = &mounts.at(QStringLiteral("/"));
        qsizetype length = 1;
        for (const auto& [point, mount] : mounts) {
            // Adding the slash stops a mount point from claiming a sibling whose name merely
            // begins the same way.
            if ((path == point || path.startsWith(point + u'/')) && point.size() > length) {
                best = &mount;
                length = point.size();
            }
        }
        return *best;
    }
};

// The values are listed as mount point, name, internal, local. Stick and Work are removable and
// local, Share is removable but not local, and the data volume is internal. Gone has no mount,
// only a missing path. Each mount has its own device number, because the lookup caches by device.
FakeVolumeProbe machine() {
    FakeVolumeProbe probe;
    probe.mounts[QStringLiteral("/")] = {1, {QStringLiteral("/"), QStringLiteral("Debian"), true, true}};
    probe.mounts[QStringLiteral("/media/ann/Stick")] = {2, {QStringLiteral("/media/ann/Stick"), std::nullopt, false, true}};
    probe.mounts[QStringLiteral("/media/ann/Share")] = {3, {QStringLiteral("/media/ann/Share"), std::nullopt, false, false}};
    probe.mounts[QStringLiteral("/srv/data")] = {4, {QStringLiteral("/srv/data"), QStringLiteral("Data"), true, true}};
    probe.mounts[QStringLiteral("/media/ann/Work")] = {5, {QStringLiteral("/media/ann/Work"), std::nullopt, false, true}};
    probe.missing = {QStringLiteral("/media/ann/Gone")};
    return probe;
}

DiskCleanupRule ruleOf(const char* id, DiskCleanupRisk risk, DiskCleanupRule::Scope scope) {
    return {QString::fromUtf8(id), DiskCleanupGroup::apps, {}, {}, risk, std::move(scope)};
}

DiskCleanupFinding findingAt(const char* path, std::int64_t bytes) {
    return {QString::fromUtf8(path), bytes, std::nullopt, false, {}};
}

// Covers the outcomes of a lookup: the startup volume, a missing disk, an external one, a network
// one and a named internal one.
TEST(CleanupVolume, PathsLieOnTheVolumeOfTheirNearestExistingFolder) {
    auto probe = machine();
    CleanupVolumeLookup lookup(probe);
    EXPECT_EQ(lookup.startupVolume(), (DiskCleanupVolume{QStringLiteral("/"), QStringLiteral("Debian"), VolumeKind::startup}));
    EXPECT_EQ(lookup.volumeContaining(QStringLiteral("/home/ann/.cache/x")).kind, VolumeKind::startup);
    // Neither the file nor its "Gone" folder has a device, so the climb reaches the removable
    // folder and returns the fallback. Without that stop the answer would be the startup volume.
    EXPECT_EQ(lookup.volumeContaining(QStringLiteral("/media/ann/Gone/x")),
              (DiskCleanupVolume{QStringLiteral("/media/ann/Gone"), QStringLiteral("Gone"), VolumeKind::other}));
    // Stick has no name in its values, so "Stick" comes from the end of its mount path.
    EXPECT_EQ(lookup.volumeContaining(QStringLiteral("/media/ann/Stick/a/b")),
              (DiskCleanupVolume{QStringLiteral("/media/ann/Stick"), QStringLiteral("Stick"), VolumeKind::external}));
    // Lies in the removable folder, yet is not external because its values say it is not local.
    EXPECT_EQ(lookup.volumeContaining(QStringLiteral("/media/ann/Share/a")).kind, VolumeKind::other);
    EXPECT_EQ(lookup.volumeContaining(QStringLiteral("/srv/data/a")),
              (DiskCleanupVolume{QStringLiteral("/srv/data"), QStringLiteral("Data"), VolumeKind::other}));
    EXPECT_EQ(DiskCleanupVolume::kindFromRawValue(1), VolumeKind::external);
    EXPECT_EQ(DiskCleanupVolume::kindFromRawValue(3), std::nullopt);
    // Without values the place of the mount point alone does not make a volume external.
    EXPECT_EQ(makeCleanupVolume(QStringLiteral("/media/ann/X"), std::nullopt, {QStringLiteral("/media/ann")}).kind, VolumeKind::other);
}

// The names are chosen to work against the kinds: "zzz" must come first as the startup volume and
// "a" last as kind other. Between the external ones, plain text order would put 10 before 2.
TEST(CleanupVolume, VolumesSortByKindThenNameAsPeopleRead) {
    std::vector<DiskCleanupVolume> volumes = {
        {QStringLiteral("/srv/z"), QStringLiteral("a"), VolumeKind::other},
        {QStringLiteral("/media/ann/b10"), QStringLiteral("Backup 10"), VolumeKind::external},
        {QStringLiteral("/media/ann/b2"), QStringLiteral("backup 2"), VolumeKind::external},
        {QStringLiteral("/"), QStringLiteral("zzz"), VolumeKind::startup},
    };
    std::sort(volumes.begin(), volumes.end(), precedesInVolumeOrder);
    EXPECT_EQ(volumes[0].id, QStringLiteral("/"));
    EXPECT_EQ(volumes[1].name, QStringLiteral("backup 2"));
    EXPECT_EQ(volumes[2].name, QStringLiteral("Backup 10"));
    EXPECT_EQ(volumes[3].kind, VolumeKind::other);
}

// Three results spread over three volumes: one with nothing in it, one with only a protected
// count, and one whose finding, read issue and skipped directory each lie on a different volume.
TEST(CleanupVolume, ResultsSplitPerVolumeWithTheirOwnCountsOnTheirOwnVolume) {
    auto probe = machine();
    CleanupVolumeLookup lookup(probe);
    // Has no paths and no counts, so it can appear only through the rule that an empty result
    // still gets a part, here on the startup volume.
    DiskCleanupResult empty{ruleOf("empty", DiskCleanupRisk::review, DiskCleanupRule::Directories{}), {}, {}, 0, false, {}};
    // Its three protected items must follow the folder of its Children scope to Stick, not fall to
    // the startup volume.
    DiskCleanupResult trash{ruleOf("volumeTrash./media/ann/Stick", DiskCleanupRisk::review,
                                   DiskCleanupRule::Children{QStringLiteral("/media/ann/Stick/.Trashes/1000"), {}, false,
                                                             QStringLiteral("Protected Trash Items")}),
                            {}, {}, 3, false, {}};
    // The finding is on the startup volume, the read issue on Stick and the skipped custom
    // directory on Work, so this one rule yields three parts.
    DiskCleanupResult derived{ruleOf("derivedData", DiskCleanupRisk::review,
                                     DiskCleanupRule::DerivedData{QStringLiteral("/home/ann/DD"),
                                                                  CustomDerivedDataLocation::directory(QStringLiteral("/media/ann/Work/DD"))}),
                              {findingAt("/home/ann/DD/App/Build", 4096)},
                              {{QStringLiteral("/media/ann/Stick/locked"), DiskCleanupReadIssue::Reason::accessDenied}},
                              0,
                              true,
                              {}};
    const auto split = splitResultsByVolume({empty, trash, derived}, lookup);
    // Share and the data volume get no row, since nothing landed on them. Stick precedes Work by
    // name, both being external.
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[0].volume.id, QStringLiteral("/"));
    EXPECT_EQ(split[1].volume.id, QStringLiteral("/media/ann/Stick"));
    EXPECT_EQ(split[2].volume.id, QStringLiteral("/media/ann/Work"));

    ASSERT_EQ(split[0].rules.size(), 2u);
    EXPECT_EQ(split[0].rules[0].rule.id, QStringLiteral("empty"));
    EXPECT_EQ(split[0].rules[1].rule.id, QStringLiteral("derivedData"));
    // The flag belongs to the part on Work, although this part holds the rule's only finding.
    EXPECT_FALSE(split[0].rules[1].skippedCustomDerivedData);
    EXPECT_EQ(split[0].rules[1].findings.size(), 1u);

    ASSERT_EQ(split[1].rules.size(), 2u);
    EXPECT_EQ(split[1].rules[0].protectedItems, 3);
    EXPECT_EQ(split[1].rules[1].readIssues.size(), 1u);
    // This is the derived data part, which Stick has only for the read issue; the count of 3 stays
    // with the trash rule.
    EXPECT_EQ(split[1].rules[1].protectedItems, 0);

    ASSERT_EQ(split[2].rules.size(), 1u);
    EXPECT_TRUE(split[2].rules[0].skippedCustomDerivedData);
    // The part on Work exists just to carry the flag.
    EXPECT_TRUE(split[2].rules[0].findings.empty());
}

TEST(CleanupVolume, CleanableBytesLeaveOutKeptRulesAndNeverWrap) {
    DiskCleanupResult kept{ruleOf("k", DiskCleanupRisk::kept, DiskCleanupRule::Directories{}), {findingAt("/a", 100)}, {}, 0, false, {}};
    EXPECT_EQ(cleanableBytes({kept}), 0);
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // Adding 100 to max - 10 would overflow a signed 64-bit integer, so the total must stop at
    // max.
    DiskCleanupResult huge{ruleOf("h", DiskCleanupRisk::review, DiskCleanupRule::Directories{}),
                           {findingAt("/a", max - 10), findingAt("/b", 100)}, {}, 0, false, {}};
    EXPECT_EQ(cleanableBytes({kept, huge}), max);
}

// The doubled backslashes put a real \040 and \134 into the text, for a space and a backslash. Of
// the five lines, the fourth is too short and the fifth lacks the "-" separator, which leaves
// three mounts.
TEST(MountTable, DecodesEscapedPathsAndSkipsBrokenLines) {
    const QByteArray text =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 8:17 / /media/ann/My\\040Disk rw,nosuid master:2 - vfat /dev/sdb1 rw\n"
        "41 22 0:50 /exports /mnt/share\\134x ro,relatime - nfs4 server:/exports rw\n"
        "broken line\n"
        "42 22 0:51 / /mnt/odd rw\n";
    const auto mounts = parseMountInfo(text);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[1].mountPoint, QStringLiteral("/media/ann/My Disk"));
    EXPECT_EQ(mounts[1].fileSystemType, QStringLiteral("vfat"));
    EXPECT_FALSE(mounts[1].isReadOnly());
    EXPECT_EQ(mounts[2].mountPoint, QStringLiteral("/mnt/share\\x"));
    EXPECT_EQ(mounts[2].root, QStringLiteral("/exports"));
    // The "ro" comes from the per-mount options in the sixth field; the "rw" at the end of that
    // line belongs to the file system and is not consulted.
    EXPECT_TRUE(mounts[2].isReadOnly());
    EXPECT_TRUE(mounts[2].isNetwork());
    EXPECT_EQ(mountContaining(mounts, QStringLiteral("/media/ann/My Disk/a"))->mountId, 40);
    // "My Diskette" begins like "My Disk" but is no path below it, so the root mount, id 22, has
    // to answer.
    EXPECT_EQ(mountContaining(mounts, QStringLiteral("/media/ann/My Diskette"))->mountId, 22);
}

TEST(MountTable, AgreesWithFindmnt) {
    QProcess findmnt;
    // The flat list avoids nested children in the JSON, and the process id makes findmnt read the
    // same mount namespace that readMountTable sees.
    findmnt.start(QStringLiteral("findmnt"), {QStringLiteral("-J"), QStringLiteral("-l"), QStringLiteral("-o"),
                                              QStringLiteral("TARGET,FSTYPE"), QStringLiteral("--task"),
                                              QString::number(QCoreApplication::applicationPid())});
    ASSERT_TRUE(findmnt.waitForFinished(-1));
    ASSERT_EQ(findmnt.exitCode(), 0) << findmnt.readAllStandardError().toStdString();
    const auto listed = QJsonDocument::fromJson(findmnt.readAllStandardOutput()).object().value(QStringLiteral("filesystems")).toArray();
    // A multiset, because mounts stacked on one point can repeat the same pair and the repeats
    // must match as well.
    std::multiset<std::pair<QString, QString>> expected;
    for (const auto& item : listed) {
        expected.emplace(item.toObject().value(QStringLiteral("target")).toString(),
                         item.toObject().value(QStringLiteral("fstype")).toString());
    }
    std::multiset<std::pair<QString, QString>> ours;
    for (const auto& mount : readMountTable()) {
        ours.emplace(mount.mountPoint, mount.fileSystemType);
    }
    // Keeps two empty lists from passing as agreement.
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, expected);
}

}  // namespace
}  // namespace brimvale
