/*
 * Tests staged file removal against real files in a temporary folder. A test records a file as a
 * scan would have seen it, changes the file, the record or the path, then runs the removal and
 * checks the error thrown, where the file ended up and whether a staging folder is left behind.
 * Failures that are hard to provoke on disk come from a wrapper around the real operation, which
 * is handed to performStagedRemoval directly.
 */
#include "disk/cleanup/staged_removal.h"

#include "platform/files/posix_error.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <unistd.h>

namespace brimvale {
namespace {

// The file must exist, and the record holds its state at the moment of the call, so take it before
// the change under test. The allocated size is blocks times 512: 8 blocks give 4096.
DiskCleanupScannedFile recorded(const QString& path) {
    const FileStatus status = statusOfPath(path);
    return {path, static_cast<std::int64_t>(status.blocks) * 512, status.size, identityFromStatus(status)};
}

// The names begin with a dot, so without QDir::Hidden the list would be empty even when a folder
// was left behind.
QStringList stagingFolders(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".brimvale-cleanup-*")}, QDir::AllEntries | QDir::Hidden);
}

// Drives a real staged removal and fails the chosen steps, as a full disk or a racing program would.
class FailingRemoval final : public DiskCleanupRemovalOperation {
public:
    explicit FailingRemoval(const QString& url) : real_(url) {}
    FileStatus inPlaceStatus() override { return real_.inPlaceStatus(); }
    void stage() override { real_.stage(); }
    FileStatus stagedStatus() override {
        if (beforeStagedStatus) {
            beforeStagedStatus();
        }
        return real_.stagedStatus();
    }
    void removeStaged() override {
        if (failRemove) {
            // Thrown before the real step runs, so the staged file is still there to be put back.
            // The code differs from the EROFS in restore() so that a test can tell which error
            // came out.
            PosixError::throwCode(EIO);
        }
        real_.removeStaged();
    }
    void restore() override {
        if (failRestore) {
            PosixError::throwCode(EROFS);
        }
        real_.restore();
    }
    QString recoveryURL() const override { return real_.recoveryURL(); }

    bool failRemove = false;
    bool failRestore = false;
    std::function<void()> beforeStagedStatus;

private:
    DiskCleanupStagedRemoval real_;
};

class StagedRemovalTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString make(const QString& name, const QByteArray& content = "cached bytes") {
        testing::writeFile(path(name), content);
        return path(name);
    }

    // Its path must not pass through a symbolic link, since a staged removal opens the parent
    // folder without following any.
    QTemporaryDir dir_;
};

TEST_F(StagedRemovalTest, RemovesTheScannedFileAndLeavesNoStagingFolder) {
    const QString file = make(QStringLiteral("cache.bin"));
    removeFile(recorded(file), file);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(stagingFolders(dir_.path()).isEmpty());
}

TEST_F(StagedRemovalTest, RefusesAFileThatIsNoLongerTheScannedOne) {
    struct Case {
        const char* why;
        std::function<void(const QString&)> change;
    };
    // The replacement and the in-place write both keep the original length of 12 bytes, so
    // comparing lengths would not reveal them; the hard link leaves the content untouched
    // altogether.
    const Case cases[] = {
        {"replaced under the same name",
         [](const QString& file) {
             testing::writeFile(file + QStringLiteral(".new"), "cached bytes");
             ASSERT_EQ(::rename((file + QStringLiteral(".new")).toUtf8().constData(), file.toUtf8().constData()), 0);
         }},
        {"written in place", [](const QString& file) { testing::writeFile(file, "other bytes!"); }},
        {"grown", [](const QString& file) { testing::writeFile(file, QByteArray(100000, 'x')); }},
        {"hard-linked",
         [](const QString& file) {
             ASSERT_EQ(::link(file.toUtf8().constData(), (file + QStringLiteral(".link")).toUtf8().constData()), 0);
         }},
        {"replaced by a folder",
         [](const QString& file) {
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QDir().mkdir(file));
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString file = make(QStringLiteral("f%1").arg(n++));
        const auto scanned = recorded(file);
        // Puts 2 ms between the record and the change, so that the new change time can differ from
        // the recorded one.
        usleep(2000);
        c.change(file);
        try {
            removeFile(scanned, file);
            ADD_FAILURE() << c.why << ": removed";
        } catch (const DiskCleanupRejection& rejection) {
            EXPECT_EQ(rejection.kind(), DiskCleanupRejection::Kind::changed) << c.why;
        }
        // Holds for the folder of the last case too, as QFileInfo::exists accepts any kind of
        // entry.
        EXPECT_TRUE(QFileInfo::exists(file)) << c.why;
    }
    EXPECT_TRUE(stagingFolders(dir_.path()).isEmpty());
}

TEST_F(StagedRemovalTest, RefusesRecordsWhoseSizesNoLongerMatch) {
    const QString file = make(QStringLiteral("a"));
    const auto status = statusOfPath(file);
    auto scanned = recorded(file);
    EXPECT_TRUE(fileMatchesStatus(scanned, status, false));
    auto otherBlocks = scanned;
    otherBlocks.bytes += 4096;
    EXPECT_FALSE(fileMatchesStatus(otherBlocks, status, false));
    auto otherLength = scanned;
    otherLength.logicalBytes += 1;
    EXPECT_FALSE(fileMatchesStatus(otherLength, status, false));
    auto otherChange = scanned;
    // One nanosecond is enough for the strict comparison to refuse, while the call that ignores
    // the change time still accepts the record. A rename can itself update that time on many file
    // systems.
    otherChange.identity.changedNanoseconds += 1;
    EXPECT_FALSE(fileMatchesStatus(otherChange, status, false));
    EXPECT_TRUE(fileMatchesStatus(otherChange, status, true));
    EXPECT_THROW(removeFile(otherBlocks, file), DiskCleanupRejection);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(StagedRemovalTest, RejectsUnacceptablePathsBeforeTouchingAnything) {
    const QString file = make(QStringLiteral("a"));
    const auto scanned = recorded(file);
    struct Case {
        QString recordPath;
        QString url;
    };
    const Case cases[] = {
        {QStringLiteral("/"), QStringLiteral("/")},
        {file + QStringLiteral("/."), file + QStringLiteral("/.")},
        {dir_.path() + QStringLiteral("/x/../a"), dir_.path() + QStringLiteral("/x/../a")},
        {QStringLiteral("relative/a"), QStringLiteral("relative/a")},
        {file, file + QStringLiteral("b")},
    };
    for (const auto& c : cases) {
        // Size and identity stay those of the real file, so the path alone causes the refusal. In
        // the first four cases record and url agree and the form of the path is at fault; in the
        // last, the url names another file.
        auto record = scanned;
        record.path = c.recordPath;
        EXPECT_THROW(removeFile(record, c.url), DiskCleanupRejection) << c.url.toStdString();
    }
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(StagedRemovalTest, AcceptsTheSameNameInAnotherUnicodeForm) {
    const QString composed = QString::fromUtf8("caf\xc3\xa9");
    const QString file = make(composed);
    auto scanned = recorded(file);
    // The accented letter becomes a plain e plus a combining mark, so the two strings differ. The
    // url keeps the composed form under which the file was created.
    const QString decomposed = dir_.path() + u'/' + composed.normalized(QString::NormalizationForm_D);
    scanned.path = decomposed;
    EXPECT_NO_THROW(removeFile(scanned, file));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(StagedRemovalTest, RefusesAParentReachedThroughASymbolicLink) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("real")));
    const QString file = make(QStringLiteral("real/a"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("real")), path(QStringLiteral("alias"))));
    const QString throughLink = path(QStringLiteral("alias/a"));
    auto scanned = recorded(file);
    scanned.path = throughLink;
    try {
        removeFile(scanned, throughLink);
        ADD_FAILURE() << "removed through a link";
    } catch (const PosixError& error) {
        EXPECT_EQ(error.code(), ELOOP);
    }
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(stagingFolders(path(QStringLiteral("real"))).isEmpty());
    // The same file goes through its direct path, which shows that the link was the obstacle.
    removeFile(recorded(file), file);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(StagedRemovalTest, AFailedUnlinkPutsTheFileBackAndReportsTheUnlinkError) {
    const QString file = make(QStringLiteral("a"));
    FailingRemoval removal(file);
    removal.failRemove = true;
    try {
        performStagedRemoval(recorded(file), removal);
        ADD_FAILURE() << "no error";
    } catch (const PosixError& error) {
        // The restore succeeded, so the EIO itself comes through rather than a
        // DiskCleanupRetainedFile.
        EXPECT_EQ(error.code(), EIO);
    }
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(StagedRemovalTest, AFileSwappedInsideTheStagingFolderIsPutBack) {
    const QString file = make(QStringLiteral("a"));
    FailingRemoval removal(file);
    // Runs once the file is staged and overwrites it there. The 10 new bytes no longer match the
    // 12 recorded, and the new content must be put back, not deleted.
    removal.beforeStagedStatus = [&] { testing::writeFile(removal.recoveryURL(), "swapped in"); };
    EXPECT_THROW(performStagedRemoval(recorded(file), removal), DiskCleanupRejection);
    EXPECT_EQ(testing::readFile(file), QByteArray("swapped in"));
}

TEST_F(StagedRemovalTest, AFileThatCannotBePutBackIsRetainedInItsStagingFolder) {
    const QString file = make(QStringLiteral("a"));
    QString recovery;
    {
        // The inner scope destroys the removal before the folder is listed, since its destructor
        // deletes an empty staging folder; this one holds the file and must survive.
        FailingRemoval removal(file);
        removal.failRemove = true;
        removal.failRestore = true;
        recovery = removal.recoveryURL();
        try {
            performStagedRemoval(recorded(file), removal);
            ADD_FAILURE() << "no error";
        } catch (const DiskCleanupRetainedFile& retained) {
            EXPECT_EQ(retained.url(), recovery);
            try {
                std::rethrow_exception(retained.cause());
            } catch (const PosixError& cause) {
                EXPECT_EQ(cause.code(), EIO);
            }
        }
    }
    const QStringList staging = stagingFolders(dir_.path());
    ASSERT_EQ(staging.size(), 1);
    EXPECT_EQ(recovery, dir_.path() + u'/' + staging.first() + QStringLiteral("/a"));
    EXPECT_TRUE(QFile::exists(recovery));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(StagedRemovalTest, EachRemovalHasAStagingFolderOfItsOwn) {
    const QString a = make(QStringLiteral("a"));
    const QString b = make(QStringLiteral("b"));
    DiskCleanupStagedRemoval first(a);
    DiskCleanupStagedRemoval second(b);
    EXPECT_NE(first.stagingName(), second.stagingName());
    EXPECT_TRUE(first.stagingName().startsWith(QStringLiteral(".brimvale-cleanup-")));
    // The prefix is 18 characters long, and 36 is a UUID without braces: 32 hex digits and 4
    // hyphens.
    const QString uuid = first.stagingName().mid(18);
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_EQ(uuid, uuid.toUpper());
}

}  // namespace
}  // namespace brimvale
