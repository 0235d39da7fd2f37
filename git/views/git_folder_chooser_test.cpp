/*
 * Opens the real dialog over an 880×620 window, checks that the prompt, the message and the button
 * are shown uncut, then clicks the button and compares the folder that comes back with the one the
 * dialog was set to.
 */
#include "git/views/git_folder_chooser.h"

#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// The dialog's title is the short prompt, which a window manager never cuts at 880×620; the
// sentence saying what the folder is for is whole inside the dialog; the folder it shows, taken
// with its button, comes back.
TEST(DialogFolderChooserTest, TitlesItselfShortlyAndSaysItsSentenceInside) {
    testing::TemporaryHome home;
    QTemporaryDir parentFolder;
    ASSERT_TRUE(parentFolder.isValid());
    QWidget window;
    window.resize(880, 620);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString prompt = QStringLiteral("Choose parent folder");
    const QString message =
        QStringLiteral("The repository will be cloned into a new folder inside this directory.");
    // Two layers keep two questions apart: the outer one is filled once the callback has run, the
    // inner one when it brought a folder. A cancelled dialog would fill the outer and leave the
    // inner empty.
    std::optional<std::optional<QString>> answered;
    // The chooser is a temporary, gone at the end of this statement while the dialog is still
    // open, so the answer must not depend on the chooser's lifetime.
    DialogFolderChooser().chooseFolder(&window, prompt, message,
                                       [&](std::optional<QString> folder) { answered = folder; });
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<QFileDialog*>();
        return dialog != nullptr && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->windowTitle(), prompt);
    auto* said = dialog->findChild<QLabel*>(QStringLiteral("folderDialogMessage"));
    ASSERT_NE(said, nullptr);
    EXPECT_TRUE(said->isVisible());
    EXPECT_EQ(said->text(), message);
    // The height may settle after the dialog is visible. heightForWidth() gives what the wrapped
    // sentence needs at the label's present width.
    ASSERT_TRUE(waitUntil([&] { return said->height() >= said->heightForWidth(said->width()); }))
        << "the sentence is cut: " << said->height() << " of " << said->heightForWidth(said->width());
    testing::keepScreenshot(dialog->grab().toImage(), QStringLiteral("git-folder-dialog"));

    // Its button says the prompt, and takes the folder the dialog shows.
    dialog->setDirectory(parentFolder.path());
    QPushButton* choose = nullptr;
    for (auto* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == prompt) {
            choose = button;
        }
    }
    ASSERT_NE(choose, nullptr);
    EXPECT_GE(choose->width(), choose->sizeHint().width()) << "the button's prompt is cut";
    EXPECT_TRUE(dialog->rect().contains(QRect(choose->mapTo(dialog, QPoint(0, 0)), choose->size())))
        << "the button runs out of the dialog";
    // A click on a disabled button does nothing, so the click waits for it.
    ASSERT_TRUE(waitUntil([&] { return choose->isEnabled(); }));
    QTest::mouseClick(choose, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return answered.has_value(); }));
    ASSERT_TRUE(answered->has_value());
    // The same folder can be spelled differently through a symbolic link, so both sides are
    // resolved before comparing.
    EXPECT_EQ(QDir(**answered).canonicalPath(), QDir(parentFolder.path()).canonicalPath());
}

}  // namespace
}  // namespace brimvale
