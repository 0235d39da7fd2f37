/*
 * Runs the descriptor wrapper against real files, links and modes in a temporary folder, and
 * checks the error mapping and the recognition of formats by file name along the way. The fixture
 * gives each test a fresh folder. failureOf() turns a thrown failure into a value, so the tests
 * can compare case and payload together.
 */
#include "archives/archive_fd.h"

#include "archives/archive_failure.h"
#include "archives/archive_format.h"
#include "archives/testsupport/archive_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

using Case = ArchiveFailure::Case;
using testing::writeFile;

QByteArray local(const QString& path) {
    return path.toUtf8();
}

// An empty result means nothing was thrown and compares unequal to any failure, so a missing throw
// fails the test. Other exception types pass through to the test framework.
template <typename Fn>
std::optional<ArchiveFailure> failureOf(Fn&& fn) {
    try {
        fn();
    } catch (const ArchiveFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

TEST(ArchiveFailure, MapsSystemErrors) {
    // The last two numbers have no entry of their own in fromErrno() and check its fallback.
    const std::pair<int, Case> rows[] = {
        {EPERM, Case::permission}, {EACCES, Case::permission},  {EROFS, Case::permission},
        {EEXIST, Case::exists},    {ENOTEMPTY, Case::exists},   {ENOSPC, Case::diskSpace},
        {EDQUOT, Case::diskSpace}, {ENAMETOOLONG, Case::limit}, {ELOOP, Case::io},
        {ENOENT, Case::io},
    };
    for (const auto& [error, expected] : rows) {
        EXPECT_EQ(ArchiveFailure::fromErrno(error).failureCase(), expected) << error;
    }
    // The payload "a/b" must not show up in the message.
    EXPECT_EQ(ArchiveFailure(Case::changed, "a/b").message(),
              QStringLiteral("An input file changed during processing. Try again."));
}

TEST(ArchiveFormat, IsRecognisedByName) {
    // Letter case is ignored, "a.gz" is not enough without the tar part, and "zip" without a dot
    // is no extension.
    const std::pair<QString, std::optional<ArchiveFormat>> rows[] = {
        {"a.ZIP", ArchiveFormat::zip},
        {"a.7z", ArchiveFormat::sevenZip},
        {"a.Tar.Gz", ArchiveFormat::tarGzip},
        {"a.tgz", ArchiveFormat::tarGzip},
        {"a.rar", ArchiveFormat::rar},
        {"a.gz", std::nullopt},
        {"zip", std::nullopt},
        {"a.tar", std::nullopt},
    };
    for (const auto& [name, expected] : rows) {
        EXPECT_EQ(archiveFormatForFileName(name), expected) << name.toStdString();
    }
}

class ArchiveFDTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Opens a new descriptor on each call, so no state carries over between two uses in a test.
    ArchiveFD root() const { return ArchiveFD::openPath(dir.path(), true); }
    QTemporaryDir dir;
};

TEST_F(ArchiveFDTest, NeverOpensThroughALink) {
    writeFile(path("real/f"), "x");
    // Both link targets are relative and exist, so these paths would reach the file if links were
    // followed.
    ASSERT_EQ(::symlink("real", local(path("link"))), 0);
    ASSERT_EQ(::symlink("f", local(path("real/lf"))), 0);
    // Here the link is an inner component and is refused in folder mode; in the next check it is
    // the last one and is refused in item mode.
    EXPECT_EQ(failureOf([&] { root().open({"link", "f"}, false); }), ArchiveFailure(Case::io));
    EXPECT_EQ(failureOf([&] { root().open({"real", "lf"}, false); }), ArchiveFailure(Case::io));
    EXPECT_EQ(root().open({"real", "f"}, false).read(10, 0), "x");
    const ArchiveFD same = root();
    // An empty component list must give back the same descriptor number, not a second one for the
    // same folder.
    EXPECT_EQ(same.open({}, true).value(), same.value());
}

TEST_F(ArchiveFDTest, MakesFoldersOverExistingOnesButNotOverFiles) {
    writeFile(path("a/file"), "x");
    // The two sides hold different descriptors, so the match rests on device and inode.
    EXPECT_TRUE(root().makeDirectories({"a", "b", "c"}).isSameFile(root().open({"a", "b", "c"}, true)));
    // mkdirat() reports that "file" exists, which is accepted; the open in folder mode is what
    // fails.
    EXPECT_EQ(failureOf([&] { root().makeDirectories({"a", "file", "x"}); }), ArchiveFailure(Case::io));
    struct stat info {};
    ASSERT_EQ(::stat(local(path("a/b")), &info), 0);
    // Looks at "b" because makeDirectories() created it, while "a" was already there. The mask
    // drops the file type bits.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(ArchiveFDTest, SetsModificationTimeAndKeepsAccessTime) {
    writeFile(path("f"), "x");
    // The order is access time, then modification time. Nanoseconds that are not zero reveal
    // whether a time was left alone or rewritten.
    const timespec times[2] = {{1000, 123456789}, {2000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, local(path("f")), times, 0), 0);
    const ArchiveFD file = root().open({"f"}, false);
    // This value stands for no recorded time, so the 2000 seconds and 5 nanoseconds must survive.
    file.setModificationTime(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(file.status().st_mtim.tv_sec, 2000);
    EXPECT_EQ(file.status().st_mtim.tv_nsec, 5);
    file.setModificationTime(1700000000);
    EXPECT_EQ(file.status().st_mtim.tv_sec, 1700000000);
    EXPECT_EQ(file.status().st_mtim.tv_nsec, 0);
    EXPECT_EQ(file.status().st_atim.tv_sec, 1000);
    // Keeping only whole seconds of the access time would show up as 0 here.
    EXPECT_EQ(file.status().st_atim.tv_nsec, 123456789);
}

TEST_F(ArchiveFDTest, RemovesContentsWithoutFollowingLinks) {
    writeFile(path("outside/keep"), "keep");
    writeFile(path("tree/a/b/c.txt"), "c");
    writeFile(path("tree/top.txt"), "t");
    // The link sits below the top level, so the recursive calls must remove it without entering
    // the folder it points to.
    ASSERT_EQ(::symlink(local(path("outside")), local(path("tree/a/escape"))), 0);
    root().open({"tree"}, true).removeContents();
    EXPECT_TRUE(testing::namesIn(path("tree")).isEmpty());
    EXPECT_EQ(testing::readFile(path("outside/keep")), "keep");
}

TEST_F(ArchiveFDTest, ListsNamesAndRefusesNamesThatAreNotUtf8) {
    writeFile(path("list/one"), "1");
    writeFile(path("list/two"), "2");
    QStringList names = root().open({"list"}, true).entryNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"one", "two"}));
    // Uses the system call directly, since a QString cannot carry the lone byte 0xff through to
    // the file name.
    const int fd = ::open((path("list/").toUtf8() + "bad\xff").constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // One such name fails the whole listing, although "one" and "two" are still there.
    EXPECT_EQ(failureOf([&] { root().open({"list"}, true).entryNames(); }),
              ArchiveFailure(Case::unsafePath, "Invalid UTF-8"));
    ::unlink((path("list/").toUtf8() + "bad\xff").constData());
}

TEST(ArchiveFDSpace, CapsAvailableBytesAtTheLargestValue) {
    constexpr auto kMax = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(ArchiveFD::availableBytes(10, 4096), 40960);
    // The product would be 2^74, so this row takes the overflow branch.
    EXPECT_EQ(ArchiveFD::availableBytes(uint64_t{1} << 62, 4096), kMax);
    // A block size of 1 cannot overflow once the block count is capped, so this row tests the cap
    // itself.
    EXPECT_EQ(ArchiveFD::availableBytes(std::numeric_limits<uint64_t>::max(), 1), kMax);
    EXPECT_EQ(ArchiveFD::availableBytes(0, 4096), 0);
}

}  // namespace
}  // namespace brimvale
