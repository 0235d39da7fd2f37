/*
 * Tests copyItemSafely and removeItemIgnoringErrors on real files in temporary folders. A copy is
 * started through runSync, which hands its failure to the test as an exception, and the outcome is
 * then read back from disk: contents, mode, times and the folder's entries. Listing the entries is
 * how the tests notice a hidden working copy left beside the source. The race test adds a second
 * thread that watches the folder and creates the destination while the copy is under way.
 */
#include "platform/files/safe_placement.h"

#include "core/run_sync.h"
#include "platform/files/posix_error.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Lists hidden entries too, so a leftover dot file makes a comparison fail. The order by name puts
// capitals first: "Screen Recording.mov" comes before "capture.mov", and the expected lists rely
// on that.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct Placement {
    // Declared first because both paths below are built from it, and members are initialised in
    // this order; the folder goes away with the struct.
    QTemporaryDir folder;
    QString source = folder.filePath(QStringLiteral("capture.mov"));
    QString destination = folder.filePath(QStringLiteral("Screen Recording.mov"));
    // 300,003 bytes with a tail of its own, so a copy cut short or missing its last part compares
    // unequal.
    Placement() { testing::writeFile(source, QByteArray(300'000, 'r') + "end"); }
};

TEST(SafePlacement, CopiesToANewNameKeepingModeAndTimes) {
    Placement files;
    ASSERT_EQ(::chmod(files.source.toUtf8().constData(), 0640), 0);
    // Access time first, modification time second; whole seconds long past cannot be mistaken for
    // the time of the copy.
    const struct timespec past[2] = {{1000, 0}, {2000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, files.source.toUtf8().constData(), past, 0), 0);

    runSync(copyItemSafely(files.source, files.destination, false));

    EXPECT_EQ(testing::readFile(files.destination), testing::readFile(files.source));
    struct stat copied {};
    ASSERT_EQ(::stat(files.destination.toUtf8().constData(), &copied), 0);
    EXPECT_EQ(copied.st_mode & 07777, 0640u);
    EXPECT_EQ(copied.st_mtim.tv_sec, 2000);
    EXPECT_EQ(entriesOf(files.folder.path()), (QStringList{QStringLiteral("Screen Recording.mov"), QStringLiteral("capture.mov")}));
}

TEST(SafePlacement, ATakenDestinationIsReplacedOnlyWhenAsked) {
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        Placement files;
        testing::writeFile(files.destination, "the user's own file");
        bool refused = false;
        try {
            runSync(copyItemSafely(files.source, files.destination, overwrite));
        } catch (const FileExistsError& error) {
            refused = true;
            EXPECT_EQ(error.path(), files.destination);
            EXPECT_EQ(FileExistsError::kDocumentCode, 516);
        }
        EXPECT_EQ(refused, !overwrite);
        EXPECT_EQ(testing::readFile(files.destination),
                  overwrite ? testing::readFile(files.source) : QByteArray("the user's own file"));
        EXPECT_EQ(entriesOf(files.folder.path()).size(), 2) << "no hidden copy stays beside them";
    }
}

// Another program makes the destination while the hidden copy is being written: the moment the
// hidden copy appears (inotify), a thread of the test creates the destination exclusively. The
// copy must then fail as taken and leave that file as it was, never replace it.
TEST(SafePlacement, ADestinationMadeWhileTheCopyRunsIsNeverReplaced) {
    bool raced = false;
    // A bigger source gives the other program more time, should a busy machine wake it late.
    for (int megabytes = 64; megabytes <= 512 && !raced; megabytes *= 2) {
        SCOPED_TRACE(megabytes);
        Placement files;
        // A shift by 20 turns mebibytes into bytes: 64 becomes 67,108,864, and the largest, 512,
        // becomes 536,870,912, which still fits an int.
        testing::writeFile(files.source, QByteArray(megabytes << 20, 'r'));
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        // Watching starts before the copy does, so the creation event is queued even if the thread
        // has not reached poll yet.
        ASSERT_GE(::inotify_add_watch(watch, files.folder.path().toUtf8().constData(), IN_CREATE), 0);
        std::atomic<bool> made = false;
        const QByteArray destination = files.destination.toUtf8();
        std::thread other([&] {
            alignas(struct inotify_event) char buffer[4096];
            struct pollfd ready {watch, POLLIN, 0};
            // Twenty seconds without an event end the thread, so join below returns even when no
            // hidden copy appears.
            while (::poll(&ready, 1, 20'000) > 0) {
                const ssize_t length = ::read(watch, buffer, sizeof buffer);
                // One read can return several events of different lengths; a failed read gives -1
                // and skips the loop.
                for (ssize_t at = 0; at < length;) {
                    const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                    if (event->len > 0 && QByteArray(event->name).startsWith(".Brimvale-save-")) {
                        // O_EXCL fails if the copy is already in place; made then stays false and
                        // the round does not count as a race.
                        const int fd = ::open(destination.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                        if (fd >= 0) {
                            made = ::write(fd, "made meanwhile", 14) == 14;
                            ::close(fd);
                        }
                        return;
                    }
                    at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
                }
            }
        });
        bool refused = false;
        try {
            runSync(copyItemSafely(files.source, files.destination, false));
        } catch (const FileExistsError&) {
            refused = true;
        }
        // The thread uses watch and sets made, so it must end before the descriptor is closed and
        // the flag is read.
        other.join();
        ::close(watch);
        raced = made;
        if (!raced) {
            continue;  // the copy was placed before the other program woke: try a longer copy
        }
        EXPECT_TRUE(refused) << "the copy replaced a file made while it ran";
        EXPECT_EQ(testing::readFile(files.destination), "made meanwhile");
        EXPECT_EQ(entriesOf(files.folder.path()), (QStringList{QStringLiteral("Screen Recording.mov"), QStringLiteral("capture.mov")}));
    }
    EXPECT_TRUE(raced) << "the destination was never made while the copy ran";
}

TEST(SafePlacement, AFailedCopyLeavesNothingBehind) {
    Placement files;
    const struct {
        const char* name;
        QString source;
        int code;
    } cases[] = {
        {"missing source", files.folder.filePath(QStringLiteral("gone.mov")), ENOENT},
        {"a folder", files.folder.path(), EISDIR},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        try {
            runSync(copyItemSafely(entry.source, files.destination, false));
            ADD_FAILURE() << "the copy succeeded";
        } catch (const PosixError& error) {
            EXPECT_EQ(error.code(), entry.code);
        }
        // Neither the destination nor a hidden copy may remain after the failure, just the source
        // made by Placement.
        EXPECT_EQ(entriesOf(files.folder.path()), QStringList{QStringLiteral("capture.mov")});
    }
    const QString missingFolder = files.folder.filePath(QStringLiteral("no such folder/out.mov"));
    EXPECT_THROW(runSync(copyItemSafely(files.source, missingFolder, false)), PosixError);
}

TEST(SafePlacement, RemovingIgnoresFailuresAndNeverFollowsALink) {
    QTemporaryDir folder;
    const QString tree = folder.filePath(QStringLiteral("tree"));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/deep/er")));
    testing::writeFile(tree + QStringLiteral("/deep/er/file"), "x");
    const QString kept = folder.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(kept));
    testing::writeFile(kept + QStringLiteral("/inside"), "keep me");
    const QString link = folder.filePath(QStringLiteral("link"));
    // A link to a folder with content: following it would delete "inside", while removing the link
    // itself leaves kept whole.
    ASSERT_TRUE(QFile::link(kept, link));

    removeItemIgnoringErrors(tree);
    removeItemIgnoringErrors(link);
    // Nothing exists at this path; the call must return without throwing.
    removeItemIgnoringErrors(folder.filePath(QStringLiteral("never there")));

    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(testing::readFile(kept + QStringLiteral("/inside")), "keep me");
}

}  // namespace
}  // namespace brimvale
