/*
 * Runs FreedesktopTrash::moveToTrash on real files and checks both halves of what it leaves: the
 * item under files/ and its .trashinfo record under info/. Each test builds its items in a
 * temporary work folder and compares the returned paths with the Trash folder found through
 * XDG_DATA_HOME. The cases cover the recorded origin, names already taken, a missing item and a
 * symbolic link.
 */
#include "platform/files/freedesktop_trash.h"

#include "platform/files/posix_error.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class FreedesktopTrashTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so `trash` below reads XDG_DATA_HOME only
    // after `home` has been constructed.
    testing::TemporaryHome home;
    QTemporaryDir work;
    QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");

    // Once an item has been trashed its path is free again, so calling this twice with one name
    // gives two separate items.
    QString make(const QString& name, const QByteArray& content) {
        const QString path = work.filePath(name);
        testing::writeFile(path, content);
        return path;
    }

    // What trash-cli lists: "<date> <time> <original path>" per item.
    QString trashList() {
        QProcess list;
        list.start(QStringLiteral("trash-list"), {});
        // waitForFinished also returns false when the program could not be started, so a machine
        // without trash-list fails here.
        EXPECT_TRUE(list.waitForFinished(60000));
        return QString::fromUtf8(list.readAllStandardOutput());
    }
};

TEST_F(FreedesktopTrashTest, MovesTheItemAndRecordsWhereItCameFrom) {
    // The space and the percent sign both need escaping in the record, which ends in
    // Screenshot%201%25.png, while the name under files/ stays as it was.
    const QString path = make(QStringLiteral("Screenshot 1%.png"), "pixels");
    const QDateTime when(QDate(2026, 12, 18), QTime(4, 5, 6));
    const TrashedItem trashed = FreedesktopTrash::moveToTrash(path, when);

    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(trashed.trashedPath, trash + QStringLiteral("/files/Screenshot 1%.png"));
    EXPECT_EQ(testing::readFile(trashed.trashedPath), QByteArray("pixels"));
    EXPECT_EQ(trashed.infoPath, trash + QStringLiteral("/info/Screenshot 1%.png.trashinfo"));
    // The slash is excluded from the encoding, so the recorded path keeps its separators.
    EXPECT_EQ(testing::readFile(trashed.infoPath),
              QByteArray("[Trash Info]\nPath=") + QUrl::toPercentEncoding(path, "/") +
                  QByteArray("\nDeletionDate=2026-12-18T04:05:06\n"));
    EXPECT_TRUE(trashList().contains(path)) << trashList().toStdString();
}

TEST_F(FreedesktopTrashTest, ASecondItemOfTheSameNameGetsANumberedName) {
    const TrashedItem first = FreedesktopTrash::moveToTrash(make(QStringLiteral("a.tar.gz"), "one"));
    const TrashedItem second = FreedesktopTrash::moveToTrash(make(QStringLiteral("a.tar.gz"), "two"));
    const TrashedItem hidden = FreedesktopTrash::moveToTrash(make(QStringLiteral(".hidden"), "three"));
    const TrashedItem hiddenAgain = FreedesktopTrash::moveToTrash(make(QStringLiteral(".hidden"), "four"));
    EXPECT_EQ(QFileInfo(first.trashedPath).fileName(), QStringLiteral("a.tar.gz"));
    // The number goes before the first dot of the extension: a.2.tar.gz, not a.tar.2.gz.
    EXPECT_EQ(QFileInfo(second.trashedPath).fileName(), QStringLiteral("a.2.tar.gz"));
    EXPECT_EQ(testing::readFile(second.trashedPath), QByteArray("two"));
    // A leading dot does not start an extension, so the number goes at the end.
    EXPECT_EQ(QFileInfo(hiddenAgain.trashedPath).fileName(), QStringLiteral(".hidden.2"));
    EXPECT_TRUE(QFileInfo::exists(hidden.infoPath));
}

TEST_F(FreedesktopTrashTest, ALeftoverWithoutItsRecordIsNeverOverwritten) {
    QDir().mkpath(trash + QStringLiteral("/files"));
    testing::writeFile(trash + QStringLiteral("/files/b.png"), "leftover");
    const TrashedItem trashed = FreedesktopTrash::moveToTrash(make(QStringLiteral("b.png"), "new"));
    EXPECT_EQ(QFileInfo(trashed.trashedPath).fileName(), QStringLiteral("b.2.png"));
    EXPECT_EQ(testing::readFile(trash + QStringLiteral("/files/b.png")), QByteArray("leftover"));
    // A record under this name would claim the leftover came from the new item's path.
    EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("/info/b.png.trashinfo")));
}

TEST_F(FreedesktopTrashTest, AMissingItemLeavesNoRecordBehind) {
    try {
        FreedesktopTrash::moveToTrash(work.filePath(QStringLiteral("gone.png")));
        // FAIL returns from the test, so the check of info/ below runs only after the expected
        // exception.
        FAIL() << "no error";
    } catch (const PosixError& error) {
        EXPECT_EQ(error.code(), ENOENT);
    }
    // Hidden files are listed too, and an info folder that was never created also counts as empty.
    EXPECT_TRUE(QDir(trash + QStringLiteral("/info")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FreedesktopTrashTest, ALinkIsTrashedItselfNotWhatItPointsTo) {
    const QString target = make(QStringLiteral("target.png"), "kept");
    const QString link = work.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(target, link));
    const TrashedItem trashed = FreedesktopTrash::moveToTrash(link);
    EXPECT_TRUE(QFileInfo(trashed.trashedPath).isSymLink());
    EXPECT_EQ(testing::readFile(target), QByteArray("kept"));
}

}  // namespace
}  // namespace brimvale
