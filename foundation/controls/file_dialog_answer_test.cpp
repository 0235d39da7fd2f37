/*
 * Runs fileDialogAnswer on a real dialog and checks that its caller is resumed whether the dialog
 * is accepted, cancelled or destroyed with its window. AskedFolder starts the coroutine in its
 * constructor and stores the result; a test then finds the open dialog, ends it, and waits with
 * answered() before it reads the answer. An answer without files is an empty list inside a filled
 * optional, which is not the same as no answer yet.
 */
#include "foundation/controls/file_dialog_answer.h"

#include "core/launch.h"
#include "testing/support/file_dialogs.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

// A window with the real, non-native folder dialog over it, and the answer once it came.
class AskedFolder {
public:
    AskedFolder() {
        window->resize(640, 480);
        window->show();
        auto asked = std::make_unique<QFileDialog>(window.get());
        asked->setOption(QFileDialog::DontUseNativeDialog);
        asked->setFileMode(QFileDialog::Directory);
        asked->setDirectory(QDir::tempPath());
        dialog = asked.get();
        // Both the coroutine and the error handler write through this object, so it has to stay
        // alive until the answer has come.
        launch(collect(std::move(asked)), [this](std::exception_ptr) { failed = true; });
    }

    QCoro::Task<> collect(std::unique_ptr<QFileDialog> asked) {
        QCoro::Task<QStringList> answering = fileDialogAnswer(std::move(asked));
        answer = co_await std::move(answering);
    }

    bool answered() {
        // An error ends the wait too; the answer is then still unset, so the comparison in the
        // test fails without the full thirty seconds passing.
        return ::brimvale::testing::waitUntil([&] { return answer.has_value() || failed; },
                                              std::chrono::seconds(30));
    }

    // The dialog's Qt parent: resetting it deletes a dialog that is still open.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPointer<QFileDialog> dialog;
    std::optional<QStringList> answer;
    bool failed = false;
};

TEST(FileDialogAnswer, AChosenFolderIsTheAnswerAndTheDialogIsGoneAfterIt) {
    QTemporaryDir chosen;
    const QString folder = QDir(chosen.path()).canonicalPath();
    AskedFolder asked;
    QFileDialog* shown = testing::waitForFileDialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, asked.dialog.data());
    ASSERT_TRUE(testing::answerFileDialog(*shown, folder));
    ASSERT_TRUE(asked.answered()) << "the dialog closed and nobody heard its answer";
    EXPECT_EQ(asked.answer, std::optional<QStringList>(QStringList{folder}));
    // Deletion on close is separate from the answer and may come later, so it is waited for as
    // well.
    EXPECT_TRUE(testing::waitUntil([&] { return asked.dialog.isNull(); }));
}

TEST(FileDialogAnswer, ACancelledDialogAndOneWhoseWindowWentAnswerNothing) {
    {
        AskedFolder asked;
        QFileDialog* shown = testing::waitForFileDialog();
        ASSERT_NE(shown, nullptr);
        testing::cancelFileDialog(*shown);
        ASSERT_TRUE(asked.answered());
        EXPECT_EQ(asked.answer, std::optional<QStringList>(QStringList()));
    }
    AskedFolder asked;
    ASSERT_NE(testing::waitForFileDialog(), nullptr);
    // The window is closed for good with its dialog still open: the dialog goes with it.
    asked.window.reset();
    // Here the dialog's destroyed signal ends the wait, with no files ever stored.
    ASSERT_TRUE(asked.answered()) << "a dialog destroyed unanswered left its caller waiting";
    EXPECT_EQ(asked.answer, std::optional<QStringList>(QStringList()));
}

}  // namespace
}  // namespace brimvale
