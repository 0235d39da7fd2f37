/*
 * Asks a QtUtilitiesDesktop for a folder and then for a save location, and plays the person who
 * answers. Each question is launched as a coroutine, so the test body is free to find the open
 * dialog, answer it, and then wait until the coroutine has stored its result. The save question
 * starts in the folder that the first answer chose.
 */
#include "utilities/coordinator/qt_utilities_desktop.h"

#include "core/launch.h"
#include "platform/files/item_revealer.h"
#include "testing/support/file_dialogs.h"
#include "testing/support/wait_until.h"
#include "utilities/panels/utility_capture_windows.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

// The outer optional says whether an answer has arrived, the inner one whether something was
// chosen: a dismissed dialog could then be told from one still open. `into` is a reference, so it
// must outlive the coroutine.
QCoro::Task<> keep(QCoro::Task<std::optional<QString>> task, std::optional<std::optional<QString>>& into) {
    into = co_await std::move(task);
}

// The storage folder and the save location are asked with the real, non-native dialog, answered
// as a person answers it; a second ask after each opens a dialog again.
TEST(QtUtilitiesDesktop, TheFolderAndSaveDialogsAnswerWithWhatWasChosen) {
    QTemporaryDir home;
    // Links in the temporary path are resolved first, so that the comparisons below don't fail
    // over two spellings of one folder.
    const QString folder = QDir(home.path()).canonicalPath();
    QWidget window;
    window.resize(640, 480);
    window.show();
    window.activateWindow();
    UtilityCaptureWindows captureWindows;
    QtUtilitiesDesktop desktop({}, captureWindows, std::make_shared<FakeItemRevealer>());

    std::optional<std::optional<QString>> chosen;
    launch(keep(desktop.chooseFolder(QDir::tempPath()), chosen), [](std::exception_ptr) { ADD_FAILURE(); });
    QFileDialog* dialog = testing::waitForFileDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testing::answerFileDialog(*dialog, folder));
    ASSERT_TRUE(testing::waitUntil([&] { return chosen.has_value(); }))
        << "the dialog's answer never arrived";
    EXPECT_EQ(*chosen, std::optional<QString>(folder));

    std::optional<std::optional<QString>> saved;
    launch(keep(desktop.chooseSaveLocation(QStringLiteral("Shot.png"), folder, UtilityMediaKind::screenshot),
                saved),
           [](std::exception_ptr) { ADD_FAILURE(); });
    dialog = testing::waitForFileDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testing::answerFileDialog(*dialog, QStringLiteral("Kept.png")));
    ASSERT_TRUE(testing::waitUntil([&] { return saved.has_value(); })) << "the dialog's answer never arrived";
    // The typed name replaces the suggested Shot.png and is taken relative to the folder the
    // dialog was opened in.
    EXPECT_EQ(*saved, std::optional<QString>(folder + QStringLiteral("/Kept.png")));
}

}  // namespace
}  // namespace brimvale
