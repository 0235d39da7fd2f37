/*
 * Exercises the atomic writer, the set-aside helpers and the bounded reader against real files in
 * a temporary folder. Tests typically seed a file, run the operation, then compare the content and
 * often the folder listing, so a lost original or a leftover temporary both show. Failures are
 * provoked through the file system itself: a size limit, a folder in the way, a path below a plain
 * file. The umask and the size limit belong to the whole process, so guards put them back when a
 * test or scope ends.
 */
#include "core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    // The umask is fixed at 022 so that expected modes do not depend on the shell that starts the
    // tests; umask() returns the previous mask, which the destructor restores.
    AtomicFileTest() : savedUmask_(::umask(022)) {}
    ~AtomicFileTest() override { ::umask(savedUmask_); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Every entry of the folder, hidden ones included: a leftover temporary shows up here.
    QStringList entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Opening with WriteOnly truncates, so earlier content never shines through. The file is
    // flushed and closed when it goes out of scope, before the caller goes on.
    static void put(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The marker for a file that cannot be opened keeps a missing file distinct from an empty one.
    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // The mask drops the file type bits and leaves the permissions with setuid, setgid and sticky.
    // A failed stat() leaves the zeroed struct, so the result is 0.
    static mode_t modeOf(const QString& path) {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 07777;
    }

    // Returns the message so that a test compares the exact text. When nothing is thrown the
    // marker makes that comparison fail, and an exception of another type passes through to the
    // test framework.
    static QString fileError(const auto& action) {
        try {
            action();
        } catch (const FileError& error) {
            return error.message();
        }
        return QStringLiteral("(no error)");
    }

    QTemporaryDir dir_;

private:
    mode_t savedUmask_;
};

// RLIMIT_FSIZE holds for root too, so a write fails with EFBIG once the file passes the limit:
// a failure in the middle of writing, where permissions cannot produce one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered: an unprivileged process may raise it again up to the
        // untouched hard limit, which the destructor relies on.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The default action of SIGXFSZ ends the process; once it is ignored, write() returns
        // EFBIG instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // The limit goes back first, so there is no moment when it still applies while the signal is
    // no longer ignored.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(AtomicFileTest, ReplacesTheWholeContentAndLeavesNothingElse) {
    const QString target = path(QStringLiteral("Tasks.json"));
    AtomicFile::write(target, QByteArray(10000, 'x'));
    // Shorter content after longer would leave a tail of x if the file were overwritten in place
    // without truncation.
    AtomicFile::write(target, QByteArray("short"));
    EXPECT_EQ(contentOf(target), QByteArray("short"));
    AtomicFile::write(target, QByteArray());
    EXPECT_EQ(contentOf(target), QByteArray());
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Tasks.json")});
}

TEST_F(AtomicFileTest, CreatesTheFileWithTheRequestedModeMinusTheUmask) {
    // The expected mode is the requested one without the mask's bits: 0644 under 077 gives 0600.
    struct Case {
        mode_t mode;
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {
        {AtomicFile::kOwnerOnly, 022, 0600},
        {AtomicFile::kShared, 022, 0644},
        {AtomicFile::kShared, 077, 0600},
    };
    for (const auto& c : cases) {
        const QString target = path(QStringLiteral("file"));
        put(target, "old");  // the old file's mode must not carry over
        ::chmod(QFile::encodeName(target).constData(), 0666);
        ::umask(c.umask);
        AtomicFile::write(target, "new", c.mode);
        ::umask(022);
        EXPECT_EQ(modeOf(target), c.expected) << std::oct << c.mode << " umask " << c.umask;
    }
}

TEST_F(AtomicFileTest, FailureWhileWritingKeepsTheOldFileAndRemovesTheTemporary) {
    const QString target = path(QStringLiteral("state.json"));
    put(target, "old content");
    {
        // The first write() can store 4096 of the 1048576 bytes, and the next one fails with
        // EFBIG, so the error arrives with a partly filled temporary on disk.
        const FileSizeLimit limit(4096);
        EXPECT_EQ(fileError([&] { AtomicFile::write(target, QByteArray(1 << 20, 'n')); }),
                  QStringLiteral("The file \"%1\" could not be written (File too large).").arg(target));
    }
    EXPECT_EQ(contentOf(target), QByteArray("old content"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("state.json")});
}

TEST_F(AtomicFileTest, FailureToRenameKeepsWhatWasThereAndRemovesTheTemporary) {
    // A folder in the way: rename() cannot replace it with a file.
    const QString target = path(QStringLiteral("busy"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("busy")));
    put(target + QStringLiteral("/inside"), "kept");
    // Caught by hand rather than through fileError(), because the path and the errno carried by
    // the exception are checked too.
    try {
        AtomicFile::write(target, "new");
        FAIL() << "a folder was replaced";
    } catch (const FileError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The file \"%1\" could not be written (Is a directory).").arg(target));
        EXPECT_EQ(error.path(), target);
        EXPECT_EQ(error.code(), EISDIR);
    }
    EXPECT_EQ(contentOf(target + QStringLiteral("/inside")), QByteArray("kept"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("busy")});
}

TEST_F(AtomicFileTest, ReportsAFolderThatCannotHoldTheFile) {
    put(path(QStringLiteral("plain")), "a file, not a folder");
    const QString target = path(QStringLiteral("plain/state.json"));
    // Here creating the temporary already fails, with ENOTDIR and then ENOENT. Neither is EEXIST,
    // so no other name is tried.
    EXPECT_EQ(fileError([&] { AtomicFile::write(target, "x"); }),
              QStringLiteral("The file \"%1\" could not be written (Not a directory).").arg(target));
    const QString missing = path(QStringLiteral("missing/state.json"));
    EXPECT_EQ(
        fileError([&] { AtomicFile::write(missing, "x"); }),
        QStringLiteral("The file \"%1\" could not be written (No such file or directory).").arg(missing));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("plain")});
}

TEST_F(AtomicFileTest, ReplacesASymbolicLinkRatherThanItsTarget) {
    const QString target = path(QStringLiteral("target"));
    const QString link = path(QStringLiteral("link"));
    put(target, "target content");
    ASSERT_TRUE(QFile::link(target, link));
    // rename() acts on the name itself, so the link is replaced and the file it pointed to keeps
    // its bytes.
    AtomicFile::write(link, "new");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentOf(link), QByteArray("new"));
    EXPECT_EQ(contentOf(target), QByteArray("target content"));
}

TEST_F(AtomicFileTest, SetsDamagedFilesAsideWithoutEverOverwriting) {
    const QString damaged = path(QStringLiteral("Tasks.json"));
    QStringList copies;
    // Each round creates the file anew, since the previous one was moved away under a random id.
    for (const char* content : {"first", "second", "third"}) {
        put(damaged, content);
        const QString aside = setAsideDamaged(damaged);
        EXPECT_EQ(contentOf(aside), QByteArray(content));
        EXPECT_TRUE(isSetAsideCopy(QFileInfo(aside).fileName())) << aside.toStdString();
        copies << QFileInfo(aside).fileName();
    }
    // The ids are random, so the names must be sorted before they can equal the sorted listing.
    copies.sort();
    EXPECT_EQ(entries(), copies) << "three copies, none over another, and no Tasks.json";
    for (const QString& copy : copies) {
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("^Tasks\\.corrupt-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.json$"))
                        .match(copy)
                        .hasMatch())
            << copy.toStdString();
    }

    // The last round moved the file away, so there is nothing left to rename.
    EXPECT_EQ(fileError([&] { setAsideDamaged(damaged); }),
              QStringLiteral("The damaged file \"%1\" could not be moved aside (No such file or directory).")
                  .arg(damaged));
}

TEST_F(AtomicFileTest, SetAsideNamesKeepTheSuffixAndCanBeShort) {
    struct Case {
        const char* name;
        qsizetype idCharacters;
        const char* pattern;
    };
    // Eight characters are the first group of the UUID, hence no hyphen in those patterns. The
    // split is at the last full stop, so "a.b.json" keeps the stem "a.b", while the leading one of
    // ".hidden" does not start a suffix.
    const Case cases[] = {
        {"queue.json", 36, "^queue\\.corrupt-[0-9A-F-]{36}\\.json$"},
        {"Brimvale.conf", 36, "^Brimvale\\.corrupt-[0-9A-F-]{36}\\.conf$"},
        {"library.json", 8, "^library\\.corrupt-[0-9A-F]{8}\\.json$"},
        {"a.b.json", 8, "^a\\.b\\.corrupt-[0-9A-F]{8}\\.json$"},
        {"journal", 8, "^journal\\.corrupt-[0-9A-F]{8}$"},
        {".hidden", 8, "^\\.hidden\\.corrupt-[0-9A-F]{8}$"},
    };
    for (const Case& c : cases) {
        const QString file = path(QString::fromUtf8(c.name));
        put(file, "damaged");
        const QString name = QFileInfo(setAsideDamaged(file, c.idCharacters)).fileName();
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.pattern)).match(name).hasMatch())
            << c.name << " became " << name.toStdString();
        EXPECT_TRUE(isSetAsideCopy(name)) << name.toStdString();
    }
    EXPECT_FALSE(isSetAsideCopy(QStringLiteral("queue.json")));
    // The marker must start with a full stop and be followed by a hyphen and an id; this name
    // lacks the first, the next one the hyphen.
    EXPECT_FALSE(isSetAsideCopy(QStringLiteral("corrupt-notes.json")));
    EXPECT_FALSE(isSetAsideCopy(QStringLiteral("plan.corrupted.json")));
}

TEST_F(AtomicFileTest, ReadsWholeFilesUpToALimit) {
    const QString file = path(QStringLiteral("data"));
    EXPECT_EQ(readFile(file, 100), std::nullopt);

    put(file, QByteArray());
    // An empty file gives an empty array inside the optional, not nullopt.
    EXPECT_EQ(readFile(file, 100), std::optional<QByteArray>(QByteArray()));

    const QByteArray content(200000, 'r');  // several reads of 64 KiB
    put(file, content);
    EXPECT_EQ(readFile(file, 200000), std::optional<QByteArray>(content));
    // One byte over the limit is refused from the reported size, before any content is read.
    EXPECT_EQ(fileError([&] { (void)readFile(file, 199999); }),
              QStringLiteral("The file \"%1\" is larger than 199999 bytes.").arg(file));

    // A folder can be opened for reading, so it is the check of the file type that rejects it.
    EXPECT_EQ(fileError([&] { (void)readFile(dir_.path(), 100); }),
              QStringLiteral("The file \"%1\" is not a regular file.").arg(dir_.path()));
    // Only a missing file is "absent"; a path that cannot exist is an error.
    const QString underFile = file + QStringLiteral("/child");
    EXPECT_EQ(fileError([&] { (void)readFile(underFile, 100); }),
              QStringLiteral("The file \"%1\" could not be read (Not a directory).").arg(underFile));
}

TEST_F(AtomicFileTest, ReadStopsAtTheLimitForFilesThatReportNoSize) {
    // /proc files report a size of 0 and still have content.
    const auto status = readFile(QStringLiteral("/proc/self/status"), 1 << 20);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->startsWith("Name:"));
    // The reported size of 0 passes the first check; the read then asks for 11 bytes, and getting
    // more than 10 raises the error.
    EXPECT_THROW((void)readFile(QStringLiteral("/proc/self/status"), 10), FileError);
}

}  // namespace
}  // namespace brimvale
