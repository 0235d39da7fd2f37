// An area screenshot from the hub, on a desktop of its own (testing/desktop/with-desktop): the
// hub's card opens the screenshot page, its area card hides the window, the overlays take an
// XTest drag, and the real X11 capture is filed, listed, previewed and put on the clipboard,
// which `xclip` reads back as a PNG that `pngcheck` accepts.
#include "utilities/coordinator/utilities_coordinator.h"

#include "core/user_defaults.h"
#include "platform/files/file_manager_revealer.h"
#include "platform/input/input_injector.h"
#include "platform/pasteboard/qt_clipboard_pasteboard.h"
#include "testing/support/private_bus.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"
#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/coordinator/desktop_backdrop_for_tests.h"
#include "utilities/coordinator/qt_utilities_desktop.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/hub/capture_card_button.h"
#include "utilities/hub/tool_card_button.h"
#include "utilities/hub/utilities_home_view.h"
#include "utilities/panels/utility_capture_windows.h"
#include "utilities/recording/desktop_recording.h"
#include "utilities/recording/recording_service.h"
#include "utilities/screenshot/screenshot_service.h"
#include "utilities/screenshot/screenshot_workspace_view.h"
#include "utilities/selection/capture_selection_controller.h"
#include "utilities/selection/utility_selection_view.h"
#include "utilities/settings/utilities_settings.h"

#include <QDBusConnection>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Runs a tool while this process keeps answering the X server (the clipboard is served from
// here); its standard output, or none when it failed.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments) {
    // Four things count as failure: the tool doesn't start, runs longer than 20 seconds, crashes,
    // or exits with a code other than 0. Each fails the test here and prints what the tool wrote
    // to its error output, so callers need only look for an empty result.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() ||
        !waitUntil([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(20)) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// The coordinator as the application makes it, on the test desktop's own screen, selection,
// clipboard and file manager; only the panels are recorded instead of shown.
struct DesktopCoordinator {
    // The storage root and the signed-in owner are set before the coordinator exists, so it meets
    // them from its first moment. The constructor returns once the history has loaded, so a test
    // can't mistake a list still being read for an empty one.
    DesktopCoordinator() {
        settings.setStorageRoot(folder.filePath(QStringLiteral("Captures")));
        account.setOwner(QStringLiteral("owner-1"));
        UtilitiesCoordinator::Dependencies dependencies;
        dependencies.account = &account;
        dependencies.settings = &settings;
        dependencies.history = &history;
        dependencies.recorder = &recorder;
        dependencies.selection = &selection;
        dependencies.screenshot = &screenshot;
        dependencies.pasteboard = &pasteboard;
        dependencies.panels = &panels;
        dependencies.annotation = &annotation;
        dependencies.desktop = &desktop;
        dependencies.captureWindows = &UtilityCaptureWindows::shared();
        coordinator = std::make_unique<UtilitiesCoordinator>(std::move(dependencies));
        EXPECT_TRUE(waitUntil([&] { return history.loaded(); }));
    }

    // The one screenshot filed in the capture folder; a null image when there is not exactly one.
    QImage onlyScreenshot() const {
        const QDir shots(folder.filePath(QStringLiteral("Captures/Screenshot")));
        const QStringList files = shots.entryList({QStringLiteral("Screenshot_*.png")}, QDir::Files);
        // A wrong count fails the test and prints all names in the folder, which shows whether the
        // file is missing, doubled or named differently.
        EXPECT_EQ(files.size(), 1) << shots.entryList().join(QLatin1Char(' ')).toStdString();
        return files.size() == 1 ? QImage(shots.filePath(files[0])) : QImage();
    }

    // Waits until every overlay of the question is on screen.
    bool overlaysShown() {
        return waitUntil([&] {
            const auto overlays = selection.panels();
            // The test for emptiness matters: all_of is true for an empty list, so the wait would
            // end before the first overlay was made. A widget has no window handle until its
            // native window exists, hence the null check.
            return !overlays.empty() && std::all_of(overlays.begin(), overlays.end(), [](UtilitySelectionView* view) {
                       return view->windowHandle() != nullptr && view->windowHandle()->isExposed();
                   });
        });
    }

    // Members are built from top to bottom and destroyed in reverse, so the order counts. The
    // temporary home comes before everything that might look for the user's folders, the settings
    // need the defaults above them, and the coordinator is last because it holds pointers to
    // nearly all the others and must go first.
    testing::TemporaryHome home;
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("Brimvale.conf"))};
    UtilitiesSettings settings{defaults, folder.path()};
    CaptureHistoryStore history{folder.filePath(QStringLiteral("Store"))};
    RecordingService recorder{desktopRecordingDependencies()};
    CaptureSelectionController selection;
    ScreenshotService screenshot;
    QtClipboardPasteboard pasteboard;
    testing::FakePanels panels;
    NullAnnotationEditorOpener annotation;
    QtUtilitiesDesktop desktop{{}, UtilityCaptureWindows::shared(), std::make_shared<FileManagerRevealer>()};
    FakeUtilitiesAccount account;
    std::unique_ptr<UtilitiesCoordinator> coordinator;
};

TEST(ScreenshotFlowOnDesktop, AnAreaFromTheHubIsFiledListedPreviewedAndCopiedAsAValidPng) {
    DesktopCoordinator world;
    UtilitiesCoordinator& coordinator = *world.coordinator;
    CaptureHistoryStore& history = world.history;
    testing::FakePanels& panels = world.panels;
    QTemporaryDir& folder = world.folder;

    QWidget window;
    window.setObjectName(QStringLiteral("mainWindow"));
    auto* pages = new QStackedWidget(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    ScreenshotWorkspaceView* page = nullptr;
    pages->addWidget(new UtilitiesHomeView(ToolGroup::utilities, [&](UtilityTool tool) {
        // The page is made on the first click on the screenshot card and put on top of the stack.
        // The null check keeps a further click from adding a second page.
        if (tool == UtilityTool::screenshot && page == nullptr) {
            page = new ScreenshotWorkspaceView(coordinator);
            pages->addWidget(page);
            pages->setCurrentWidget(page);
        }
    }));
    window.resize(1000, 760);
    window.show();
    // Overlays, clicks and the hiding below need a window that is really on screen, not just one
    // that was asked to show.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* card = window.findChild<ToolCardButton*>(QStringLiteral("utility.screenshotCard"));
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    // No wait is needed here: mouseClick delivers the event before it returns, so the card's
    // callback has already run.
    ASSERT_NE(page, nullptr);
    auto* area = page->findChild<CaptureCardButton*>(QStringLiteral("utilitiesCapture.area"));
    ASSERT_NE(area, nullptr);
    QTest::mouseClick(area, Qt::LeftButton);
    // Also checked without a wait, since runScreenshot hides the application before its first
    // co_await.
    EXPECT_FALSE(window.isVisible()) << "the page hides the application while capturing";

    ASSERT_TRUE(world.overlaysShown()) << "the overlays never showed";
    const std::unique_ptr<InputInjector> injector = makeInputInjector();
    // The drag runs from (100, 120) to (300, 270), which makes an area 200 wide and 150 high. That
    // is the size expected of the file and of the clipboard picture below.
    const QPointF from(100, 120), to(300, 270);
    injector->postPointer({PointerAction::moved, from});
    injector->postPointer({PointerAction::leftDown, from});
    // A stop halfway, at (200, 195), makes this a movement with the button held instead of a
    // single jump to the end.
    injector->postPointer({PointerAction::leftDragged, (from + to) / 2});
    injector->postPointer({PointerAction::leftDragged, to});
    injector->postPointer({PointerAction::leftUp, to, 0, 1, true});

    // The end of the operation says nothing about success, because a failed shot ends it too. The
    // check for a message directly after it tells the two apart and prints the reason.
    ASSERT_TRUE(waitUntil([&] { return !coordinator.isBusy(); }, std::chrono::seconds(20)));
    ASSERT_FALSE(coordinator.message()) << coordinator.message()->toStdString();
    EXPECT_EQ(world.onlyScreenshot().size(), QSize(200, 150));
    ASSERT_EQ(history.items().size(), 1u);
    // Rows are found by object name: the prefix followed by the item's ID, in capitals and without
    // braces.
    const QString rowName =
        QStringLiteral("captureHistory.") + history.items()[0].id.toString(QUuid::WithoutBraces).toUpper();
    // The row may be built after the history has changed, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return page->findChild<QWidget*>(rowName) != nullptr; })) << "no history row";
    ASSERT_EQ(panels.previews.size(), 1u) << "no preview";
    EXPECT_EQ(panels.previews[0].first.id, history.items()[0].id);
    EXPECT_TRUE(window.isVisible()) << "shown again afterwards";

    const QString copied = folder.filePath(QStringLiteral("clipboard.png"));
    // xclip is a separate process, so the picture has to pass through the X selection as it would
    // for any other program. Reading QClipboard here would give back this process's own data and
    // prove less.
    const std::optional<QByteArray> png = runTool(
        QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                  QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")});
    ASSERT_TRUE(png);
    // pngcheck is given a path, so the bytes go to a file first. It is closed before the tool
    // runs, as buffered data might otherwise be missing from it.
    QFile file(copied);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*png);
    file.close();
    EXPECT_TRUE(runTool(QStringLiteral("pngcheck"), {copied})) << "the clipboard's PNG is not valid";
    // pngcheck has judged the format; decoding the same bytes shows that they hold the chosen area
    // and not some other picture.
    QImage fromClipboard;
    ASSERT_TRUE(fromClipboard.loadFromData(*png, "PNG"));
    EXPECT_EQ(fromClipboard.size(), QSize(200, 150));

    // With this variable set, pictures of both pages are left in the named folder for a person to
    // look at. It comes after the checks, so turning back to the hub page can't disturb them.
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        window.grab().save(
            QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("screenshot-page.png")));
        pages->setCurrentIndex(0);
        window.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("utilities-hub.png")));
    }
}

// A hot key takes the shot over the application's own windows, which stay on screen: what the
// overlays covered must be drawn again before the screen is read.
TEST(ScreenshotFlowOnDesktop, AHotKeyDisplayShotOverTheApplicationsWindowsHoldsNoOverlay) {
    // Shown before the shot is asked for, so that the overlays open above a window of one known
    // colour. Whatever an overlay leaves behind then shows as a pixel of another colour.
    testing::DesktopBackdrop window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DesktopCoordinator world;
    // With false the application isn't hidden, which keeps the backdrop on screen during the
    // capture.
    world.coordinator->takeScreenshot(CaptureMode::display, false);
    ASSERT_TRUE(world.overlaysShown()) << "the overlays never showed";
    const QRect display = world.selection.panels().front()->geometry();
    // Two places an overlay would spoil: the hint, centred 42 pixels below the top edge of the
    // display, and the dimmed surface, watched at the middle.
    const QPoint hint(display.center().x(), display.top() + 42);
    const QPoint middle = display.center();
    // The dimming must be seen on screen first. Otherwise the colour checks at the end could pass
    // merely because the overlay had not been drawn yet. The tolerance of 4 keeps a slightly
    // different reading of the bare backdrop from counting as dimming.
    ASSERT_TRUE(waitUntil([&] {
        return !testing::nearColour(testing::pixelOnScreen(middle), testing::DesktopBackdrop::kColour, 4);
    })) << "the overlay's dimming never showed";
    const std::unique_ptr<InputInjector> injector = makeInputInjector();
    // Press and release at one point, without a drag: in display mode a click is enough to choose
    // the display under the pointer.
    injector->postPointer({PointerAction::moved, QPointF(middle)});
    injector->postPointer({PointerAction::leftDown, QPointF(middle)});
    injector->postPointer({PointerAction::leftUp, QPointF(middle), 0, 1, true});

    // Both conditions are awaited, as the item is listed before the operation ends. A failed shot
    // lists nothing, so the wait runs out and the coordinator's message is printed.
    ASSERT_TRUE(waitUntil([&] { return world.history.items().size() == 1 && !world.coordinator->isBusy(); },
                          std::chrono::seconds(20)))
        << world.coordinator->messageText().toStdString();
    const QImage saved = world.onlyScreenshot();
    ASSERT_EQ(saved.size(), display.size());
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        saved.save(QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("hot-key-display-shot.png")));
    }
    // Screen positions become picture positions by taking off the display's corner: on a display
    // whose top is at 100 the hint lies at 142, and row 42 of the picture is read. The mask drops
    // the alpha byte, so 0xFF123456 compares as 0x123456. This time the colour must match exactly.
    EXPECT_EQ(saved.pixel(hint - display.topLeft()) & 0xFFFFFFu, testing::DesktopBackdrop::kColour)
        << "the hint is in the picture";
    // A second point far from the hint, near the left edge, where only the dimming could have
    // changed the colour.
    EXPECT_EQ(saved.pixel(QPoint(20, middle.y()) - display.topLeft()) & 0xFFFFFFu, testing::DesktopBackdrop::kColour)
        << "the dimming is in the picture";
}

// Hiding the application for a capture leaves the tray icon alone: the panel's tray docks the
// icon's window once, and a window hidden and shown again comes back undocked, a blank slot.
TEST(HidingTheApplicationOnDesktop, LeavesTheTrayIconDocked) {
    // The panel starts on its own schedule and may offer its tray later than this test begins.
    ASSERT_TRUE(waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, std::chrono::seconds(10)))
        << "the desktop's panel offers a tray";
    QWidget window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPixmap pixels(22, 22);
    pixels.fill(Qt::red);
    QSystemTrayIcon tray{QIcon(pixels)};
    tray.show();
    QWidget* icon = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Qt gives no access to the icon's window, so it is found by elimination: a visible
        // top-level widget that isn't the test's own window. This works as long as no other window
        // of the process is open.
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (each != &window && each->isVisible()) {
                icon = each;
            }
        }
        return icon != nullptr;
    })) << "the tray icon's window";
    // The native ID is noted now, because the same QWidget could come back with a new native
    // window that the panel doesn't know.
    const WId docked = icon->winId();

    QtUtilitiesDesktop desktop({}, UtilityCaptureWindows::shared(), std::make_shared<FileManagerRevealer>());
    ASSERT_TRUE(desktop.hideApplication());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(icon->isVisible()) << "the tray icon is not hidden with the windows";
    desktop.showApplication();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(icon->isVisible());
    // The same ID as before means that the window was kept and not made anew.
    EXPECT_EQ(icon->winId(), docked);
}

// Finds the alert by its object name among the top-level windows. A box that is closed but not yet
// destroyed counts as none, so an earlier alert can't pass for a new one.
QMessageBox* revealAlert() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->objectName() == "revealFailed") {
            return box->isVisible() ? box : nullptr;
        }
    }
    return nullptr;
}

// Where no file manager answers on the bus: the capture's folder opens with
// the desktop's opener (xdg-open and the default application for folders), and where nothing can
// open it the user is told.
TEST(ShowInFilesOnDesktop, WithoutAFileManagerTheFolderOpensOrTheUserIsTold) {
    QTemporaryDir folder;
    const QString opened = folder.filePath(QStringLiteral("opened"));
    QDir(folder.path()).mkpath(QStringLiteral("data/applications"));
    QDir(folder.path()).mkpath(QStringLiteral("config"));
    const QString handler = folder.filePath(QStringLiteral("folder-handler"));
    // ASSERT_TRUE returns from the function it stands in and needs a void one. A failure here
    // leaves just the lambda, while the test is marked as failed and goes on.
    const auto write = [](const QString& path, const QString& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    // The handler writes its first argument, without a line break, into the file `opened`, so the
    // test can read what it was asked to open. QString::arg replaces only numbered places such as
    // %1; '%s' and "$1" reach the script unchanged.
    write(handler, QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(opened));
    // Without the execute permission the handler could not be started as a program.
    QFile(handler).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Here too arg fills in %1 alone. The %f stays in the entry, where the desktop's launcher puts
    // the path to open.
    write(folder.filePath(QStringLiteral("data/applications/folder-handler.desktop")),
          QStringLiteral("[Desktop Entry]\nType=Application\nName=Folders\nExec=%1 %f\nMimeType=inode/directory;\n")
              .arg(handler));
    // Makes the handler the default for folders, so that it is chosen over a file manager
    // installed on the machine.
    write(folder.filePath(QStringLiteral("config/mimeapps.list")),
          QStringLiteral("[Default Applications]\ninode/directory=folder-handler.desktop\n"));
    // Set before anything is opened, because a child process gets the environment as it stands
    // when it is started.
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
    testing::PrivateBus bus;  // a session bus where no file manager is, nor can be started
    const QString shot = folder.filePath(QStringLiteral("Captures/Screenshot/Screenshot_1.png"));
    // Only the folder is made, not the picture: opening the folder is what is tested here, and the
    // file's name is needed just for the alert's text.
    QDir().mkpath(QFileInfo(shot).path());

    QtUtilitiesDesktop desktop({}, UtilityCaptureWindows::shared(),
                               std::make_shared<FileManagerRevealer>(bus.connect(QStringLiteral("app"))));
    desktop.reveal(shot);
    // The shell creates the file before printf fills it: wait for its text, not its name.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(opened).size() > 0; }, std::chrono::seconds(30)))
        << "xdg-open did not open the folder";
    QFile answer(opened);
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    // The handler must be given the folder that holds the picture, not the picture itself.
    EXPECT_EQ(QString::fromUtf8(answer.readAll()), QFileInfo(shot).absolutePath());
    // An alert shown by mistake might come a moment after the folder opened. The pause gives it
    // time to appear; without it the check could pass too early.
    QTest::qWait(200);
    EXPECT_EQ(revealAlert(), nullptr) << "the folder opened, yet the user was told it did not";

    // /bin/false takes the opener's place and exits with a failure, so on this bus neither way of
    // showing the file works and the alert is what remains.
    QtUtilitiesDesktop nothing({}, UtilityCaptureWindows::shared(),
                               std::make_shared<FileManagerRevealer>(bus.connect(QStringLiteral("app")),
                                                                     QStringLiteral("/bin/false")));
    nothing.reveal(shot);
    ASSERT_TRUE(waitUntil([&] { return revealAlert() != nullptr; })) << "nothing visible happened";
    EXPECT_EQ(revealAlert()->text(), QStringLiteral("Could not show “Screenshot_1.png” in a file manager."));
    if (const QByteArray dir = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !dir.isEmpty()) {
        revealAlert()->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("reveal-failed.png")));
    }
    // The alert is a top-level window of the process, and left open it would still be there for
    // whatever runs next.
    revealAlert()->close();
}

}  // namespace
}  // namespace brimvale
