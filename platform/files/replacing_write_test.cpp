/*
 * Exercises writePreservingMetadata on real files in temporary folders, and coordinatedWrite with
 * a refusing and with the default coordinator. Content, mode, inode and times are read back
 * through stat, while attributes and access lists go through the system's command line tools, so
 * the results do not rest on the code under test. The tests that replace a file also list the
 * folder to catch a temporary file left behind.
 */
#include "platform/files/replacing_write.h"

#include "core/file_error.h"
#include "testing/support/test_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct stat statOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.toUtf8().constData(), &status), 0);
    return status;
}

TEST(ReplacingWrite, CreatesAMissingFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("new.pdf"));
    // Nothing exists at the path, so this takes the atomic write and has no old settings to carry
    // over.
    writePreservingMetadata("fresh", path, [](const QString&) { return true; });
    EXPECT_EQ(testing::readFile(path), "fresh");
}

TEST(ReplacingWrite, ReplacesTheFileWholeKeepingItsModeAndLeavingNothingBeside) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.pdf"));
    // The old text is longer on purpose: overwriting in place without truncating would leave its
    // tail after "new".
    testing::writeFile(path, "old content that is longer than the new");
    ASSERT_EQ(::chmod(path.toUtf8().constData(), 0640), 0);
    // A time of 1000 seconds after the epoch makes a modification time carried over from the old
    // file easy to tell from a fresh one.
    const struct timespec past[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.toUtf8().constData(), past, 0), 0);
    const auto before = statOf(path);

    writePreservingMetadata("new", path, [](const QString&) { return true; });

    const auto after = statOf(path);
    EXPECT_EQ(testing::readFile(path), "new");
    // The replacement is created with 0600, so 0640 here shows that the mode was copied.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // A different inode shows that another file took the name, rather than the old one being
    // rewritten.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_GT(after.st_mtim.tv_sec, 1000);
    // Hidden entries must be listed, because the replacement's temporary name starts with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("doc.pdf")});
}

// The outside tools' own reading of a file: their output, failing the test when they fail.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, runs past 20 seconds, crashes or exits with a nonzero code is
    // reported. ADD_FAILURE does not stop the test, so the output is still returned.
    if (!process.waitForFinished(20'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The replaced file keeps what `setfattr` and `setfacl` gave the old one, as `getfattr` and
// `getfacl` read it back, and takes the time of the write.
TEST(ReplacingWrite, TheNewFileKeepsTheOldOnesAttributesAndAccessListAndTakesTheNewDate) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.pdf"));
    testing::writeFile(path, "old");
    ASSERT_EQ(::chmod(path.toUtf8().constData(), 0640), 0);
    runTool(QStringLiteral("setfattr"), {QStringLiteral("-n"), QStringLiteral("user.brimvale.origin"),
                                         QStringLiteral("-v"), QStringLiteral("scanned"), path});
    runTool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:rw"), path});
    const struct timespec past[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.toUtf8().constData(), past, 0), 0);
    // The header names the file and its owner; without it the output holds just the entries and
    // can be compared as text.
    const QString aclBefore = runTool(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), path});
    ASSERT_TRUE(aclBefore.contains(QStringLiteral("user:nobody:rw-"))) << aclBefore.toStdString();
    // Read back rather than assumed to be 0640: setfacl widens the mask to cover the new rw entry,
    // and stat shows the mask as the group bits, giving 0660.
    const mode_t modeBefore = statOf(path).st_mode & 07777;
    // Whole seconds, hence the "at least" comparison below: the write may finish within the same
    // second.
    const qint64 started = QDateTime::currentSecsSinceEpoch();

    writePreservingMetadata("new", path, [](const QString&) { return true; });

    EXPECT_EQ(testing::readFile(path), "new");
    EXPECT_EQ(runTool(QStringLiteral("getfattr"), {QStringLiteral("--only-values"), QStringLiteral("-n"),
                                                    QStringLiteral("user.brimvale.origin"), path}),
              QStringLiteral("scanned"));
    EXPECT_EQ(runTool(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), path}), aclBefore);
    const auto after = statOf(path);
    EXPECT_EQ(after.st_mode & 07777, modeBefore);
    EXPECT_GE(after.st_mtim.tv_sec, started);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("doc.pdf")});
}

TEST(ReplacingWrite, TheCheckDecidesBeforeAnythingIsWritten) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.pdf"));
    testing::writeFile(path, "kept");
    QString checked;
    // The check records the path it is given and refuses, so the file must keep its content.
    writePreservingMetadata("lost", path, [&](const QString& handed) {
        checked = handed;
        return false;
    });
    EXPECT_EQ(checked, path);
    EXPECT_EQ(testing::readFile(path), "kept");

    // An exception from the check reaches the caller unchanged, again before the file is touched.
    EXPECT_THROW(writePreservingMetadata("lost", path, [](const QString&) -> bool { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_EQ(testing::readFile(path), "kept");
}

TEST(ReplacingWrite, AWriteTheCoordinatorNeverRanIsAnError) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("doc.pdf"));
    RefusingFileCoordinator refusing;
    bool ran = false;
    EXPECT_THROW(coordinatedWrite(path, [&](const QString&) { ran = true; }, refusing), FileError);
    EXPECT_FALSE(ran);

    // This call uses the shared coordinator. The refused attempt created no file, so the inner
    // write finds the path empty.
    coordinatedWrite(path, [&](const QString& handed) {
        writePreservingMetadata("written", handed, [](const QString&) { return true; });
    });
    EXPECT_EQ(testing::readFile(path), "written");
}

}  // namespace
}  // namespace brimvale
