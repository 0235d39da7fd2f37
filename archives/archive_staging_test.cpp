/*
 * Runs ArchiveStaging against real folders in a temporary directory and judges it by what the
 * destination holds afterwards. The tests follow the order an operation uses: construct, build
 * inside "contents", publish, discard. They cover taken names, numbering, refused folders, a
 * failing set-up and cancellation, and most end by listing the destination to show that no
 * container is left.
 */
#include "archives/archive_staging.h"

#include "archives/archive_failure.h"
#include "archives/testsupport/archive_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brimvale {
namespace {

using Case = ArchiveFailure::Case;
using testing::namesIn;
using testing::writeFile;

// Each test gets its own temporary directory, which QTemporaryDir deletes when the fixture is
// destroyed.
class ArchiveStagingTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Puts a four-byte file into "contents" as the finished result. A failed ASSERT_EQ returns only
// from this helper, so the calling test carries on.
void buildFile(ArchiveStaging& staging, const char* name) {
    const ArchiveFD file = staging.directory().createFile(QString::fromUtf8(name));
    ASSERT_EQ(::write(file.value(), "data", 4), 4);
}

TEST_F(ArchiveStagingTest, PublishesWithoutReplacingAndNumbersOnRequest) {
    writeFile(path("dest/Archive.zip"), "old");
    writeFile(path("dest/Archive 2.zip"), "old 2");
    {
        ArchiveStaging staging(path("dest"));
        buildFile(staging, "archive");
        // While work is in progress, the container is the one extra entry in the destination.
        EXPECT_EQ(namesIn(path("dest")).filter(".brimvale-staging-").size(), 1);
        try {
            staging.publish(QStringLiteral("archive"), QStringLiteral("Archive.zip"), false, {});
            ADD_FAILURE() << "published over an existing item";
        } catch (const ArchiveFailure& failure) {
            EXPECT_EQ(failure.failureCase(), Case::exists);
        }
        // The refused rename left "archive" in place, so it can be published again. "Archive.zip"
        // and "Archive 2.zip" are both taken, which makes the third attempt succeed as "Archive
        // 3.zip".
        EXPECT_EQ(staging.publish(QStringLiteral("archive"), QStringLiteral("Archive.zip"), true, {}),
                  path("dest/Archive 3.zip"));
        staging.discard();
    }
    EXPECT_EQ(namesIn(path("dest")), (QStringList{"Archive 2.zip", "Archive 3.zip", "Archive.zip"}));
    EXPECT_EQ(testing::readFile(path("dest/Archive.zip")), "old");
    EXPECT_EQ(testing::readFile(path("dest/Archive 3.zip")), "data");
}

// Checks where the number goes: before the double extension of an archive, but at the end of a
// folder name.
TEST_F(ArchiveStagingTest, NumbersKeepTheWholeArchiveExtensionAndFolderNames) {
    writeFile(path("dest/Backup.tar.gz"), "old");
    writeFile(path("dest/Photos/x"), "old");
    ArchiveStaging first(path("dest"));
    buildFile(first, "archive");
    EXPECT_EQ(first.publish(QStringLiteral("archive"), QStringLiteral("Backup.tar.gz"), true, {}),
              path("dest/Backup 2.tar.gz"));
    first.discard();
    ArchiveStaging second(path("dest"));
    buildFile(second, "inside");
    // Without a source the "contents" folder itself becomes "Photos 2", so the second discard()
    // finds only the container and its record to remove.
    EXPECT_EQ(second.publish(std::nullopt, QStringLiteral("Photos"), true, {}), path("dest/Photos 2"));
    second.discard();
    EXPECT_EQ(testing::readFile(path("dest/Photos 2/inside")), "data");
    EXPECT_EQ(namesIn(path("dest")), (QStringList{"Backup 2.tar.gz", "Backup.tar.gz", "Photos", "Photos 2"}));
}

TEST_F(ArchiveStagingTest, DiscardLeavesTheDestinationAsItWas) {
    writeFile(path("dest/keep"), "k");
    ArchiveStaging staging(path("dest"));
    // Nested folders make sure that discard() empties "contents" recursively, since a folder can
    // be removed only when it is empty.
    staging.directory().makeDirectories({"a", "b"});
    buildFile(staging, "file");
    staging.discard();
    EXPECT_EQ(namesIn(path("dest")), QStringList{"keep"});
}

TEST_F(ArchiveStagingTest, RefusesAFolderOthersMayRenameIn) {
    QDir().mkpath(path("shared"));
    // The mode is set with chmod() because the umask would filter the one given at creation.
    ASSERT_EQ(::chmod(path("shared").toUtf8().constData(), 0777), 0);
    try {
        ArchiveStaging staging(path("shared"));
        ADD_FAILURE() << "staged in a world-writable folder without the sticky bit";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.failureCase(), Case::permission);
    }
    // The folder is refused before the container is created, so nothing is left to clean up.
    EXPECT_TRUE(namesIn(path("shared")).isEmpty());
    // With the sticky bit set, the same world-writable folder is accepted.
    ASSERT_EQ(::chmod(path("shared").toUtf8().constData(), 01777), 0);
    ArchiveStaging staging(path("shared"));
    staging.discard();
    EXPECT_TRUE(namesIn(path("shared")).isEmpty());
}

TEST_F(ArchiveStagingTest, AFailedLastStepRemovesOnlyItsOwnContainer) {
    // The user's own empty "contents" folder must survive the clean-up of a failed set-up.
    QDir().mkpath(path("dest/contents"));
    // The constructor throws, so there is no object to call discard() on and the constructor has
    // to clean up by itself.
    try {
        ArchiveStaging staging(path("dest"), [](const ArchiveFD&) { throw ArchiveFailure(Case::io); });
        ADD_FAILURE() << "a failing last step went unnoticed";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.failureCase(), Case::io);
    }
    EXPECT_EQ(namesIn(path("dest")), QStringList{"contents"});
}

// The token is cancelled before publish() is called, so its first check throws before any rename
// is tried; the built file stays in "contents" until discard() removes it.
TEST_F(ArchiveStagingTest, CancellationStopsPublishing) {
    QDir().mkpath(path("dest"));
    ArchiveStaging staging(path("dest"));
    buildFile(staging, "archive");
    CancellationSource source;
    source.cancel();
    EXPECT_THROW(staging.publish(QStringLiteral("archive"), QStringLiteral("A.zip"), false, source.token()),
                 CancellationError);
    staging.discard();
    EXPECT_TRUE(namesIn(path("dest")).isEmpty());
}

}  // namespace
}  // namespace brimvale
