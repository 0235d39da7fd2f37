/*
 * Runs the saver against a real history store and real files in a temporary directory, with only
 * the pasteboard replaced by a fake. One small picture goes through save(), and the results are
 * compared with the folder, the history and the clipboard. Write failures are provoked through the
 * file system, by a file standing where a folder is needed or a folder standing where the index
 * belongs.
 */
#include "utilities/screenshot/screenshot_saver.h"

#include "platform/pasteboard/fake_pasteboard.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"
#include "utilities/history/capture_history_index.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/model/utility_capture_error.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class ScreenshotSaverTest : public ::testing::Test {
protected:
    testing::TemporaryHome home;
    // Members are built in the order of their declaration: work has to exist before storage and
    // history take paths from it, and saver refers to history and pasteboard, so it follows both.
    QTemporaryDir work;
    QString storage = work.filePath(QStringLiteral("Captures"));
    CaptureHistoryStore history{work.filePath(QStringLiteral("Utilities"))};
    FakePasteboard pasteboard;
    ScreenshotSaver saver{history, pasteboard};
    QImage image = [] {
        // The sides differ, so a swapped width and height would show in the entry's pixel size.
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(qRgb(0x20, 0x80, 0xc0));
        return picture;
    }();

    void SetUp() override { history.configure(storage, QStringLiteral("user-1")); }

    // pngcheck's verdict on the bytes.
    bool pngcheckAccepts(const QByteArray& bytes) {
        const QString path = work.filePath(QStringLiteral("check.png"));
        testing::writeFile(path, bytes);
        QProcess check;
        check.start(QStringLiteral("pngcheck"), {QStringLiteral("-q"), path});
        // waitForFinished() is also false when the program could not start, so a machine without
        // pngcheck fails here.
        EXPECT_TRUE(check.waitForFinished(60000));
        // The exit code means something only after a normal exit, so the status is asked first.
        return check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
    }
};

TEST_F(ScreenshotSaverTest, FilesTheScreenshotAndPutsItOnTheClipboardAsPng) {
    const SavedScreenshot saved = saver.save(image, UtilityImageFormat::png, storage, false);
    const QString path = saved.item.url.toLocalFile();
    EXPECT_EQ(QFileInfo(path).path(), storage + QStringLiteral("/Screenshot"));
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("Screenshot_")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".png")));
    // QImage's comparison also looks at the format, and the PNG reader may choose another one than
    // RGB32.
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(saved.item.pixelWidth, 120);
    EXPECT_EQ(saved.item.pixelHeight, 80);
    EXPECT_FALSE(saved.notice);
    ASSERT_EQ(history.items().size(), 1u);
    EXPECT_EQ(history.items().front(), saved.item);
    const QByteArray png = pasteboard.snapshotData().at(QStringLiteral("image/png"));
    EXPECT_TRUE(pngcheckAccepts(png));
}

TEST_F(ScreenshotSaverTest, AJpegFileStillGoesToTheClipboardAsPngAndEditsGetTheirOwnName) {
    const SavedScreenshot jpeg = saver.save(image, UtilityImageFormat::jpeg, storage, false);
    EXPECT_TRUE(jpeg.item.url.toLocalFile().endsWith(QStringLiteral(".jpg")));
    // Looks at the first bytes of the file, since the suffix alone would not prove that JPEG was
    // written.
    EXPECT_TRUE(testing::readFile(jpeg.item.url.toLocalFile()).startsWith("\xff\xd8\xff"));
    EXPECT_TRUE(pasteboard.snapshotData().at(QStringLiteral("image/png")).startsWith("\x89PNG"));

    const SavedScreenshot edited = saver.save(image, UtilityImageFormat::png, storage, true);
    EXPECT_TRUE(QFileInfo(edited.item.url.toLocalFile()).fileName().startsWith(QStringLiteral("Screenshot Edited_")));
    // The same arguments a second time must give a new path instead of overwriting the first edit.
    const SavedScreenshot again = saver.save(image, UtilityImageFormat::png, storage, true);
    EXPECT_NE(again.item.url, edited.item.url);
    EXPECT_EQ(history.items().size(), 3u);
}

TEST_F(ScreenshotSaverTest, AStorageFolderThatCannotBeWrittenSendsTheFileToRecovery) {
    const QString blocked = work.filePath(QStringLiteral("Removed"));
    // A plain file at the storage root makes it impossible to create a "Screenshot" folder below
    // it, whatever rights the test runs with.
    testing::writeFile(blocked, "a file where the folder should be");
    const SavedScreenshot saved = saver.save(image, UtilityImageFormat::png, blocked, false);
    // This relies on makeRecoveryFolder() giving the same folder again that save() was given.
    EXPECT_EQ(QFileInfo(saved.item.url.toLocalFile()).path(), history.makeRecoveryFolder());
    ASSERT_TRUE(saved.notice);
    EXPECT_TRUE(saved.notice->startsWith(
        QStringLiteral("The screenshot is kept in recovery storage. Use Save As to choose another folder. ")))
        << saved.notice->toStdString();
    EXPECT_TRUE(saved.notice->contains(blocked)) << "the first failure names the folder";
    EXPECT_EQ(history.items().size(), 1u);
}

TEST_F(ScreenshotSaverTest, AnImageThatCannotBeEncodedLeavesNoFile) {
    EXPECT_THROW(saver.save(QImage(), UtilityImageFormat::png, storage, false), UtilityCaptureError);
    // entryList() is empty for a missing folder too, so this holds whether or not the folder was
    // made.
    EXPECT_TRUE(QDir(storage + QStringLiteral("/Screenshot")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(history.items().empty());
}

// The picture is written; the notice says where it is and that it is listed once the index can
// be written.
TEST_F(ScreenshotSaverTest, AHistoryThatCannotRecordKeepsTheWrittenFileAndSaysWhere) {
    QDir().mkpath(history.historyPath(history.fileRoot()));  // a folder where the index belongs
    const SavedScreenshot saved = saver.save(image, UtilityImageFormat::png, storage, false);
    const QStringList files = QDir(storage + QStringLiteral("/Screenshot")).entryList(QDir::Files);
    // Stops the test before files[0] would read from an empty list.
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(saved.item.url.toLocalFile(), storage + QStringLiteral("/Screenshot/") + files[0]);
    EXPECT_TRUE(saved.notice.value_or(QString()).startsWith(
        QStringLiteral("The screenshot is saved as “") + saved.item.url.toLocalFile() +
        QStringLiteral("”. Recent captures shows it but cannot keep it yet")))
        << saved.notice.value_or(QString()).toStdString();
}

}  // namespace
}  // namespace brimvale
