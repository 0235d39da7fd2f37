/*
 * Checks what a caller of coordinatedWrite gets back: the writer's value, the writer's exception,
 * the coordinator's exception or the unknown-write error. Small coordinators stand in where a test
 * needs another path, a second run or a refusal; the other tests use the shared one and so take
 * real locks on files in a temporary folder.
 */
#include "platform/files/coordinated_write.h"

#include "core/file_error.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

#include <fcntl.h>
#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A coordinator that hands the writer another path, as when the item moved meanwhile, and
// can run the block twice.
class MovingCoordinator : public FileCoordinator {
public:
    // Ignores the path it is asked for and hands out `movedTo` on each of its `runs` passes.
    explicit MovingCoordinator(QString movedTo, int runs = 1) : movedTo_(std::move(movedTo)), runs_(runs) {}
    bool coordinate(const QString&, bool, const std::function<void(const QString&)>& block) override {
        for (int i = 0; i < runs_; ++i) {
            block(movedTo_);
        }
        return true;
    }

private:
    QString movedTo_;
    int runs_;
};

// Throws before touching the block, so the exception comes from the coordination and not from the
// writer.
class FailingCoordinator : public FileCoordinator {
public:
    bool coordinate(const QString&, bool, const std::function<void(const QString&)>&) override {
        throw std::runtime_error("coordinator refused");
    }
};

// A type of its own, so that catching it shows the writer's exception arrived with its type
// intact.
class WriterFailure : public std::exception {};

// `dir` must stay declared before `path`, whose initializer uses it. The folder and the file go
// away with the object.
struct CoordinatedFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("capture.png"));
    CoordinatedFile() {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("png");
    }
};

// Whether another open file description of `path` would be refused a write lock now.
bool lockedElsewhere(const QString& path) {
    // Open-file-description locks belong to the open description, not the process, so a fresh open
    // conflicts with a lock held by this same process.
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    // The zeroed fields matter: length 0 reaches to the end of the file, and the F_OFD commands
    // require l_pid to be 0.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(fd.get(), F_OFD_GETLK, &probe), 0);
    // F_OFD_GETLK takes no lock; it sets the type to F_UNLCK when the lock could have been had.
    return probe.l_type != F_UNLCK;
}

TEST(CoordinatedWriteOutcome, ReturnsTheWritersValueForTheHandedPathWhileTheItemIsLocked) {
    CoordinatedFile file;
    int calls = 0;
    const auto result = coordinatedWrite(file.path, CoordinatedWriteOption::forDeleting, [&](const QString& handed) {
        ++calls;
        EXPECT_TRUE(lockedElsewhere(handed));
        return std::make_pair(true, handed);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, std::make_pair(true, file.path));
    EXPECT_FALSE(lockedElsewhere(file.path));

    // The writer must see the coordinator's path, not the caller's. No file exists at moved.png,
    // so this write runs without an item lock.
    MovingCoordinator moving(file.dir.filePath(QStringLiteral("moved.png")));
    const QString handed = coordinatedWrite(file.path, CoordinatedWriteOption::forMoving,
                                            [](const QString& path) { return path; }, moving);
    EXPECT_EQ(handed, file.dir.filePath(QStringLiteral("moved.png")));
}

TEST(CoordinatedWriteOutcome, PassesTheWritersOwnErrorUnchanged) {
    CoordinatedFile file;
    EXPECT_THROW(coordinatedWrite(file.path, CoordinatedWriteOption::forReplacing,
                                  [](const QString&) -> int { throw WriterFailure(); }),
                 WriterFailure);
    // The lock goes with the failed writer.
    EXPECT_FALSE(lockedElsewhere(file.path));
}

// The first run stores an exception and the second clears it before storing its value, so the
// caller gets 2 and no throw.
TEST(CoordinatedWriteOutcome, TheLastRunDecidesWhenTheWriterRunsTwice) {
    CoordinatedFile file;
    MovingCoordinator twice(file.path, 2);
    int calls = 0;
    EXPECT_EQ(coordinatedWrite(file.path, CoordinatedWriteOption::forReplacing,
                               [&](const QString&) {
                                   if (++calls == 1) {
                                       throw WriterFailure();
                                   }
                                   return calls;
                               },
                               twice),
              2);
}

TEST(CoordinatedWriteOutcome, TheCoordinatorsErrorComesFirstAndTheWriterNeverRuns) {
    CoordinatedFile file;
    FailingCoordinator failing;
    bool ran = false;
    EXPECT_THROW(coordinatedWrite(file.path, CoordinatedWriteOption::forDeleting, [&](const QString&) { ran = true; }, failing),
                 std::runtime_error);
    EXPECT_FALSE(ran);
}

// The coordination ends without an exception and without a run, leaving neither value nor failure
// to hand on. The error must then carry the path the caller gave.
TEST(CoordinatedWriteOutcome, AWriterThatNeverRanIsAnUnknownWriteFailure) {
    CoordinatedFile file;
    RefusingFileCoordinator refusing;
    bool ran = false;
    try {
        coordinatedWrite(file.path, CoordinatedWriteOption::forDeleting, [&](const QString&) { ran = true; }, refusing);
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The file \"%1\" could not be written.").arg(file.path));
        EXPECT_EQ(error.path(), file.path);
    }
    EXPECT_FALSE(ran);
}

// Opening for writing fails with ENOENT for the missing name and EISDIR for the folder. Both count
// as having no lock to take, so the writer still runs.
TEST(CoordinatedWriteOutcome, ItemsThatCannotCarryALockAreStillWritten) {
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath(QStringLiteral("not-yet")), dir.path()}) {
        EXPECT_TRUE(coordinatedWrite(path, CoordinatedWriteOption::forReplacing, [](const QString&) { return true; }))
            << path.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
