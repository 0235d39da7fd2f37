// Under icewm on a 1280 × 800 screen (the test process's own desktop). Places are read from the X
// server, not from Qt.
#include "foundation/controls/dialog_placement.h"

#include "foundation/controls/work_area_fit.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {
namespace {

using testing::waitUntil;
using testing::windowOnScreen;
using testing::WindowOnScreen;

// The frames' centres may differ by what the window manager's frame of a dialog differs from
// the one assumed before it framed it.
constexpr int kSlack = 12;

class DialogPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.setWindowTitle(QStringLiteral("Owner"));
        auto* column = new QVBoxLayout(&window_);
        page_ = new QLabel(QStringLiteral("A page"), &window_);
        column->addWidget(page_);
        // Away from the screen's corner, where a window manager puts a window it places itself.
        window_.move(420, 150);
        window_.resize(760, 520);
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        ASSERT_TRUE(waitUntil([&] { return (shownWindow_ = windowOnScreen(window_)).has_value(); }));
    }

    // `dialog` as the X server shows it, once the window manager has framed it.
    std::optional<WindowOnScreen> shown(const QWidget& dialog) {
        std::optional<WindowOnScreen> seen;
        waitUntil([&] {
            seen = windowOnScreen(dialog);
            return seen.has_value();
        });
        return seen;
    }

    void expectOverTheWindow(const QWidget& dialog, const char* what) {
        const std::optional<WindowOnScreen> seen = shown(dialog);
        ASSERT_TRUE(seen.has_value()) << what << ": never shown";
        EXPECT_EQ(seen->transientFor, shownWindow_->id) << what << ": " << seen->describe().toStdString();
        EXPECT_TRUE(seen->centredOver(*shownWindow_, kSlack))
            << what << ": " << seen->describe().toStdString() << " over "
            << shownWindow_->describe().toStdString();
    }

    const WorkAreaFit placing_;  // as the application makes it
    QWidget window_;
    QLabel* page_ = nullptr;
    std::optional<WindowOnScreen> shownWindow_;
};

// Whatever made it (a page with itself as parent, code with no parent at all, Qt's own file and
// input dialogs) a dialog opens over its window and as that window's transient.
TEST_F(DialogPlacementTest, EveryKindOfDialogOpensCentredOverItsWindowAsItsTransient) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QDialog>(QWidget* page)> make;
    };
    const Case cases[] = {
        {"a page's window-modal sheet",
         [](QWidget* page) {
             auto sheet = std::make_unique<QDialog>(page);
             sheet->setWindowModality(Qt::WindowModal);
             sheet->setFixedSize(450, 300);
             return sheet;
         }},
        {"a message box made without a parent",
         [](QWidget*) {
             return std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Quit?"),
                                                  QStringLiteral("Quit without saving?"),
                                                  QMessageBox::Cancel | QMessageBox::Discard);
         }},
        {"a message box of the page whose sentence wraps, which sizes itself as it is shown",
         [](QWidget* page) {
             auto box = std::make_unique<QMessageBox>(
                 QMessageBox::Information, QStringLiteral("Brimvale"),
                 QStringLiteral("No Brimvale tool opens “notes.txt”. Brimvale opens PDFs, office documents, "
                                "mind maps, whiteboards, Markdown notes and archives."),
                 QMessageBox::Ok, page);
             box->setWindowModality(Qt::WindowModal);
             return box;
         }},
        {"a file dialog of the page",
         [](QWidget* page) {
             auto files = std::make_unique<QFileDialog>(page, QStringLiteral("Open"), QDir::homePath());
             files->setOption(QFileDialog::DontUseNativeDialog);
             return files;
         }},
        {"an input dialog of the page",
         [](QWidget* page) {
             auto input = std::make_unique<QInputDialog>(page);
             input->setLabelText(QStringLiteral("Branch name"));
             return input;
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QDialog> dialog = c.make(page_);
        dialog->open();
        expectOverTheWindow(*dialog, c.what);
        dialog->reject();
    }
}

// A message box made without a parent while no window is active (a quit question, the moment
// the notice before it closed) opens over the window shown, not over the tray icon's window in
// the screen's corner, which Qt counts among its windows too.
TEST_F(DialogPlacementTest, AQuestionWithoutAnActiveWindowOpensOverTheWindowNotTheTrayIcon) {
    // As Qt makes a tray icon's window: framed by no window manager, in the screen's corner. Qt
    // lists its windows in no set order: with several, one comes before the owner in most runs.
    std::vector<std::unique_ptr<QWidget>> icons;
    for (int i = 0; i < 8; ++i) {
        icons.push_back(std::make_unique<QWidget>(
            nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint));
        icons.back()->setGeometry(1240 - 30 * i, 770, 24, 24);
        icons.back()->show();
    }
    QWidget notice;
    notice.setWindowTitle(QStringLiteral("Quitting"));
    notice.resize(300, 100);
    notice.show();
    notice.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&notice));
    notice.hide();
    ASSERT_TRUE(waitUntil([] { return QApplication::activeWindow() == nullptr; }));
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Brimvale"),
                         QStringLiteral("Quit without saving?"), QMessageBox::Cancel | QMessageBox::Discard);
    question.open();
    expectOverTheWindow(question, "a question while no window is active");
    question.reject();
}

// A dialog shown again after its window moved opens over the window's new place, as Qt places a
// dialog nobody moved; one its code placed stays where the code put it.
TEST_F(DialogPlacementTest, ADialogShownAgainFollowsItsWindowUnlessItsCodePlacedIt) {
    QDialog sheet(page_);
    sheet.setFixedSize(400, 260);
    sheet.open();
    expectOverTheWindow(sheet, "first showing");
    sheet.reject();

    window_.move(120, 90);
    ASSERT_TRUE(waitUntil([&] {
        shownWindow_ = windowOnScreen(window_);
        return shownWindow_ && shownWindow_->frame.topLeft() == QPoint(120, 90);
    })) << (shownWindow_ ? shownWindow_->describe().toStdString() : "");
    sheet.open();
    expectOverTheWindow(sheet, "after the window moved");
    sheet.reject();

    QDialog placed(page_);
    placed.setFixedSize(300, 200);
    placed.move(700, 420);
    placed.show();
    const std::optional<WindowOnScreen> seen = shown(placed);
    ASSERT_TRUE(seen.has_value());
    // Moved before it was shown, its frame stands there.
    EXPECT_EQ(seen->frame.topLeft(), QPoint(700, 420)) << seen->describe().toStdString();
}

// A window of its own asked for from a window (a settings window) opens over that window each
// time it is opened, without becoming its transient; shown again where it stood, it stays there.
TEST_F(DialogPlacementTest, AWindowOfItsOwnOpensOverTheWindowItWasAskedFrom) {
    QWidget settings;
    settings.setWindowTitle(QStringLiteral("Settings"));
    settings.setFixedSize(420, 300);
    WorkAreaFit::keepWithin(&settings, WorkAreaFit::Placement::overItsWindow);
    const auto expectOver = [&](const char* what) {
        const std::optional<WindowOnScreen> seen = shown(settings);
        if (!seen) {
            ADD_FAILURE() << what << ": never shown";
            return seen;
        }
        EXPECT_EQ(seen->transientFor, 0UL) << what << ": " << seen->describe().toStdString();
        EXPECT_TRUE(seen->centredOver(*shownWindow_, kSlack))
            << what << ": " << seen->describe().toStdString() << " over "
            << shownWindow_->describe().toStdString();
        return seen;
    };
    settings.show();
    expectOver("first opening");
    settings.hide();

    window_.move(120, 90);
    window_.activateWindow();
    ASSERT_TRUE(waitUntil([&] {
        shownWindow_ = windowOnScreen(window_);
        return shownWindow_ && shownWindow_->frame.topLeft() == QPoint(120, 90);
    }));
    settings.show();
    const std::optional<WindowOnScreen> opened = expectOver("after the window moved");
    ASSERT_TRUE(opened.has_value());
    settings.hide();
    ASSERT_TRUE(waitUntil([&] { return !windowOnScreen(settings); }));

    window_.move(420, 150);
    WorkAreaFit::showInPlace(&settings);
    std::optional<WindowOnScreen> again;
    EXPECT_TRUE(waitUntil([&] {
        again = shown(settings);
        return again && again->frame == opened->frame;
    })) << (again ? again->describe().toStdString() : "not shown")
        << ", was " << opened->describe().toStdString();
}

}  // namespace
}  // namespace brimvale
