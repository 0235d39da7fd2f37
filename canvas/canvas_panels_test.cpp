#include "canvas/canvas_panels.h"

#include "core/launch.h"
#include "testing/support/file_dialogs.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

template <typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::optional<T>& into) {
    into = co_await std::move(task);
}

// The real, non-native file dialogs over a window, answered as a person answers them.
class ShownPanels : public ::testing::Test {
protected:
    ShownPanels() {
        window.resize(800, 600);
        window.show();
        QFile document(folder() + QStringLiteral("/Report.docx"));
        EXPECT_TRUE(document.open(QIODevice::WriteOnly));
        document.write("bytes");
    }

    QString folder() const { return QDir(home.path()).canonicalPath(); }

    template <typename T>
    bool settled(const std::optional<T>& answer) {
        return testing::waitUntil([&] { return answer.has_value(); }, std::chrono::seconds(30));
    }

    QTemporaryDir home;
    QWidget window;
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
    std::optional<std::optional<QString>> target;
    launch(keep(panels.chooseSaveTarget(request), target), [](std::exception_ptr) { ADD_FAILURE(); });
    QFileDialog* dialog = testing::waitForFileDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testing::answerFileDialog(*dialog, QStringLiteral("Summary")));
    ASSERT_TRUE(settled(target)) << "the dialog closed and its answer never arrived";
    EXPECT_EQ(*target, std::optional<QString>(folder() + QStringLiteral("/Summary.pdf")));
}

}  // namespace
}  // namespace brimvale
