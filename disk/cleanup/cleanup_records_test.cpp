/*
 * Checks identities and allocated sizes on real files in a temporary folder, then the plain
 * helpers on literal values. The identity tests read a file's status before and after a change and
 * compare the two results. They therefore rely on the time stamps of the file system, and pause
 * briefly where two stamps must differ.
 */
#include "disk/cleanup/cleanup_records.h"

#include "platform/files/file_status.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <limits>

namespace brimvale {
namespace {

class CleanupRecordsTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Reads the status anew on each call, so calls before and after a change can be compared.
    DiskCleanupFileIdentity identityOf(const QString& name) const { return identityFromStatus(statusOfPath(path(name))); }

    QTemporaryDir dir_;
};

TEST_F(CleanupRecordsTest, FolderIdentityStaysWhenItsContentsChangeAndAFileIdentityDoesNot) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    const auto folderBefore = identityOf(QStringLiteral("folder"));
    // The new entry updates the folder's own modification time, which its identity leaves out.
    testing::writeFile(path(QStringLiteral("folder/new")), "x");
    EXPECT_EQ(identityOf(QStringLiteral("folder")), folderBefore);

    testing::writeFile(path(QStringLiteral("file")), "one");
    const auto fileBefore = identityOf(QStringLiteral("file"));
    // Gives the second write a later time stamp; without the pause both could fall on the same
    // one. The new text has the same length, and size is not part of an identity anyway.
    usleep(2000);
    testing::writeFile(path(QStringLiteral("file")), "two");
    EXPECT_NE(identityOf(QStringLiteral("file")), fileBefore);
}

TEST_F(CleanupRecordsTest, RenamingAFileChangesOnlyItsChangeTime) {
    testing::writeFile(path(QStringLiteral("a")), "content");
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("d")));
    const auto file = identityOf(QStringLiteral("a"));
    const auto folder = identityOf(QStringLiteral("d"));
    usleep(2000);
    ASSERT_EQ(::rename(path(QStringLiteral("a")).toUtf8().constData(), path(QStringLiteral("b")).toUtf8().constData()), 0);
    ASSERT_EQ(::rename(path(QStringLiteral("d")).toUtf8().constData(), path(QStringLiteral("e")).toUtf8().constData()), 0);
    const auto renamed = identityOf(QStringLiteral("b"));
    // Device, inode, birth and modification times are shown equal below, so the change time must
    // be what differs. This is why moving a file makes it unequal to its scanned identity.
    EXPECT_NE(renamed, file);
    EXPECT_EQ(renamed.inode, file.inode);
    EXPECT_EQ(renamed.device, file.device);
    EXPECT_EQ(renamed.birthSeconds, file.birthSeconds);
    EXPECT_EQ(renamed.birthNanoseconds, file.birthNanoseconds);
    EXPECT_EQ(renamed.modifiedSeconds, file.modifiedSeconds);
    EXPECT_EQ(renamed.modifiedNanoseconds, file.modifiedNanoseconds);
    // A renamed folder stays equal, since its zeroed times cannot record the move.
    EXPECT_EQ(identityOf(QStringLiteral("e")), folder);
    EXPECT_EQ(folder.modifiedSeconds, 0);
    EXPECT_EQ(folder.changedNanoseconds, 0);
}

TEST_F(CleanupRecordsTest, AllocatedSizeDiffersFromLengthForSmallAndSparseFiles) {
    testing::writeFile(path(QStringLiteral("one")), "x");
    const auto small = statusOfPath(path(QStringLiteral("one")));
    EXPECT_EQ(small.size, 1);
    // Blocks are counted in units of 512 bytes, so one byte of content still occupies at least
    // 512.
    EXPECT_GE(static_cast<std::int64_t>(small.blocks) * 512, 512);

    const int fd = ::open(path(QStringLiteral("sparse")).toUtf8().constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // Extends the file without writing data: its length becomes 67,108,864 bytes while the hole
    // takes up no blocks.
    ASSERT_EQ(::ftruncate(fd, 64 * 1024 * 1024), 0);
    ::close(fd);
    const auto sparse = statusOfPath(path(QStringLiteral("sparse")));
    EXPECT_LT(static_cast<std::int64_t>(sparse.blocks) * 512, sparse.size);
}

TEST(CleanupRecords, ReadIssueReasonsComeFromTheirRawValues) {
    EXPECT_EQ(DiskCleanupReadIssue::reasonFromRawValue(3), DiskCleanupReadIssue::Reason::linked);
    EXPECT_EQ(DiskCleanupReadIssue::reasonFromRawValue(0), DiskCleanupReadIssue::Reason::unavailable);
    // 4 and -1 lie just outside the valid range 0 to 3, one at each end.
    EXPECT_EQ(DiskCleanupReadIssue::reasonFromRawValue(4), std::nullopt);
    EXPECT_EQ(DiskCleanupReadIssue::reasonFromRawValue(-1), std::nullopt);
}

TEST(CleanupRecords, LocationsOfFindingsAndIssuesKeepTheirOrder) {
    const std::vector<DiskCleanupFinding> findings = {{QStringLiteral("/b"), 1, {}, false, {}},
                                                      {QStringLiteral("/a"), 2, {}, false, {}}};
    // The input is deliberately unsorted, so a helper that sorted would fail here.
    EXPECT_EQ(findingURLs(findings), (std::vector<QString>{QStringLiteral("/b"), QStringLiteral("/a")}));
    const std::vector<DiskCleanupReadIssue> issues = {{QStringLiteral("/z"), DiskCleanupReadIssue::Reason::linked}};
    EXPECT_EQ(readIssueURLs(issues), std::vector<QString>{QStringLiteral("/z")});
    const auto lowered = lowercasedNames({QStringLiteral("Google"), QStringLiteral("pip")});
    // Compared as sets, because the order of the lowered names is not what matters.
    EXPECT_EQ(std::set<QString>(lowered.begin(), lowered.end()),
              (std::set<QString>{QStringLiteral("google"), QStringLiteral("pip")}));
}

TEST(CleanupRecords, SumsStopAtTheLargestValue) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // The true sum would exceed the maximum by 4; the second sum shows that ordinary values are
    // unaffected.
    EXPECT_EQ(saturatingAdd(max - 1, 5), max);
    EXPECT_EQ(saturatingAdd(40, 2), 42);
}

}  // namespace
}  // namespace brimvale
