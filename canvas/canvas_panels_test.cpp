/*
 * Drives DialogCanvasPanels through real dialogs and checks the answers that come back through its
 * coroutines. A test launches a panel call wrapped in keep, finds the dialog that appears, answers
 * it, and then waits in settled until keep has filled an optional. The ShownPanels fixture
 * supplies the parent window and a temporary folder holding one document. The Trash question is
 * answered with xdotool, so it needs an X display and real window focus.
 */
#include "canvas/canvas_panels.h"

#include "core/launch.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/app_language_model.h"
#include "testing/support/file_dialogs.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

// Turns a task's result into something a test can poll. The optional is filled only once the task
// has finished; an exception skips the assignment and leaves it empty. It is held by reference, so
// it must outlive the task.
template <typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::optional<T>& into) {
    into = co_await std::move(task);
}

// The real, non-native file dialogs over a window, answered as a person answers them.
class ShownPanels : public ::testing::Test {
protected:
    // Report.docx is the file the open test picks and the name the new-file-only test collides
    // with. Its content is no real document, as the panels deal only in names and paths. The local
    // QFile closes it when the constructor ends.
    ShownPanels() {
        window.resize(800, 600);
        window.show();
        QFile document(folder() + QStringLiteral("/Report.docx"));
        EXPECT_TRUE(document.open(QIODevice::WriteOnly));
        document.write("bytes");
    }

    // Canonical, because the tests compare whole paths as text: a temporary directory reached
    // through a symbolic link could otherwise differ from the path the dialog reports.
    QString folder() const { return QDir(home.path()).canonicalPath(); }

    // False after 30 seconds without an answer. Only the presence of a value counts, so a
    // cancelled panel's empty list is settled too.
    template <typename T>
    bool settled(const std::optional<T>& answer) {
        return testing::waitUntil([&] { return answer.has_value(); }, std::chrono::seconds(30));
    }

    QTemporaryDir home;
    QWidget window;
    // The window is asked for at each call, and the tests check that it became the dialog's
    // parent.
    DialogCanvasPanels panels{[this] { return &window; }};
};

TEST_F(ShownPanels, OpenAnswersWithTheChosenFileAndCancelWithNothing) {
    const CanvasOpenRequest request{.folder = folder(), .extensions = {QStringLiteral("docx")}};
    std::optional<QStringList> opened;
    launch(keep(panels.chooseFiles(request), opened), [](std::exception_ptr) { ADD_FAILURE(); });
    QFileDialog* dialog = testing::waitForFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &window);
    ASSERT_TRUE(testing::answerFileDialog(*dialog, folder() + QStringLiteral("/Report.docx")));
    ASSERT_TRUE(settled(opened)) << "the dialog closed and its answer never arrived";
    EXPECT_EQ(*opened, QStringList{folder() + QStringLiteral("/Report.docx")});

    // A fresh optional, since the first one already holds a value and would count as settled
    // before this panel was answered.
    std::optional<QStringList> again;
    launch(keep(panels.chooseFiles(request), again), [](std::exception_ptr) { ADD_FAILURE(); });
    dialog = testing::waitForFileDialog();
    ASSERT_NE(dialog, nullptr);
    testing::cancelFileDialog(*dialog);
    ASSERT_TRUE(settled(again));
    EXPECT_EQ(*again, QStringList());
}

TEST_F(ShownPanels, ExportAnswersWithTheTargetAndItsExtension) {
    const CanvasSaveRequest request{.folder = folder(),
                                    .suggestedName = QStringLiteral("Report copy"),
                                    .extension = QStringLiteral("pdf")};
    // Two layers: the outer one is empty until the panel has answered, the inner one is empty when
    // it was cancelled.
    std::optional<std::optional<QString>> target;
    launch(keep(panels.chooseSaveTarget(request), target), [](std::exception_ptr) { ADD_FAILURE(); });
    QFileDialog* dialog = testing::waitForFileDialog();
    ASSERT_NE(dialog, nullptr);
    // Typed without an extension: the default suffix turns "Summary" into "Summary.pdf", which
    // replaces the suggested "Report copy".
    ASSERT_TRUE(testing::answerFileDialog(*dialog, QStringLiteral("Summary")));
    ASSERT_TRUE(settled(target)) << "the dialog closed and its answer never arrived";
    EXPECT_EQ(*target, std::optional<QString>(folder() + QStringLiteral("/Summary.pdf")));
}

// A copy that only ever goes into a new file: the panel refuses an existing name itself, at
// once and over the panel, which stays open; it never asks whether to replace the file (which the
// copy would then not do). Another name is the answer. With BRIMVALE_SCREENSHOTS set, the refusal
// is kept in English and Chinese.
TEST_F(ShownPanels, ANewFileOnlyExportRefusesAnExistingNameInThePanel) {
    const CanvasSaveRequest request{.folder = folder(),
                                    .suggestedName = QStringLiteral("Report (kept edits)"),
                                    .extension = QStringLiteral("docx"),
                                    .newFileOnly = true};
    struct Language {
        AppLanguage::Value language;
        const char* refusal;
    };
    AppLanguageModel languages;
    for (const Language& round :
         {Language{
              AppLanguage::english,
              "“Report.docx” already exists. This copy is only written as a new file: choose another name."},
          Language{AppLanguage::simplifiedChinese,
                   "“Report.docx”已存在。此副本只会写成新文件：请选择其他名称。"}}) {
        // Set before the name is given, because the refusal's text is translated when its box is
        // built.
        languages.setLanguage(round.language);
        std::optional<std::optional<QString>> target;
        launch(keep(panels.chooseSaveTarget(request), target), [](std::exception_ptr) { ADD_FAILURE(); });
        QFileDialog* dialog = testing::waitForFileDialog();
        ASSERT_NE(dialog, nullptr);
        // With the suffix docx, "Report" becomes "Report.docx", the file the fixture made.
        ASSERT_TRUE(testing::answerFileDialog(*dialog, QStringLiteral("Report")));
        QMessageBox* refusal = nullptr;
        ASSERT_TRUE(testing::waitUntil([&] {
            refusal = dialog->findChild<QMessageBox*>(QStringLiteral("newFileOnlyRefusal"));
            return refusal != nullptr && refusal->isVisible();
        })) << "the existing name was not refused in the panel";
        EXPECT_EQ(refusal->text(), QString::fromUtf8(round.refusal));
        // Qt's own question about replacing the file never came.
        const QList<QMessageBox*> questions = dialog->findChildren<QMessageBox*>();
        // The refusal is the one box counted; Qt's replace question would be a second QMessageBox
        // under the same dialog.
        EXPECT_EQ(questions.size(), 1);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(target.has_value());
        testing::keepScreenshot(
            refusal->screen()->grabWindow(0).toImage(),
            QStringLiteral("export-new-file-only-refusal-%1").arg(AppLanguage(round.language).rawValue()));
        refusal->accept();
        ASSERT_TRUE(testing::waitUntil([&] { return !refusal->isVisible(); }));
        // This name stays free in both rounds, as the panel only returns a path and creates no
        // file.
        ASSERT_TRUE(testing::answerFileDialog(*dialog, QStringLiteral("Report (kept edits)")));
        ASSERT_TRUE(settled(target)) << "the dialog closed and its answer never arrived "
                                     << dialog->selectedFiles().join(u',').toStdString() << " "
                                     << dialog->findChildren<QMessageBox*>().size() << dialog->isVisible();
        EXPECT_EQ(*target, std::optional<QString>(folder() + QStringLiteral("/Report (kept edits).docx")));
    }
    // The Trash test finds its button by the English text.
    languages.setLanguage(AppLanguage::english);
}


// The question before the shown document goes to the Trash opens on Cancel over the tool's
// window: Return or Space typed through the X server as it opens moves nothing, and only
// "Move to Trash" says yes. (The page's Delete moved the document without a question.)
TEST_F(ShownPanels, TheTrashQuestionOpensOnCancelAndOnlyItsMoveToTrashSaysYes) {
    // Shows the question once and returns its answer. A key name is pressed on the keyboard; an
    // empty string clicks "Move to Trash" instead. An empty result means that no question or no
    // answer came, and it equals neither true nor false, so the comparisons below fail. The checks
    // here are EXPECT, since ASSERT cannot be used in a function that returns a value.
    const auto ask = [&](const QString& keys) {
        std::optional<bool> answer;
        launch(keep(panels.confirmMoveToTrash(QStringLiteral("Move this file to the Trash?")), answer),
               [](std::exception_ptr) { ADD_FAILURE(); });
        QMessageBox* question = nullptr;
        EXPECT_TRUE(testing::waitUntil([&] {
            question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return question != nullptr && question->isVisible();
        }));
        if (question == nullptr) {
            return std::optional<bool>();
        }
        EXPECT_EQ(question->text(), QStringLiteral("Move this file to the Trash?"));
        EXPECT_EQ(question->parentWidget(), &window);
        question->activateWindow();
        // xdotool sends the key to whichever window has the focus, so the question must be active
        // first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(question));
        if (keys.isEmpty()) {
            for (QAbstractButton* button : question->buttons()) {
                if (button->text() == QLatin1String("Move to Trash")) {
                    // xdotool moves the pointer in screen coordinates, not the button's own.
                    const QPoint middle = testing::shownAt(*button, button->rect().center());
                    QProcess::execute(QStringLiteral("xdotool"),
                                      {QStringLiteral("mousemove"), QString::number(middle.x()),
                                       QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")});
                }
            }
        } else {
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        }
        settled(answer);
        return answer;
    };
    // Return presses a dialog's default button and Space the focused one, so Cancel has to be
    // both.
    EXPECT_EQ(ask(QStringLiteral("Return")), std::optional<bool>(false));
    EXPECT_EQ(ask(QStringLiteral("space")), std::optional<bool>(false));
    EXPECT_EQ(ask(QString()), std::optional<bool>(true));
}

}  // namespace
}  // namespace brimvale
