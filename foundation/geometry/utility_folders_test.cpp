/*
 * Runs prepareUtilityFolders on real folders under a temporary home and checks what is on disk
 * afterwards. The cases cover a missing root, folders that already exist, and a file that blocks
 * one of the names.
 */
#include "foundation/geometry/utility_folders.h"

#include "core/file_error.h"
#include "testing/support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(UtilityFolders, CreatesEveryFolderBelowAMissingRoot) {
    testing::TemporaryHome home;
    const QString root = home.path() + "/data/Brimvale/Utilities";
    prepareUtilityFolders(root);
    QStringList expected{"Screenshot", "ScreenRecording", "Word",       "Excel",
                         "Powerpoint", "MindMap",         "Whiteboard", "PDF"};
    expected.sort();
    // Both lists are sorted the same way, so the comparison depends on the names alone, and an
    // extra folder fails it as well as a missing one.
    QStringList created = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    created.sort();
    EXPECT_EQ(created, expected);
}

TEST(UtilityFolders, KeepsFoldersThatExistWithTheirContents) {
    testing::TemporaryHome home;
    const QString root = home.path() + "/Utilities";
    ASSERT_TRUE(QDir().mkpath(root + "/Screenshot"));
    QFile shot(root + "/Screenshot/shot.png");
    ASSERT_TRUE(shot.open(QIODevice::WriteOnly));
    shot.write("png");
    shot.close();

    prepareUtilityFolders(root);
    // The first call meets one existing folder and creates the others; this second one finds all
    // eight in place.
    prepareUtilityFolders(root);
    EXPECT_TRUE(QFileInfo::exists(root + "/Screenshot/shot.png"));
    EXPECT_TRUE(QFileInfo(root + "/PDF").isDir());
}

TEST(UtilityFolders, StopsAtTheFirstFailure) {
    testing::TemporaryHome home;
    const QString root = home.path() + "/Utilities";
    ASSERT_TRUE(QDir().mkpath(root));
    // A file where the "Word" folder belongs.
    QFile blocker(root + "/Word");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    try {
        prepareUtilityFolders(root);
        FAIL() << "a file in the folder's place must fail";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), root + "/Word");
        EXPECT_TRUE(error.message().contains(root + "/Word")) << error.what();
    }
    // "Word" is third in creation order, so two folders exist before the failure and the five
    // after it must not. Reordering the names in utilityFolderNames() changes which belong in each
    // group.
    EXPECT_TRUE(QFileInfo(root + "/Screenshot").isDir());
    EXPECT_TRUE(QFileInfo(root + "/ScreenRecording").isDir());
    EXPECT_TRUE(QFileInfo(root + "/Word").isFile());
    for (const char* notAttempted : {"Excel", "Powerpoint", "MindMap", "Whiteboard", "PDF"}) {
        EXPECT_FALSE(QFileInfo::exists(root + "/" + notAttempted)) << notAttempted;
    }
}

}  // namespace
}  // namespace brimvale
