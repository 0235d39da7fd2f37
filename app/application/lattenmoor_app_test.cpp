#include "app/application/lattenmoor_app.h"

#include "account/session/account_session.h"
#include "app/application/application_icon.h"
#include "app/application/lattenmoor_app_delegate.h"
#include "app/application/placeholder_page.h"
#include "app/application/scene_windows.h"
#include "app/application/shell_test_doubles.h"
#include "app/application/tray_menu_model.h"
#include "app/lifetime/workspace_presentation.h"
#include "app/shell/main_window.h"
#include "app/updates/update_installer.h"
#include "core/user_defaults.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/connection_diagnostics_view.h"
#include "link/internet/internet_service.h"
#include "platform/appearance/fake_color_scheme_source.h"
#include "platform/audio/audio_input_list.h"
#include "platform/input/local_key_codes.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "utilities/coordinator/coordinator_panel_targets.h"
#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/panels/utilities_settings_view.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

TEST(LifetimeFactories, RunOnceEachInTheirOrder) {
    QStringList order;
    const auto step = [&order](const char* name) { order << QString::fromUtf8(name); };
    LifetimeFactories factories{
        .host =
            [&] {
                step("host");
                return nullptr;
            },
        .client =
            [&] {
                step("client");
                return nullptr;
            },
        .notifications =
            [&] {
                step("notifications");
                return nullptr;
            },
        .presentation =
            [&](QObject* parent) {
                step("presentation");
                return new WorkspacePresentation(parent);
            },
        .account =
            [&] {
                step("account");
                return nullptr;
            },
        .keepAwake =
            [&] {
                step("keepAwake");
                return nullptr;
            },
        .utilities =
            [&] {
                step("utilities");
                return nullptr;
            },
        .permissionGuide =
            [&] {
                step("permissionGuide");
                return nullptr;
            },
        .externalFiles =
            [&] {
                step("externalFiles");
                return nullptr;
            },
    };
    QObject owner;
    const LifetimeObjects objects = factories.make(&owner);
    EXPECT_EQ(order, (QStringList{"host", "client", "notifications", "presentation", "account", "keepAwake",
                                  "utilities", "permissionGuide", "externalFiles"}));
    ASSERT_NE(objects.presentation, nullptr);
    EXPECT_EQ(objects.presentation->parent(), &owner);
}

TEST(LifetimeFactories, GiveTheSharedInstancesAndANewPresentation) {
    const LifetimeFactories factories = LifetimeFactories::shared();
    EXPECT_EQ(factories.host(), &HostController::shared());
    EXPECT_EQ(factories.client(), &RemoteClientController::shared());
    EXPECT_EQ(factories.notifications(), &LocalApprovalNotifications::shared());
    EXPECT_EQ(factories.utilities(), &ShellUtilities::shared());
    EXPECT_EQ(factories.externalFiles(), &ExternalFileRouter::shared());
    EXPECT_EQ(factories.host(), factories.host());
    QObject owner;
    EXPECT_NE(factories.presentation(&owner), factories.presentation(&owner));
    // Shared instances live on the main thread whoever asks first.
    EXPECT_EQ(HostController::shared().thread(), qApp->thread());
}

TEST(AppleLanguages, OnlyAnEnglishOnlyListIsRemoved) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("test.conf")));
    struct Case {
        std::optional<QStringList> stored;
        bool kept;
    };
    const Case cases[] = {
        {QStringList{"en"}, false}, {QStringList{"en", "zh-Hans"}, true},
        {QStringList{"de"}, true},  {QStringList{"en-GB"}, true},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        defaults.remove(QStringLiteral("AppleLanguages"));
        if (c.stored) {
            defaults.setStringList(QStringLiteral("AppleLanguages"), *c.stored);
        }
        LattenmoorApp::removeEnglishOnlyAppleLanguages(defaults);
        EXPECT_EQ(defaults.contains(QStringLiteral("AppleLanguages")), c.kept)
            << c.stored.value_or(QStringList{"(none)"}).join(',').toStdString();
        if (c.kept) {
            EXPECT_EQ(defaults.stringListValue(QStringLiteral("AppleLanguages")), *c.stored);
        }
    }
}

class AppTest : public ::testing::Test {
protected:
    AppTest() {
        UserDefaults::standard().setStringList(QStringLiteral("AppleLanguages"), {QStringLiteral("en")});
        app = std::make_unique<LattenmoorApp>(
            LifetimeFactories{
                .host = [this] { return &world.host; },
                .client = [this] { return &world.client; },
                .notifications = [this] { return &world.notifications; },
                .presentation = [](QObject* parent) { return new WorkspacePresentation(parent); },
                .account = [this] { return world.account.get(); },
                .keepAwake = [] { return nullptr; },
                .utilities = [this] { return world.utilities.get(); },
                .permissionGuide = [] { return nullptr; },
                .externalFiles = [this] { return &world.externalFiles; },
            },
            world.services(), std::make_unique<FakeColorSchemeSource>(),
            LattenmoorApp::Options{.attachUpdateChecks = false});
        app->delegate().setExit([] {});
    }

    testing::TemporaryHome home;
    shell_test::ShellWorld world;
    std::unique_ptr<LattenmoorApp> app;
};

TEST_F(AppTest, LaunchShowsTheMainWindowAndClosingItDoesNotQuit) {
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("AppleLanguages")));
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    app->launch();
    QWidget* main = app->windows().window(SceneWindows::kMain);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->minimumSize(), QSize(880, 620));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Remote devices"));
    EXPECT_TRUE(world.log.contains(QStringLiteral("keepAwake.startMonitoring")));
    main->close();
    EXPECT_FALSE(app->delegate().hasTerminated());
}

// The Settings window holds the utilities' settings page over the coordinator's settings, and
// keeps its placeholder where the utilities have none.
// The page of a window: the window itself without the sign-in gate, else inside it.
template <typename Page>
Page* pageOf(QWidget* window) {
    if (auto* page = qobject_cast<Page*>(window)) {
        return page;
    }
    return window->findChild<Page*>();
}

TEST_F(AppTest, TheSettingsWindowShowsTheUtilitiesSettingsPage) {
    app->launch();
    app->windows().open(SceneWindows::kSettings);
    QWidget* placeholderWindow = app->windows().window(SceneWindows::kSettings);
    ASSERT_NE(placeholderWindow, nullptr);
    EXPECT_NE(pageOf<PlaceholderPage>(placeholderWindow), nullptr);
    placeholderWindow->close();
    delete placeholderWindow;

    testing::CoordinatorWorld coordinatorWorld;
    CoordinatorSettingsTarget target(*coordinatorWorld.coordinator);
    FakeAudioInputList inputs;
    FakeLocalKeyCodes keyCodes{{}};
    world.utilities->settingsPage = [&](QWidget* parent) -> QWidget* {
        return new UtilitiesSettingsView(coordinatorWorld.settings, target, inputs, keyCodes, parent);
    };
    app->windows().open(SceneWindows::kSettings);
    QWidget* window = app->windows().window(SceneWindows::kSettings);
    ASSERT_NE(window, nullptr);
    auto* page = pageOf<UtilitiesSettingsView>(window);
    ASSERT_NE(page, nullptr) << "the window shows no utilities settings";
    EXPECT_EQ(pageOf<PlaceholderPage>(window), nullptr);
    EXPECT_TRUE(page->storagePath()->text().contains(QStringLiteral("Captures")))
        << page->storagePath()->text().toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Settings"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        window->grab().save(
            QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("settings-window.png")));
        page->tabs()->setCurrentIndex(3);
        QCoreApplication::processEvents();
        window->grab().save(
            QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("settings-window-shortcuts.png")));
    }
    window->close();
    delete window;
}

// Windows and the tray show the application's picture, never an empty one: at the sizes a tray
// and a title bar ask for, its middle is the icon's blue.
TEST_F(AppTest, WindowsAndTheTrayShowTheApplicationsIcon) {
    const QIcon builtIn = builtInApplicationIcon();
    for (const int size : {16, 22, 32, 48, 256}) {
        const QImage image = builtIn.pixmap(size, size).toImage();
        ASSERT_FALSE(image.isNull()) << size;
        EXPECT_EQ(image.pixelColor(size / 8, size / 2), QColor(0x01, 0x52, 0xEA)) << size;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << size << ": the corners are rounded off";
    }
    app->launch();
    QWidget* main = app->windows().window(SceneWindows::kMain);
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(main->windowIcon().pixmap(32, 32).isNull());
    EXPECT_FALSE(applicationIcon().pixmap(22, 22).isNull());
}

// The account section's diagnostics sheet, as the application builds it, starts each recording
// with the state of the application's own signalling link.
TEST_F(AppTest, ARecordingStartedFromTheAccountSectionOpensWithTheSignallingState) {
    app->launch();
    auto* window = qobject_cast<MainWindow*>(app->windows().window(SceneWindows::kMain));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->content(), nullptr);
    ASSERT_NE(app->internet(), nullptr);
    window->content()->accountEnvironment().showConnectionDiagnostics(window);
    auto* sheet = window->findChild<ConnectionDiagnosticsView*>();
    ASSERT_NE(sheet, nullptr);
    auto* start = sheet->findChild<QPushButton*>(QStringLiteral("connection-diagnostics-start"));
    ASSERT_NE(start, nullptr);
    start->click();
    ConnectionDiagnostics& diagnostics = ConnectionDiagnostics::shared();
    ASSERT_TRUE(diagnostics.recording());
    QStringList names;
    for (const auto& event : diagnostics.recording()->events) {
        names << event.name;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("signaling.status"))) << names.join(u", ").toStdString();
    diagnostics.stop();
    diagnostics.clear();
    diagnostics.waitForFileOperations();
    sheet->close();
}

// The buttons of a page that lie outside it; inside a scroll area, those cut off at its sides
// (rows below the fold are a scroll away, not cut off).
QStringList clippedButtons(QWidget* page) {
    QStringList clipped;
    for (auto* button : page->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(page)) {
            continue;
        }
        QWidget* frame = page;
        bool scrolls = false;
        for (QWidget* up = button->parentWidget(); up != nullptr && up != page; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QAbstractScrollArea*>(up)) {
                frame = scroll->viewport();
                scrolls = true;
                break;
            }
        }
        QRect inFrame(button->mapTo(frame, QPoint(0, 0)), button->size());
        if (scrolls) {
            inFrame.moveTop(0);
            inFrame.setHeight(std::min(inFrame.height(), frame->height()));
        }
        if (!frame->rect().contains(inFrame)) {
            clipped << (button->objectName().isEmpty() ? button->text() : button->objectName());
        }
    }
    return clipped;
}

// At the window's first size and at its smallest, every built page shows all of its controls:
// pages rearrange themselves below a width instead of cutting their right side off.
TEST_F(AppTest, EveryBuiltPageFitsTheMainWindowAtItsFirstAndItsSmallestSize) {
    app->launch();
    auto* window = qobject_cast<MainWindow*>(app->windows().window(SceneWindows::kMain));
    ASSERT_NE(window, nullptr);
    const QSize first = window->size();
    EXPECT_GE(first.width(), window->minimumWidth());
    for (const QSize size : {first, window->minimumSize()}) {
        window->resize(size);
        for (const char* id : {"utility.textDiff", "utility.archive", "account", "control"}) {
            ASSERT_TRUE(window->select(QString::fromLatin1(id))) << id;
            QWidget* page = window->currentPage();
            ASSERT_NE(page, nullptr) << id;
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            EXPECT_EQ(clippedButtons(page).join(u", ").toStdString(), "") << id << " at " << size.width() << "x" << size.height();
            brimvale::testing::keepScreenshot(window->grab().toImage(),
                                              QStringLiteral("main-%1-%2").arg(QLatin1String(id)).arg(size.width()));
        }
    }
}

TEST_F(AppTest, TheInternetLinkIsOffAndListensToTheApplicationsAccount) {
    InternetService* internet = app->internet();
    ASSERT_NE(internet, nullptr);
    EXPECT_FALSE(internet->online());
    // The shell's account is signed out, so switching on is refused with the sign-in sentence.
    internet->enable(QStringLiteral("https://127.0.0.1:9"));
    EXPECT_FALSE(internet->online());
    EXPECT_EQ(internet->errorText(), QStringLiteral("Sign in to Brimvale first."));
}

TEST_F(AppTest, AnOpenedNotificationBringsTheSessionOrTheMainWindowForward) {
    world.notifications.userOpened();
    EXPECT_TRUE(app->windows().isOpen(SceneWindows::kMain));
    EXPECT_FALSE(app->windows().isOpen(SceneWindows::kRemoteDesktop));

    world.client.sessionVisible = true;
    world.notifications.userOpened();
    EXPECT_TRUE(app->windows().isOpen(SceneWindows::kRemoteDesktop));
}

TEST_F(AppTest, AVisibleSessionOpensTheRemoteDesktopWindowTitledWithTheComputer) {
    world.client.name = QStringLiteral("Studio");
    world.client.setSessionVisible(true);
    QWidget* desktop = app->windows().window(SceneWindows::kRemoteDesktop);
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(desktop->isVisible());
    EXPECT_EQ(desktop->windowTitle(), QStringLiteral("Studio"));
    EXPECT_EQ(desktop->minimumSize(), QSize(640, 420));
    Q_EMIT world.client.computerNameChanged(QStringLiteral("Studio %@ 2"));
    EXPECT_EQ(desktop->windowTitle(), QStringLiteral("Studio %@ 2")) << "the name is shown as it is";

    desktop->close();
    world.client.setSessionVisible(false);
    EXPECT_FALSE(app->windows().isOpen(SceneWindows::kRemoteDesktop)) << "only becoming visible opens it";
}

TEST_F(AppTest, RemoteAppWindowsOpenByStreamWithTheirTitle) {
    QWidget* window = app->windows().open(SceneWindows::kRemoteApp, QStringLiteral("s1"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Remote app"));
    EXPECT_EQ(window->minimumSize(), QSize(360, 280));
    EXPECT_EQ(app->windows().open(SceneWindows::kRemoteApp, QStringLiteral("s1")), window);
}

TEST_F(AppTest, FilesOpenedWhileSignedOutWaitBehindTheMainWindow) {
    const QUrl pdf = QUrl::fromLocalFile(QStringLiteral("/home/u/a.pdf"));
    const QUrl note = QUrl::fromLocalFile(QStringLiteral("/home/u/b.md"));
    app->delegate().openURLs({pdf, note});
    EXPECT_TRUE(app->windows().isOpen(SceneWindows::kMain));
    EXPECT_FALSE(world.log.filter(QStringLiteral("pdf.open")).size() > 0);

    app->windows().window(SceneWindows::kMain)->close();
    app->delegate().openURLs({pdf});
    EXPECT_TRUE(app->windows().isOpen(SceneWindows::kMain)) << "signed out, a PDF alone also waits";
    EXPECT_TRUE(world.log.filter(QStringLiteral("pdf.open")).isEmpty());
}

TEST_F(AppTest, AFileNoToolTakesIsNamedOnTheMainWindow) {
    app->windows().open(SceneWindows::kMain);
    app->delegate().openURLs({QUrl::fromLocalFile(QStringLiteral("/home/u/data.json"))});
    QWidget* main = app->windows().window(SceneWindows::kMain);
    ASSERT_NE(main, nullptr);
    auto* box = main->findChild<QMessageBox*>(QStringLiteral("refusedFilesMessage"));
    ASSERT_NE(box, nullptr) << "the file is not dropped without a word";
    EXPECT_TRUE(box->text().contains(QStringLiteral("“data.json”"))) << box->text().toStdString();
    box->close();
}

TEST_F(AppTest, TheTrayQuitGoesThroughTheQuitCheck) {
    world.terminal.sessions = true;
    const auto items = app->trayMenu().entries();
    const MenuEntry* quit = findEntry(items, QStringLiteral("Quit Brimvale"));
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    EXPECT_TRUE(app->delegate().checkingTermination()) << "running terminals make the quit wait";
}

// An install ends the application the way Quit does: running work is asked about first.
TEST_F(AppTest, InstallingAnUpdateQuitsThroughTheQuitCheck) {
    world.terminal.sessions = true;
    UpdateInstaller::InstallContext::current().requestTermination();
    EXPECT_TRUE(app->delegate().checkingTermination()) << "running terminals make the quit wait";
}

}  // namespace
}  // namespace brimvale
