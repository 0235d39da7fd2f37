/*
 * Fills a destination with staging folders that each differ in one respect, runs the sweep over it
 * and compares the names returned and left with what each case expects. The records start from
 * this process's own identity with one field changed, so each rule of isGone() is met separately.
 * A live ArchiveStaging in the same destination checks that a container in use survives.
 */
#include "archives/abandoned_staging.h"

#include "archives/archive_staging.h"
#include "archives/testsupport/archive_fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

using testing::namesIn;
using testing::writeFile;

StagingOwner thisProcess() {
    const auto owner = StagingOwner::current();
    // A non-fatal check, because ASSERT macros need a function that returns void; the empty owner
    // lets the test go on to report.
    EXPECT_TRUE(owner.has_value());
    return owner.value_or(StagingOwner{});
}

struct Container {
    const char* name;
    // The owner record's text; none writes no record.
    std::optional<QByteArray> record;
    mode_t mode;
    bool otherUser;
    bool removed;
};

TEST(AbandonedStagingTest, RemovesOnlyOurContainersWhoseOwnerIsGone) {
    StagingOwner ended = thisProcess();
    // Boot id and start time still match this process, so the probe of the id has to decide.
    ended.pid = static_cast<pid_t>(testing::endedProcessId());
    StagingOwner otherBoot = thisProcess();
    // The process id is that of this running test, so only the boot comparison can call the owner
    // gone.
    otherBoot.bootId = "00000000-0000-0000-0000-000000000000";
    StagingOwner reusedId = thisProcess();
    // One tick is enough: the id is alive in this boot, but its start time no longer fits.
    reusedId.startTime += 1;
    const StagingOwner alive = thisProcess();

    const Container cases[] = {
        {".brimvale-staging-ended", ended.serialized(), 0700, false, true},
        {".brimvale-staging-otherboot", otherBoot.serialized(), 0700, false, true},
        {".brimvale-staging-reused", reusedId.serialized(), 0700, false, true},
        {".brimvale-staging-alive", alive.serialized(), 0700, false, false},
        {".brimvale-staging-norecord", std::nullopt, 0700, false, false},
        {".brimvale-staging-garbled", QByteArray("pid x\nboot\n"), 0700, false, false},
        {".brimvale-staging-shared", ended.serialized(), 0750, false, false},
        {".brimvale-staging-theirs", ended.serialized(), 0700, true, false},
        {"staging-ended", ended.serialized(), 0700, false, false},
    };
    QTemporaryDir dir;
    const QString dest = dir.filePath(QStringLiteral("dest"));
    QStringList expected;
    for (const Container& item : cases) {
        const QString folder = dest + QLatin1Char('/') + QString::fromLatin1(item.name);
        // A nested file makes the sweep empty folders below the top level before the container
        // itself can go.
        writeFile(folder + QStringLiteral("/contents/deep/file.bin"), "partial");
        if (item.record) {
            writeFile(folder + QStringLiteral("/owner"), *item.record);
        }
        // Set after the files are written, so the tested mode does not depend on the umask or on
        // how the folder was made.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), item.mode), 0);
        if (item.otherUser) {
            // Needs the right to change owners; without it the test ends here.
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        }
        if (item.removed) {
            expected.push_back(QString::fromLatin1(item.name));
        }
    }
    // A link to an abandoned container and a plain file under the same prefix stay as well.
    writeFile(dir.filePath(QStringLiteral("elsewhere/owner")), ended.serialized());
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")),
                            dest + QStringLiteral("/.brimvale-staging-link")));
    writeFile(dest + QStringLiteral("/.brimvale-staging-file"), ended.serialized());
    // A container of an operation that is still running in this process.
    ArchiveStaging running(dest);

    const QStringList before = namesIn(dest);
    QStringList removed = removeAbandonedStaging(dest);
    // The names come in the order the folder gives them, so both lists are sorted before the
    // comparison.
    removed.sort();
    expected.sort();
    EXPECT_EQ(removed, expected);
    // Derived from the names before the sweep, so the link, the plain file and the running
    // container are covered without listing them.
    QStringList remaining = before;
    for (const QString& name : expected) {
        remaining.removeAll(name);
    }
    EXPECT_EQ(namesIn(dest), remaining);
    // The link's target holds a record of an ended process, so following the link would have
    // emptied it.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("elsewhere/owner"))));
    running.discard();
    // One name fewer shows that the running container was still there to be discarded.
    EXPECT_EQ(namesIn(dest).size(), remaining.size() - 1);
}

TEST(AbandonedStagingTest, ADestinationThatCannotBeReadIsLeftAlone) {
    QTemporaryDir dir;
    // Opening the missing folder throws inside, and the caller sees only an empty list.
    EXPECT_TRUE(removeAbandonedStaging(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

}  // namespace
}  // namespace brimvale
