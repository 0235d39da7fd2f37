/*
 * Checks the part-file operations against a real file system, so results are read back from disk
 * rather than taken from return values alone. Most tests work in a temporary folder of their own:
 * they lay out files under taken names, call one operation, then compare paths, contents or the
 * error raised. The cross-volume move and the full-disk write instead rely on the Linux paths
 * /dev/shm and /dev/full. The shortfall sentences are checked as text and need no files.
 */
#include "downloads/http/download_part_file.h"

#include "core/file_error.h"
#include "downloads/errors/download_error.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and
// names taken in one cannot affect another.
class DownloadPartFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
};

TEST_F(DownloadPartFileTest, ReservesTheFirstFreeNumberedName) {
    testing::writeFile(path("movie.mp4.part"), "x");
    EXPECT_EQ(DownloadPartFile::reserve(dir_.path(), "movie.mp4.part"), path("movie.mp4 (1).part"));
    // The same request gives a different name because the call before it created "movie.mp4
    // (1).part" on disk. The number goes before the last extension only, which is why ".mp4" stays
    // in the stem.
    EXPECT_EQ(DownloadPartFile::reserve(dir_.path(), "movie.mp4.part"), path("movie.mp4 (2).part"));
    EXPECT_EQ(testing::readFile(path("movie.mp4.part")), QByteArray("x"));
}

TEST_F(DownloadPartFileTest, PreparesAnEmptiedFileOfTheTotalSize) {
    testing::writeFile(path("a.part"), "old content");
    DownloadPartFile::prepare(path("a.part"), 10);
    // The old content must not show through: the ten bytes gained by extending the emptied file
    // read as zeros.
    EXPECT_EQ(testing::readFile(path("a.part")), QByteArray(10, '\0'));
    DownloadPartFile::prepare(path("a.part"), std::nullopt);
    EXPECT_EQ(QFileInfo(path("a.part")).size(), 0);
}

TEST_F(DownloadPartFileTest, WritesAtOffsets) {
    DownloadPartFile::prepare(DownloadPartFile::reserve(dir_.path(), "w.part"), 6);
    // The constructor opens an existing file, so the reservation has to come first; in the fresh
    // folder it yields plain "w.part".
    DownloadPartFile file(path("w.part"));
    file.write("def", 3);
    file.write("abc", 0);
    // An empty write inside the file must leave the byte at offset 5, the "f", as it was.
    file.write("", 5);
    EXPECT_EQ(testing::readFile(path("w.part")), QByteArray("abcdef"));
}

TEST_F(DownloadPartFileTest, MovesIntoPlaceWithoutReplacingAnything) {
    testing::writeFile(path("report.pdf"), "first");
    testing::writeFile(path("report (1).pdf"), "second");
    testing::writeFile(path("x.part"), "third");
    EXPECT_EQ(DownloadPartFile::moveIntoPlace(path("x.part"), dir_.path(), "report.pdf"), path("report (2).pdf"));
    EXPECT_EQ(testing::readFile(path("report.pdf")), QByteArray("first"));
    EXPECT_EQ(testing::readFile(path("report (2).pdf")), QByteArray("third"));
    testing::writeFile(path("y.part"), "fourth");
    testing::writeFile(path("README"), "taken");
    // A name without an extension gets its number at the very end.
    EXPECT_EQ(DownloadPartFile::moveIntoPlace(path("y.part"), dir_.path(), "README"), path("README (1)"));
}

TEST_F(DownloadPartFileTest, MovesAcrossVolumesByCopyingDataAndMetadata) {
    // /dev/shm is tmpfs, another volume than the temporary folder's.
    QTemporaryDir other(QStringLiteral("/dev/shm/brimvale-move-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    const QString source = path("moved.part");
    testing::writeFile(source, QByteArray(100000, 'm'));
    ::chmod(QFile::encodeName(source).constData(), 0640);
    // Not every file system accepts user attributes, so the attribute is checked on the target
    // only if it could be set on the source.
    const bool tagged = ::setxattr(QFile::encodeName(source).constData(), "user.origin", "test", 4, 0) == 0;
    // Taking the name on the other volume makes the copying path look for a free number too,
    // giving "moved (1).bin".
    testing::writeFile(QDir(other.path()).filePath("moved.bin"), "taken");

    const QString target = DownloadPartFile::moveIntoPlace(source, other.path(), "moved.bin");
    EXPECT_EQ(target, QDir(other.path()).filePath("moved (1).bin"));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(testing::readFile(target), QByteArray(100000, 'm'));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    if (tagged) {
        // The zeroed buffer ends the four copied bytes with a null, which the string comparison
        // below needs.
        char value[16] = {};
        EXPECT_EQ(::getxattr(QFile::encodeName(target).constData(), "user.origin", value, sizeof value), 4);
        EXPECT_STREQ(value, "test");
    }
}

TEST_F(DownloadPartFileTest, FreeSpaceCheckPassesForNothingAndFailsBeyondTheVolume) {
    EXPECT_NO_THROW(DownloadPartFile::ensureFreeSpace(dir_.path(), 0));
    EXPECT_NO_THROW(DownloadPartFile::ensureFreeSpace(dir_.path(), -5));
    EXPECT_NO_THROW(DownloadPartFile::ensureFreeSpace(dir_.path(), 1));
    try {
        // The cast comes before the shift because shifting a plain 32-bit int by 60 is undefined.
        DownloadPartFile::ensureFreeSpace(dir_.path(), std::int64_t(1) << 60);
        ADD_FAILURE() << "an exabyte fit";
    } catch (const DownloadError& e) {
        EXPECT_EQ(e.kind(), DownloadError::Kind::diskFull);
    }
}

TEST_F(DownloadPartFileTest, AFullVolumeIsReportedAsDiskFull) {
    // Linux fails each write to this device with ENOSPC, so the full-disk path runs without
    // filling a real volume.
    DownloadPartFile file(QStringLiteral("/dev/full"));
    try {
        file.write("x", 0);
        ADD_FAILURE() << "/dev/full took a byte";
    } catch (...) {
        EXPECT_EQ(DownloadError::wrapping(std::current_exception()), DownloadError::diskFull());
    }
}

// The free-space detail names the folder one way, with or without a trailing slash in what it was
// given, says the reserve when one is kept and what other downloads there still need when they
// need any, and keeps its sizes as byte counts to be written in the app's language.
TEST(DownloadShortfall, NamesTheFolderOneWayAndSaysWhatIsKeptFree) {
    // 67,108,864 bytes, which the sentences show in decimal units as 67.1 MB.
    constexpr std::int64_t kReserve = 64 * 1024 * 1024;
    struct Case {
        QString folder;
        std::optional<std::int64_t> missing;
        std::int64_t reserve;
        std::int64_t others;
        QString english;
    };
    const Case cases[] = {
        {"/home/u/Downloads/", 12'600'000, kReserve, 0,
         "Free at least 12.6 MB more in /home/u/Downloads. Brimvale keeps 67.1 MB free there."},
        {"/home/u/Downloads", 12'600'000, kReserve, 5'200'000,
         "Free at least 12.6 MB more in /home/u/Downloads. Downloads running there still need 5.2 MB, and "
         "Brimvale keeps 67.1 MB free."},
        {"/home/u/Downloads/", std::nullopt, kReserve, 0,
         "Free some space in /home/u/Downloads. Brimvale keeps 67.1 MB free there."},
        {"/home/u/Downloads//", std::nullopt, 0, 0, "Free some space in /home/u/Downloads."},
        {"/home/u/Downloads/", 1'000, 0, 0, "Free at least 1.0 kB more in /home/u/Downloads."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english.toStdString());
        const DownloadSentence sentence = DownloadPartFile::shortfallSentence(c.folder, c.missing, c.reserve, c.others);
        EXPECT_EQ(sentence.english(), c.english);
        const DownloadFailure failure = DownloadError::diskFull(sentence).failure();
        EXPECT_EQ(failure.detail, c.english);
        EXPECT_EQ(failure.detailSentence, sentence);
        if (c.missing) {
            // The first value of the sentence has to be the missing byte count itself, 12600000
            // rather than "12.6 MB", so the text can be formatted later for another language.
            EXPECT_EQ(sentence.values.front().bytes, *c.missing) << "a count, not a text";
        }
    }
}

TEST_F(DownloadPartFileTest, NamesRunOutAfterAThousand) {
    // Candidates 0 to 999 are the plain name and "f (1).txt" to "f (999).txt", which is every name
    // a reservation may try.
    for (int n = 0; n < 1000; ++n) {
        testing::writeFile(path(DownloadPartFile::candidateName("f.txt", n)), "");
    }
    try {
        DownloadPartFile::reserve(dir_.path(), "f.txt");
        ADD_FAILURE();
    } catch (const DownloadError& e) {
        EXPECT_EQ(e.failure().detail, QStringLiteral("No free file name in ") + dir_.path());
    }
}

}  // namespace
}  // namespace brimvale
