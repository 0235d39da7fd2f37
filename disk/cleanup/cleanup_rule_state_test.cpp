/*
 * Runs the rule state against real files in a temporary directory and compares its accumulators
 * with what the file system reports. Most tests build a small tree, create a fresh state for a
 * review or kept rule, call one operation and look at findings, protectedRoots and readIssues. The
 * mount test needs its own mount namespace, so it works in a forked child that reports failures
 * through its exit status.
 */
#include "disk/cleanup/cleanup_rule_state.h"

#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimvale {
namespace {

using Reason = DiskCleanupReadIssue::Reason;

// Only the risk varies: it decides whether the state treats the rule as kept, and the empty
// directory list plays no part because the tests pass locations directly.
DiskCleanupRule ruleWithRisk(DiskCleanupRisk risk) {
    return DiskCleanupRule{QStringLiteral("test"), DiskCleanupGroup::apps, QStringLiteral("Test"), QString(), risk,
                           DiskCleanupRule::Directories{}};
}

// Each test gets a new fixture and so an empty directory, which QTemporaryDir removes when the
// fixture is destroyed.
class CleanupRuleStateTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return dir_.path() + u'/' + relative; }
    // Creates the parent folders as well and returns the absolute path. The default of 5000 bytes
    // gives a file that takes up space on disk.
    QString make(const QString& relative, const QByteArray& content = QByteArray(5000, 'c')) {
        QDir().mkpath(QFileInfo(path(relative)).path());
        testing::writeFile(path(relative), content);
        return path(relative);
    }
    // Expected sizes are computed from the block count, because how much a file system allocates
    // for a given length differs between systems.
    static std::int64_t allocated(const QString& file) {
        return static_cast<std::int64_t>(statusOfPath(file).blocks) * 512;
    }
    // Review is the default because such a rule lists its files; under kept the list stays empty.
    // No inode is excluded or split.
    CleanupRuleState state(DiskCleanupRisk risk = DiskCleanupRisk::review) {
        return CleanupRuleState(ruleWithRisk(risk), 0, {}, {}, {}, CancellationToken());
    }

    QTemporaryDir dir_;
};

TEST_F(CleanupRuleStateTest, MeasuresAFolderIntoAFindingOfItsSingleLinkFiles) {
    const QString small = make(QStringLiteral("cache/small"), "0123456789");
    const QString big = make(QStringLiteral("cache/sub/big"));
    // An empty file has no blocks, so it must not show up among the files.
    make(QStringLiteral("cache/empty"), QByteArray());
    ASSERT_TRUE(QFile::link(path(QStringLiteral("cache/small")), path(QStringLiteral("cache/link"))));
    auto rule = state();
    rule.measureItem(path(QStringLiteral("cache")), false, std::nullopt);
    ASSERT_EQ(rule.findings.size(), 1u);
    const auto& finding = rule.findings.front();
    // The link to small adds nothing; if it were followed, small would be counted twice.
    EXPECT_EQ(finding.bytes, allocated(small) + allocated(big));
    ASSERT_EQ(finding.files.size(), 2u);
    for (const auto& file : finding.files) {
        EXPECT_TRUE(file.path == small || file.path == big) << file.path.toStdString();
        if (file.path == small) {
            // The length and the space on disk are separate values: 10 bytes long, yet typically a
            // whole file system block on disk.
            EXPECT_EQ(file.logicalBytes, 10);
            EXPECT_EQ(file.bytes, allocated(small));
        }
    }
    // A link met inside a walk is skipped silently, unlike one on the way to the location.
    EXPECT_TRUE(rule.readIssues.empty());
}

TEST_F(CleanupRuleStateTest, HardLinkedFilesCountOnlyWhenEveryLinkIsInside) {
    // Three cases in one item: a and b are the two names of one file, c has its second name
    // outside, and plain has a single name.
    const QString both = make(QStringLiteral("item/a"));
    ASSERT_EQ(::link(both.toUtf8().constData(), path(QStringLiteral("item/b")).toUtf8().constData()), 0);
    const QString half = make(QStringLiteral("item/c"), QByteArray(9000, 'x'));
    ASSERT_EQ(::link(half.toUtf8().constData(), path(QStringLiteral("outside")).toUtf8().constData()), 0);
    make(QStringLiteral("item/plain"), "p");

    auto kept = state(DiskCleanupRisk::kept);
    kept.measureItem(path(QStringLiteral("item")), false, std::nullopt);
    ASSERT_EQ(kept.findings.size(), 1u);
    // The pair is complete with 2 of 2 names and counts once; c has 1 of 2 and adds nothing,
    // although it is the largest file.
    EXPECT_EQ(kept.findings.front().bytes, allocated(both) + allocated(path(QStringLiteral("item/plain"))));
    EXPECT_TRUE(kept.findings.front().files.empty());
    EXPECT_TRUE(kept.protectedRoots.count(path(QStringLiteral("item"))));

    // A rule that is not kept lists single-link files alone, so even the complete pair is missing
    // here.
    auto review = state();
    review.measureItem(path(QStringLiteral("item")), false, std::nullopt);
    ASSERT_EQ(review.findings.size(), 1u);
    ASSERT_EQ(review.findings.front().files.size(), 1u);
    EXPECT_EQ(review.findings.front().files.front().path, path(QStringLiteral("item/plain")));
}

TEST_F(CleanupRuleStateTest, PersonalContentsProtectTheItemWhenChecked) {
    // The personal name belongs to a folder inside the item, not to the item or to the file in it.
    const QString disk = make(QStringLiteral("Downloads/vm/Ubuntu.utm/disk.img"), QByteArray(20000, 'd'));
    const QString other = make(QStringLiteral("Downloads/vm/notes.txt"));
    // Here the item itself has the personal name, and it holds no files.
    QDir().mkpath(path(QStringLiteral("Downloads/backup.sparsebundle")));

    auto checked = state();
    checked.measureItem(path(QStringLiteral("Downloads/vm")), true, std::nullopt);
    checked.measureItem(path(QStringLiteral("Downloads/backup.sparsebundle")), true, std::nullopt);
    EXPECT_TRUE(checked.findings.empty());
    // Both items count as protected, but the bundle has no bytes and so gets no protected finding,
    // which leaves one below.
    EXPECT_EQ(checked.protectedItems, 2);
    EXPECT_TRUE(checked.protectedRoots.count(path(QStringLiteral("Downloads/vm"))));
    EXPECT_TRUE(checked.protectedRoots.count(path(QStringLiteral("Downloads/backup.sparsebundle"))));
    ASSERT_EQ(checked.protectedFindings.size(), 1u);
    // The total covers the whole item, including notes.txt, which is not personal by name.
    EXPECT_EQ(checked.protectedFindings.front().bytes, allocated(disk) + allocated(other));

    // The same folder without the check is an ordinary finding with both files, which shows that
    // the flag makes the difference.
    auto unchecked = state();
    unchecked.measureItem(path(QStringLiteral("Downloads/vm")), false, std::nullopt);
    ASSERT_EQ(unchecked.findings.size(), 1u);
    EXPECT_EQ(unchecked.findings.front().files.size(), 2u);
    EXPECT_FALSE(unchecked.findings.front().checkPersonalContents);
}

TEST_F(CleanupRuleStateTest, ALinkOnTheWayIsReportedAndNotFollowed) {
    make(QStringLiteral("elsewhere/cache/file"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("alias"))));
    auto rule = state();
    // The location itself is not a link; a folder above it is.
    rule.measureItem(path(QStringLiteral("alias/cache")), false, std::nullopt);
    EXPECT_TRUE(rule.findings.empty());
    ASSERT_EQ(rule.readIssues.size(), 1u);
    // The issue names the component where the descent stopped, not the location that was asked
    // for.
    EXPECT_EQ(rule.readIssues.begin()->first, path(QStringLiteral("alias")));
    EXPECT_EQ(rule.readIssues.begin()->second, Reason::linked);

    // A missing folder gives ENOENT, which is not recorded, so the count stays at the one issue
    // from before.
    rule.measureItem(path(QStringLiteral("missing/cache")), false, std::nullopt);
    EXPECT_EQ(rule.readIssues.size(), 1u);
}

TEST_F(CleanupRuleStateTest, StagingFoldersAreNeitherCountedNorEntered) {
    const QString kept = make(QStringLiteral("cache/a"));
    make(QStringLiteral("cache/.brimvale-cleanup-0000/left"));
    // In capitals the name does not match the exact prefix, so a walk enters this folder and
    // counts x next to a.
    make(QStringLiteral("cache/.BRIMVALE-CLEANUP-1111/inner/x"));
    auto rule = state();
    rule.measureItem(path(QStringLiteral("cache")), false, std::nullopt);
    ASSERT_EQ(rule.findings.size(), 1u);
    // Inside a walk the prefix is compared exactly; on the way to a location without case.
    EXPECT_EQ(rule.findings.front().files.size(), 2u);
    // As a location the same folder is refused, because verifiedStatus lowers the name before
    // comparing; the refusal leaves neither a finding nor an issue.
    rule.measureItem(path(QStringLiteral("cache/.BRIMVALE-CLEANUP-1111/inner")), false, std::nullopt);
    EXPECT_EQ(rule.findings.size(), 1u);
    EXPECT_TRUE(rule.readIssues.empty());
    (void)kept;
}

TEST_F(CleanupRuleStateTest, NamesThatAreNotUtf8AreCountedButNeverRecorded) {
    QDir().mkpath(path(QStringLiteral("cache")));
    // The bytes 0xff and 0xfe do not occur in UTF-8, so the name is joined as raw bytes; a QString
    // could not carry it to open.
    const QByteArray bad = path(QStringLiteral("cache/")).toUtf8() + QByteArray("bad\xff\xfe");
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "12345", 5), 5);
    ::close(fd);
    auto review = state();
    review.measureItem(path(QStringLiteral("cache")), false, std::nullopt);
    // The file is not listed, and the total of a review rule is the sum of its list, so it is 0
    // and no finding is made.
    EXPECT_TRUE(review.findings.empty());
    // A kept rule uses the raw total, which does include the file.
    auto kept = state(DiskCleanupRisk::kept);
    kept.measureItem(path(QStringLiteral("cache")), false, std::nullopt);
    ASSERT_EQ(kept.findings.size(), 1u);
    EXPECT_GT(kept.findings.front().bytes, 0);
}

TEST_F(CleanupRuleStateTest, ALocationIsMeasuredOncePerRule) {
    make(QStringLiteral("cache/a"));
    auto rule = state();
    rule.measureItem(path(QStringLiteral("cache")), false, std::nullopt);
    // The path is already in visitedPaths, so the second call returns at once; otherwise there
    // would be two findings for the same space.
    rule.measureItem(path(QStringLiteral("cache")), false, std::nullopt);
    EXPECT_EQ(rule.findings.size(), 1u);
}

TEST_F(CleanupRuleStateTest, ATreeDeeperThanPathMaxIsMeasuredToItsBottom) {
    QDir().mkpath(path(QStringLiteral("deep")));
    int folder = ::open(path(QStringLiteral("deep")).toUtf8().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // A name of 200 bytes stays below the usual limit of 255 for one component, so only the length
    // of the whole path is extreme.
    const QByteArray name(200, 'n');
    // Thirty levels of 201 bytes, slash included, make 6030. A path that long cannot be passed to
    // the system whole, so each folder is made relative to the one above.
    for (int level = 0; level < 30; ++level) {
        ASSERT_EQ(::mkdirat(folder, name.constData(), 0700), 0);
        const int next = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(folder);
        // The parent is closed before moving on, so the descent does not pile up descriptors.
        folder = next;
        ASSERT_GE(folder, 0);
    }
    const int file = ::openat(folder, "bottom", O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "at the bottom", 13), 13);
    ::close(file);
    ::close(folder);

    auto rule = state();
    rule.measureItem(path(QStringLiteral("deep")), false, std::nullopt);
    ASSERT_EQ(rule.findings.size(), 1u);
    ASSERT_EQ(rule.findings.front().files.size(), 1u);
    // 4096 is PATH_MAX on Linux, terminator included; the recorded path is whole and not cut at
    // that length.
    EXPECT_GT(rule.findings.front().files.front().path.size(), 4096);
    EXPECT_EQ(rule.findings.front().files.front().logicalBytes, 13);
}

TEST_F(CleanupRuleStateTest, ChildrenLeaveOutLinksAndKeepOrderOfTheListing) {
    make(QStringLiteral("folder/a"));
    QDir().mkpath(path(QStringLiteral("folder/b")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("folder/a")), path(QStringLiteral("folder/l"))));
    auto rule = state();
    auto children = rule.listChildren(path(QStringLiteral("folder")));
    // The order of a directory listing is up to the file system, so both sides are compared
    // sorted.
    std::sort(children.begin(), children.end());
    // The empty folder b is listed like a file, while the link l is left out.
    EXPECT_EQ(children, (std::vector<QString>{path(QStringLiteral("folder/a")), path(QStringLiteral("folder/b"))}));

    // A missing location yields no children, but under a kept rule its path is protected.
    auto kept = state(DiskCleanupRisk::kept);
    EXPECT_TRUE(kept.listChildren(path(QStringLiteral("nothing"))).empty());
    EXPECT_TRUE(kept.protectedRoots.count(path(QStringLiteral("nothing"))));
}

TEST_F(CleanupRuleStateTest, AHigherReasonReplacesALowerOneAndNeverTheOtherWay) {
    auto rule = state();
    const QString p = QStringLiteral("/x");
    rule.recordErrno(p, EACCES);
    EXPECT_EQ(rule.readIssues.at(p), Reason::accessDenied);
    rule.recordErrno(p, EPERM);
    EXPECT_EQ(rule.readIssues.at(p), Reason::restricted);
    // EIO maps to unavailable, which ranks below restricted and so leaves the entry as it is.
    rule.recordErrno(p, EIO);
    EXPECT_EQ(rule.readIssues.at(p), Reason::restricted);
    // linked outranks restricted, so the EPERM that follows does not replace it.
    rule.recordReason(p, Reason::linked);
    rule.recordErrno(p, EPERM);
    EXPECT_EQ(rule.readIssues.at(p), Reason::linked);
    rule.recordErrno(QStringLiteral("/gone"), ENOENT);
    rule.recordErrno(QStringLiteral("/gone2"), ENOTDIR);
    // Neither missing path made an entry; the one left is /x.
    EXPECT_EQ(rule.readIssues.size(), 1u);
}

TEST_F(CleanupRuleStateTest, ReadsTheHeadOfTheExaminedFileOnly) {
    const QString file = make(QStringLiteral("a.plist"), "<?xml version=\"1.0\"?><plist/>");
    const FileStatus examined = statusOfPath(file);
    auto rule = state();
    EXPECT_EQ(rule.readHead(5, file, examined), QByteArray("<?xml"));
    const QString swapped = make(QStringLiteral("b"), "other");
    // Both files exist until the rename, so their inode numbers are sure to differ; afterwards the
    // old path leads to the other inode.
    ASSERT_EQ(::rename(swapped.toUtf8().constData(), file.toUtf8().constData()), 0);
    EXPECT_EQ(rule.readHead(5, file, examined), std::nullopt);
    ASSERT_TRUE(QFile::remove(file));
    // The target does not exist, but the link is not followed, so the open fails with ELOOP and
    // not with ENOENT.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), file));
    EXPECT_EQ(rule.readHead(5, file, examined), std::nullopt);
    // A file that was swapped or became a link is refused without being reported as a read
    // problem.
    EXPECT_TRUE(rule.readIssues.empty());
}

TEST(CleanupPersonalNames, PackagesAndDiskImagesArePersonal) {
    // Covers upper case, the full name docker.raw and a name with two dots, of which the last one
    // decides.
    for (const char* name : {"Ubuntu.utm", "docker.raw", "Docker.RAW", "Photos.photoslibrary", "disk.VMDK", "a.b.qcow2"}) {
        EXPECT_TRUE(isPersonalContentName(QString::fromUtf8(name))) << name;
    }
    // "utm" has no dot, "raw" is not docker.raw, docker.raw.bak ends in an extension outside the
    // set, and so does setup.dmg.
    for (const char* name : {"utm", "notes.txt", "raw", "docker.raw.bak", "setup.dmg"}) {
        EXPECT_FALSE(isPersonalContentName(QString::fromUtf8(name))) << name;
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// Mounts below a measured folder, in a mount namespace of a forked child so nothing outside the
// test sees them. Returns a bit for every expectation that failed (0 when all held).
int measureAcrossMounts(const QString& root) {
    // A new namespace can start with shared propagation, which would carry the mounts back to the
    // parent; making the whole tree private prevents that.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return 1;
    }
    // The two mounts test different halves of onSameMount: tmpfs has a device of its own, while
    // the bind mount comes from the same directory tree and differs by mount id.
    const QByteArray tmpfs = (root + QStringLiteral("/cache/tmpfs")).toUtf8();
    const QByteArray bind = (root + QStringLiteral("/cache/bind")).toUtf8();
    const QByteArray outside = (root + QStringLiteral("/outside")).toUtf8();
    if (::mount("tmpfs", tmpfs.constData(), "tmpfs", 0, "size=1m") != 0 ||
        ::mount(outside.constData(), bind.constData(), nullptr, MS_BIND, nullptr) != 0) {
        return 2;
    }
    // Written after the mount, so the file lies on the tmpfs and would be counted if the walk
    // entered it.
    QFile inside(QString::fromUtf8(tmpfs) + QStringLiteral("/in-tmpfs"));
    if (!inside.open(QIODevice::WriteOnly) || inside.write(QByteArray(5000, 't')) != 5000) {
        return 4;
    }
    inside.close();
    int failed = 0;
    const auto rule = DiskCleanupRule{QStringLiteral("t"), DiskCleanupGroup::apps, {}, {}, DiskCleanupRisk::review,
                                      DiskCleanupRule::Directories{}};
    CleanupRuleState plain(rule, 0, {}, {}, {}, CancellationToken());
    plain.measureItem(root + QStringLiteral("/cache"), false, std::nullopt);
    // Only a is left: in-tmpfs and the file o behind the bind mount must both be absent.
    if (plain.findings.size() != 1 || plain.findings.front().files.size() != 1 ||
        plain.findings.front().files.front().path != root + QStringLiteral("/cache/a")) {
        failed |= 8;
    }
    if (plain.listChildren(root + QStringLiteral("/cache")) != std::vector<QString>{root + QStringLiteral("/cache/a")}) {
        failed |= 16;
    }
    // A second state is needed because the first has /cache in visitedPaths and would skip it.
    CleanupRuleState checked(rule, 0, {}, {}, {}, CancellationToken());
    checked.measureItem(root + QStringLiteral("/cache"), true, std::nullopt);
    // With the check on, the unseen mounts make the item incomplete, so it is protected and gives
    // no finding.
    if (!checked.findings.empty() || !checked.protectedRoots.count(root + QStringLiteral("/cache"))) {
        failed |= 32;
    }
    // One issue for each mount point, recorded under its own path.
    if (checked.readIssues.size() != 2 ||
        checked.readIssues.count(QString::fromUtf8(tmpfs)) != 1 || checked.readIssues.count(QString::fromUtf8(bind)) != 1) {
        failed |= 64;
    }
    // Failures from the checks add up, to at most 8 + 16 + 32 + 64 = 120, which fits in the 8 bits
    // of an exit status.
    return failed;
}

TEST(CleanupRuleStateMounts, AVolumeOrBindMountInsideAnItemIsNeverEntered) {
    QTemporaryDir dir;
    const QString root = dir.path();
    // The mount points have to exist before anything can be mounted on them, and the child finds
    // them through the same path.
    QDir().mkpath(root + QStringLiteral("/cache/tmpfs"));
    QDir().mkpath(root + QStringLiteral("/cache/bind"));
    QDir().mkpath(root + QStringLiteral("/outside"));
    testing::writeFile(root + QStringLiteral("/cache/a"), QByteArray(3000, 'a'));
    testing::writeFile(root + QStringLiteral("/outside/o"), QByteArray(3000, 'o'));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running destructors, so its copy of dir does not delete the
    // directory the parent still owns, and the test runner does not continue twice.
    if (child == 0) {
        ::_exit(measureAcrossMounts(root));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this is checked before the bits are read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no private mount namespace (the test runs as root), 2: mount failed, "
                                         "4: write failed, 8/16: plain measurement or listing, 32/64: checked measurement";
}

}  // namespace
}  // namespace brimvale
