#include "foundation/controls/file_dialog_completer.h"

#include "testing/support/wait_until.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace brimvale {
namespace {

using testing::waitUntil;

// Answered with Return while the name completer's list is open, Qt's own dialog hides with the
// list still open, and the application stays in the list's hold (its window system's activation
// of the window underneath then goes by): the list closes with the dialog, whichever way the
// dialog goes.
TEST(FileDialogCompleter, TheCompleterListClosesWithTheDialog) {
    FileDialogCompleter closing;
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Projects/lantern")));
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const bool accept : {true, false}) {
        QFileDialog dialog(&window);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setDirectory(home.path());
        dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name != nullptr && name->completer() != nullptr);
        name->setFocus();
        ASSERT_TRUE(waitUntil([&] { return name->hasFocus(); }));
        // The last letter once the list knows the folder's entries, as a person types.
        QTest::keyClicks(name, QStringLiteral("Projects/lanter"));
        ASSERT_TRUE(waitUntil([&] { return name->completer()->completionCount() > 0; }))
            << "the list never knew the folder's entries";
        // On two loaded cores the list once did not come up for the last letter; what this test
        // is about is the list closing, so the letter is typed again, as a person does when no list
        // shows.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            if (attempt > 0) {
                ASSERT_TRUE(waitUntil([&] { return name->hasFocus(); }));
                QTest::keyClick(name, Qt::Key_Backspace);
            }
            QTest::keyClick(name, Qt::Key_N);
            opened = waitUntil([&] { return name->completer()->popup()->isVisible(); }, std::chrono::seconds(5));
        }
        ASSERT_TRUE(opened) << "no list opened";
        ASSERT_EQ(QApplication::activePopupWidget(), name->completer()->popup());
        if (accept) {
            static_cast<QDialog&>(dialog).accept();
        } else {
            dialog.reject();
        }
        EXPECT_FALSE(name->completer()->popup()->isVisible()) << (accept ? "accepted" : "rejected");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << (accept ? "accepted" : "rejected");
    }
}

}  // namespace
}  // namespace brimvale
