#include "foundation/controls/file_dialog_folder.h"

#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The home folder of the test: a folder of its own, so the dialog never starts in the real one.
class FileDialogFolder : public ::testing::Test {
protected:
    FileDialogFolder() : previousHome_(qgetenv("HOME")) {
        qputenv("HOME", home_.path().toLocal8Bit());
        QDir(home_.path()).mkpath(QStringLiteral("projects/inner"));
        QFile file(home_.filePath(QStringLiteral("projects/notes.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ~FileDialogFolder() override { qputenv("HOME", previousHome_); }

    static QString shownFolder(const QFileDialog& dialog) {
        return QDir::cleanPath(dialog.directory().absolutePath());
    }

    // Puts a path into the dialog's name field and presses Return.
    static void type(QFileDialog& dialog, const QString& text) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
        // The completer's popup may hold the focus by now, as it does for a user.
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : field,
                        Qt::Key_Return);
    }

    testing::TemporaryHome settings_;
    QTemporaryDir home_;
    QByteArray previousHome_;
};

TEST_F(FileDialogFolder, StartsAtHomeThenWhereTheToolLastChose) {
    const QString projects = home_.filePath(QStringLiteral("projects"));
    {
        // As the tools make them: Qt's own dialog, its widgets made when it shows.
        QFileDialog dialog;
        dialog.setFileMode(QFileDialog::ExistingFiles);
        startInLastFolder(dialog, QStringLiteral("test.open"));
        EXPECT_EQ(shownFolder(dialog), QDir::cleanPath(home_.path())) << "not the working folder";
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

        // A typed folder and Return go into the folder; the dialog stays open.
        type(dialog, projects);
        EXPECT_TRUE(testing::waitUntil([&] { return shownFolder(dialog) == projects; }))
            << shownFolder(dialog).toStdString();
        EXPECT_TRUE(dialog.isVisible());

        // What the dialog reports when the user chooses a file there.
        Q_EMIT dialog.filesSelected({home_.filePath(QStringLiteral("projects/notes.txt"))});
    }
    QFileDialog again;
    startInLastFolder(again, QStringLiteral("test.open"));
    EXPECT_EQ(shownFolder(again), projects);
    QFileDialog otherTool;
    startInLastFolder(otherTool, QStringLiteral("test.other"));
    EXPECT_EQ(shownFolder(otherTool), QDir::cleanPath(home_.path())) << "each tool keeps its own";

    rememberFileDialogChoice(QStringLiteral("test.folder"), home_.filePath(QStringLiteral("projects/inner")));
    EXPECT_EQ(startFolderForFileDialog(QStringLiteral("test.folder")),
              home_.filePath(QStringLiteral("projects/inner")))
        << "a chosen folder is itself the place to come back to";
    QDir(home_.filePath(QStringLiteral("projects/inner"))).removeRecursively();
    EXPECT_EQ(startFolderForFileDialog(QStringLiteral("test.folder")), QDir::cleanPath(home_.path()))
        << "a folder since removed falls back to home";
}

}  // namespace
}  // namespace brimvale
