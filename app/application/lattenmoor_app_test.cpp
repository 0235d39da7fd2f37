#include "app/application/lattenmoor_app.h"

#include "account/api/account_api_error.h"
#include "account/session/account_session.h"
#include "app/application/application_icon.h"
#include "app/application/lattenmoor_app_delegate.h"
#include "app/application/placeholder_page.h"
#include "app/application/scene_windows.h"
#include "app/application/shell_test_doubles.h"
#include "app/application/tray_menu_model.h"
#include "app/lifetime/workspace_presentation.h"
#include "app/shell/main_window.h"
#include "app/shell/tolm_model.h"
#include "app/shell/tolm_sidebar.h"
#include "app/shell/tolm_sidebar_column.h"
#include "app/shell/tolm_sidebar_entries.h"
#include "app/shell/tolm_view.h"
#include "app/testsupport/page_inspection.h"
#include "app/updates/update_installer.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/connection_diagnostics_view.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localized_string.h"
#include "git/workspace/git_file_editor_model.h"
#include "git/workspace/git_workspace_model.h"
#include "link/internet/internet_service.h"
#include "platform/appearance/fake_color_scheme_source.h"
#include "platform/audio/audio_input_list.h"
#include "platform/input/local_key_codes.h"
#include "sharing/input/protocol/input_sharing_medium.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/run_git.h"
#include "testing/support/shown_window.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"
#include "utilities/coordinator/coordinator_panel_targets.h"
#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/panels/utilities_settings_view.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

namespace brimvale {
namespace {

using testing::describeWidget;
using testing::everySidebarEntry;
using testing::showsWhole;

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

    // Launches the app and waits until its main window has been fitted to the screen with its
    // frame: the offscreen screen is smaller than the sizes these tests ask, and a size asked before
    // that fit would be fitted away.
    void launchSettled() {
        app->launch();
        QWidget* window = app->windows().window(SceneWindows::kMain);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(brimvale::testing::waitUntil(
            [&] { return window->findChild<QTimer*>(QStringLiteral("workAreaSettling")) == nullptr; },
            std::chrono::seconds(15)))
            << "the main window is still being fitted to the screen";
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, testing::kWindowSystemPatienceMs));
    // The page, smaller than the window, stands in its middle.
    const QRect placed(page->mapTo(window, QPoint(0, 0)), page->size());
    EXPECT_EQ(page->size(), QSize(600, 510)) << "the page keeps its own size";
    EXPECT_LE(std::abs(placed.left() - (window->width() - 1 - placed.right())), 1) << placed.x();
    EXPECT_LE(std::abs(placed.top() - (window->height() - 1 - placed.bottom())), 1) << placed.y();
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

TEST_F(AppTest, EscapeAndCtrlWCloseTheSettingsWindow) {
    app->launch();
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        app->windows().open(SceneWindows::kSettings);
        QWidget* window = app->windows().window(SceneWindows::kSettings);
        ASSERT_NE(window, nullptr);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, testing::kWindowSystemPatienceMs));
        ASSERT_TRUE(brimvale::testing::waitUntil([&] { return window->isActiveWindow(); }));
        QTest::keyClick(window->windowHandle(), key.key(), key.keyboardModifiers());
        EXPECT_TRUE(brimvale::testing::waitUntil([&] { return !window->isVisible(); }))
            << QKeySequence(key).toString().toStdString();
    }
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

// The input-sharing tool is named after the radio that carries it wherever it is named: the
// window's title, its sidebar row's name and tooltip, the page's heading and its Utilities card;
// the row itself shows the short "Keyboard & Mouse", which fits it. This machine has no
// Bluetooth adapter, so the local network carries it.
TEST_F(AppTest, TheInputSharingToolIsNamedAfterTheRadioThatCarriesIt) {
    ASSERT_EQ(inputSharingMedium(), InputSharingRadio::Medium::localNetwork)
        << "a Bluetooth adapter is present";
    const QString name = QStringLiteral("Keyboard & Mouse over the Local Network");
    app->launch();
    auto* window = qobject_cast<MainWindow*>(app->windows().window(SceneWindows::kMain));
    ASSERT_NE(window, nullptr);
    window->resize(1100, 760);
    ASSERT_TRUE(window->select(QStringLiteral("utility.inputSharing")));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), name);
    auto* row = window->findChild<TolmSidebarRow*>(QStringLiteral("utility.inputSharingNavigation"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->accessibleName(), name);
    EXPECT_EQ(row->toolTip(), name);
    // The row itself shows a title that fits it whole.
    EXPECT_EQ(row->shownTitle(), QStringLiteral("Keyboard & Mouse"));
    auto* heading = window->findChild<QLabel*>(QStringLiteral("inputSharing.title"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), name);
    // The page's header strip follows the window's title through the event loop.
    auto* strip = window->findChild<QLabel*>(QStringLiteral("toolbarTitle"));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(brimvale::testing::waitUntil([&] { return strip->text() == name; }))
        << strip->text().toStdString();
    EXPECT_TRUE(brimvale::testing::waitUntil([&] { return strip->width() >= strip->sizeHint().width(); }))
        << "the header strip cuts the name short";
    const QByteArray shots = qgetenv("BRIMVALE_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        window->grab().save(
            QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("input-sharing-named.png")));
    }

    ASSERT_TRUE(window->select(QStringLiteral("utilities")));
    QCoreApplication::processEvents();
    auto* card = window->findChild<QAbstractButton*>(QStringLiteral("utility.inputSharingCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->accessibleName(), name);
    EXPECT_EQ(card->accessibleDescription(),
              QStringLiteral("Share a keyboard and mouse between two computers over the local network."));
    if (!shots.isEmpty()) {
        window->grab().save(
            QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("input-sharing-card.png")));
    }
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

// The account service's refusals reach the sign-in screen as sentences looked up in the string
// tables: each one, and the sentence for a code the table does not know, reads in Chinese.
TEST(AccountServiceSentences, ReadInChinese) {
    const QLocale chinese(QStringLiteral("zh-Hans"));
    for (const char* code : {"refresh_reused", "rate_limited", "invalid_code", "verification_required",
                             "invalid_device_name", "a_code_nobody_sends"}) {
        const QString sentence = AccountAPIError::sentence(QString::fromLatin1(code));
        EXPECT_NE(localizedStringForLocale(sentence, chinese), sentence) << code;
    }
}

// Where `widget` stands on `page` with every scrolling part of the page scrolled to its top: the
// reading order is the layout's, wherever Tab scrolled the page to meanwhile.
QRect layoutBox(const QWidget* widget, const QWidget* page) {
    QPoint at(0, 0);
    for (const QWidget* step = widget; step != page && step != nullptr; step = step->parentWidget()) {
        const QWidget* viewport = step->parentWidget();
        const auto* scroll =
            viewport != nullptr ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (scroll == nullptr || scroll->widget() != step) {
            at += step->pos();
        }
    }
    return {at, widget->size()};
}

// Whether two stops share a line of the page: each covers at least half of the other's height
// (a row of buttons beside a taller field still reads as one line).
bool onOneLine(const QRect& first, const QRect& second) {
    const int shared = std::min(first.bottom(), second.bottom()) - std::max(first.top(), second.top()) + 1;
    return shared * 2 >= std::min(first.height(), second.height());
}

// Tab (Shift+Tab for `backwards`) from `from`, as the user would (Ctrl+Tab out of a text editor,
// whose Tab is a character).
void pressTab(QWidget& window, QWidget* from, bool backwards = false) {
    const bool editor =
        qobject_cast<QPlainTextEdit*>(from) != nullptr || qobject_cast<QTextEdit*>(from) != nullptr;
    Qt::KeyboardModifiers modifiers = editor ? Qt::ControlModifier : Qt::NoModifier;
    if (backwards) {
        modifiers |= Qt::ShiftModifier;
    }
    QTest::keyClick(from != nullptr ? from : &window, Qt::Key_Tab, modifiers);
}

// Whether the keyboard focus on `widget`, reached with Tab from `from`, shows on screen: the window
// drawn with it focused and drawn with the focus in the sidebar differ around it by a mark at
// least 3:1 against what was there, and wider and taller than a text cursor.
bool showsItsFocus(QWidget& window, QWidget* fromWidget, QWidget* stop, QWidget* elsewhere) {
    // A page may rebuild itself while events run (the disk page once its volumes are read), so
    // either widget can go.
    const QPointer<QWidget> from(fromWidget);
    const QPointer<QWidget> widget(stop);
    const QString name = describeWidget(stop);
    // Focus given from outside may settle a moment later (a page scrolling its sidebar into view
    // moves it on once more); the step is taken again until the focus stays.
    bool reached = false;
    for (int attempt = 0; attempt < 3 && !reached; ++attempt) {
        if (!from || !widget) {
            return true;  // rebuilt: the walk itself judged this stop
        }
        from->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        pressTab(window, from);
        for (int pass = 0; pass < 2; ++pass) {
            QApplication::processEvents();
        }
        reached = widget && QApplication::focusWidget() == widget;
    }
    if (!reached) {
        return true;  // the page changed its stops meanwhile; the walk itself judged this one
    }
    const QRect area = QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size())
                           .adjusted(-4, -4, 4, 4)
                           .intersected(window.rect());
    const QImage focused = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    elsewhere->setFocus(Qt::OtherFocusReason);
    for (int pass = 0; pass < 2; ++pass) {
        QApplication::processEvents();
    }
    const QImage unfocused = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    if (!widget) {
        return true;
    }
    if (focused.size() != unfocused.size()) {
        return false;
    }
    QRect marked;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const QRgb a = focused.pixel(x, y);
            const QRgb b = unfocused.pixel(x, y);
            if (a != b && testing::contrastRatio(QColor::fromRgb(a), QColor::fromRgb(b)) >= 3) {
                marked |= QRect(x, y, 1, 1);
            }
        }
    }
    const bool shows = marked.width() > 4 && marked.height() > 4;
    if (!shows) {
        testing::keepScreenshot(focused, QStringLiteral("focus-hidden-%1").arg(name));
        testing::keepScreenshot(unfocused, QStringLiteral("focus-hidden-%1-elsewhere").arg(name));
    }
    return shows;
}

// Tab from the sidebar through a page (Ctrl+Tab out of a text editor, whose Tab is a character):
// every stop is a widget the user can see and one control, not a part round others, shows that it
// has the focus, and comes after the one
// before it in the reading order; every enabled button and field the page shows is one of the
// stops, a group of choices at its chosen button.
QStringList keyboardFaults(MainWindow& window, QWidget* page) {
    QStringList faults;
    // A web view's engine may take the activation while the page before starts it.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, testing::kWindowSystemPatienceMs)) {
        return {QStringLiteral("the window is not active")};
    }
    QWidget* start = window.findChild<QWidget*>(QStringLiteral("accountNavigation"));
    if (start == nullptr) {
        return {QStringLiteral("no account row to start from")};
    }
    start->setFocus(Qt::TabFocusReason);
    std::set<QWidget*> reached;
    // Each stop of the page with the widget Tab left to reach it.
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> stops;
    // Where the last stop on the page was, in the page's coordinates: Tab reads down a column,
    // so a stop wholly above the last one in the same column goes back against the reading order.
    std::optional<std::pair<QString, QRect>> last;
    // Controls that were disabled at some moment of the walk (a refresh in progress) may have
    // been passed over then; only those enabled throughout are owed a stop.
    std::set<QWidget*> disabledOnce;
    const auto noteDisabled = [&] {
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (!widget->isEnabled()) {
                disabledOnce.insert(widget);
            }
        }
    };
    noteDisabled();
    for (int step = 0; step < 200; ++step) {
        QWidget* before = QApplication::focusWidget();
        pressTab(window, before);
        noteDisabled();
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || now == start || reached.count(now) != 0) {
            break;
        }
        reached.insert(now);
        if (!page->isAncestorOf(now)) {
            continue;
        }
        const std::optional<bool> whole = showsWhole(now, page);
        if (!now->isVisible() || now->width() <= 1 || now->height() <= 1 || (whole && !*whole)) {
            faults << describeWidget(now) + QStringLiteral(" (focused out of sight)");
        }
        // No part of the page is a stop of its own beside its controls: a scrolling area round
        // them once rang the whole page one Tab before its first control.
        for (QWidget* inside : now->findChildren<QWidget*>()) {
            if (inside->isVisible() && inside->isEnabled() &&
                (inside->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && inside->focusProxy() == nullptr) {
                faults << describeWidget(now) +
                              QStringLiteral(" (a stop round %1)").arg(describeWidget(inside));
                break;
            }
        }
        const QRect box = layoutBox(now, page);
        if (last && box.bottom() < last->second.top() && box.left() < last->second.right() &&
            last->second.left() < box.right()) {
            faults << describeWidget(now) + QStringLiteral(" (after %1, above it)").arg(last->first);
        }
        // Along a line Tab reads to the right; a stop that starts a new line below (a wrapped
        // row of cards) may stand further left.
        if (last && onOneLine(box, last->second) && box.right() < last->second.left()) {
            faults << describeWidget(now) + QStringLiteral(" (after %1, left of it)").arg(last->first);
        }
        last = std::pair(describeWidget(now), box);
        stops.emplace_back(before, now);
    }
    for (const auto& [from, stop] : stops) {
        if (from && stop && stop->isVisible() && !showsItsFocus(window, from, stop, start)) {
            faults << describeWidget(stop) + QStringLiteral(" (focus not visible)");
        }
    }
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                             qobject_cast<QLineEdit*>(widget) != nullptr ||
                             qobject_cast<QComboBox*>(widget) != nullptr;
        if (!control || !widget->isVisibleTo(page) || !widget->isEnabled() ||
            disabledOnce.count(widget) != 0 || widget->focusProxy() != nullptr) {
            continue;
        }
        if (qobject_cast<QLineEdit*>(widget) != nullptr &&
            qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr) {
            continue;
        }
        const std::optional<bool> whole = showsWhole(widget, page);
        if (!whole || !*whole) {
            continue;  // inside a list or canvas of its own, or below the fold
        }
        // A group of choices is one stop, at its chosen button (the arrows move within it): an
        // exclusive button group, or, as Qt counts one, the auto-exclusive buttons under one
        // parent that are in no group, whose unchosen buttons Qt takes out of the Tab order.
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr) {
            QList<QAbstractButton*> buttons;
            if (button->group() != nullptr && button->group()->exclusive()) {
                buttons = button->group()->buttons();
            } else if (button->group() == nullptr && button->autoExclusive() && button->isCheckable()) {
                for (QAbstractButton* sibling : button->parentWidget()->findChildren<QAbstractButton*>()) {
                    if (sibling->group() == nullptr && sibling->autoExclusive() && sibling->isCheckable()) {
                        buttons.append(sibling);
                    }
                }
            }
            if (std::any_of(buttons.begin(), buttons.end(),
                            [&](QAbstractButton* b) { return reached.count(b) != 0; })) {
                continue;
            }
        }
        if (reached.count(widget) == 0) {
            faults << describeWidget(widget) + QStringLiteral(" (not reached with Tab; focus policy %1)")
                                                   .arg(static_cast<int>(widget->focusPolicy()));
        }
    }
    return faults;
}

TEST_F(AppTest, EveryPageIsUsedWithTabAlone) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ASSERT_NO_FATAL_FAILURE(launchSettled());
    auto* window = qobject_cast<MainWindow*>(app->windows().window(SceneWindows::kMain));
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    // Pages rearrange themselves below a width and with longer words, so the order is read at
    // both sizes in both languages.
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app->language().setLanguage(language);
        for (const QSize size : {QSize(1024, 700), window->minimumSize()}) {
            ASSERT_TRUE(brimvale::testing::resizeShownWindow(*window, size));
            for (const QString& id : everySidebarEntry()) {
                ASSERT_TRUE(window->select(id)) << id.toStdString();
                for (int pass = 0; pass < 3; ++pass) {
                    QApplication::processEvents();
                    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                }
                EXPECT_EQ(keyboardFaults(*window, window->currentPage()).join(u", ").toStdString(), "")
                    << id.toStdString() << " at " << size.width() << "x" << size.height() << " in "
                    << AppLanguage(language).rawValue().toStdString();
            }
        }
    }
    app->language().setLanguage(AppLanguage::english);
}

// The sidebar's keyboard stops as they read, top to bottom (a group's chevron after its title),
// with Account, below the list, last.
std::vector<QWidget*> sidebarStops(TolmSidebar& sidebar) {
    const QWidget* list = sidebar.findChild<QScrollArea*>()->widget();
    std::vector<QWidget*> stops;
    for (QWidget* widget : list->findChildren<QWidget*>()) {
        if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            stops.push_back(widget);
        }
    }
    std::sort(stops.begin(), stops.end(), [list](const QWidget* a, const QWidget* b) {
        const QPoint first = a->mapTo(list, QPoint(0, 0));
        const QPoint second = b->mapTo(list, QPoint(0, 0));
        return std::pair(first.y(), first.x()) < std::pair(second.y(), second.x());
    });
    stops.push_back(sidebar.findChild<QWidget*>(QStringLiteral("accountNavigation")));
    return stops;
}

// Where Tab and Shift+Tab take the keyboard between the sidebar and `page`. The sidebar is one
// stop: from any of its entries Tab enters the page on its first control and Shift+Tab on its
// last; Shift+Tab from the page's first control and Tab from its last go to the shown section's
// entry, never to the first entry.
QStringList sidebarTabFaults(QWidget& window, TolmSidebar& sidebar, QWidget* page) {
    QStringList faults;
    const auto name = [](const QWidget* widget) {
        return widget != nullptr ? describeWidget(widget) : QStringLiteral("nothing");
    };
    const auto step = [&window](QWidget* from, bool backwards) {
        from->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        pressTab(window, from, backwards);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    QWidget* pageFirst = firstControlIn(page);
    QWidget* pageLast = lastControlIn(page);
    if (pageFirst == nullptr || pageLast == nullptr) {
        return {QStringLiteral("no control in the page")};
    }
    QWidget* entry = sidebar.selectedRow();
    for (QWidget* stop : sidebarStops(sidebar)) {
        if (!stop->isVisible() || qobject_cast<TolmSidebarRow*>(stop) == nullptr) {
            continue;
        }
        // Read by assistive tools as the window's page tabs, the shown section's selected.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(stop);
        if (read == nullptr || read->role() != QAccessible::PageTab ||
            read->state().selected != (stop == entry)) {
            faults << QStringLiteral("%1 reads as role %2, selected %3")
                          .arg(name(stop))
                          .arg(read != nullptr ? static_cast<int>(read->role()) : -1)
                          .arg(read != nullptr && read->state().selected);
        }
        if (QWidget* now = step(stop, false); now != pageFirst) {
            faults << QStringLiteral("Tab from %1 reached %2, not the page's first control %3")
                          .arg(name(stop), name(now), name(pageFirst));
        }
        if (QWidget* now = step(stop, true); now != pageLast) {
            faults << QStringLiteral("Shift+Tab from %1 reached %2, not the page's last control %3")
                          .arg(name(stop), name(now), name(pageLast));
        }
    }
    if (QWidget* back = step(pageFirst, true); back != entry) {
        faults << QStringLiteral("Shift+Tab from %1, the page's first stop, reached %2, not the section's entry")
                      .arg(name(pageFirst), name(back));
    }
    if (QWidget* back = step(pageLast, false); back != entry) {
        faults << QStringLiteral("Tab from %1, the page's last stop, reached %2, not the section's entry")
                      .arg(name(pageLast), name(back));
    }
    return faults;
}

// The sidebar's rows are made with it and anew when a group opens or closes; pages may be made
// before or after that. Whichever, the sidebar is one Tab stop on the way round the page.
TEST_F(AppTest, TheSidebarIsOneTabStopBesideThePageWhenItsRowsAreMadeAnew) {
    ASSERT_NO_FATAL_FAILURE(launchSettled());
    auto* window = qobject_cast<MainWindow*>(app->windows().window(SceneWindows::kMain));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->content(), nullptr);
    TolmSidebar* sidebar = window->content()->sidebarColumn()->sidebar();
    ASSERT_TRUE(brimvale::testing::resizeShownWindow(*window, QSize(1024, 700)));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, testing::kWindowSystemPatienceMs));
    struct Case {
        std::optional<bool> officeOpen;  // the rows made anew with the group opened or closed
        QStringList pages;               // shown in turn; the first made before the rows, others after
    };
    const std::vector<Case> cases = {
        {std::nullopt, {QStringLiteral("utility.archive")}},
        {false, {QStringLiteral("utility.archive"), QStringLiteral("utility.textDiff")}},
        {true,
         {QStringLiteral("utility.textDiff"), QStringLiteral("utility.jsonFormatter"),
          QStringLiteral("git")}},
    };
    for (const Case& change : cases) {
        if (change.officeOpen) {
            const QPointer<QWidget> oldRow = sidebar->rowFor(QStringLiteral("control"));
            sidebar->model()->setExpanded(ToolGroup::office, *change.officeOpen);
            ASSERT_TRUE(brimvale::testing::waitUntil([&] {
                QWidget* word = sidebar->rowFor(QStringLiteral("utility.word"));
                QWidget* control = sidebar->rowFor(QStringLiteral("control"));
                return control != nullptr && control != oldRow.data() && control->isVisible() &&
                       (word != nullptr) == *change.officeOpen && (word == nullptr || word->isVisible());
            })) << "the rows were not made anew";
        }
        for (const QString& id : change.pages) {
            ASSERT_TRUE(window->select(id)) << id.toStdString();
            for (int pass = 0; pass < 3; ++pass) {
                QApplication::processEvents();
                QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            }
            // Git's controls are off while it reads its repository, which a loaded machine makes
            // take a while; the ring is judged once the page has controls to reach.
            ASSERT_TRUE(brimvale::testing::waitUntil([&] {
                return firstControlIn(window->currentPage()) != nullptr &&
                       lastControlIn(window->currentPage()) != nullptr;
            })) << id.toStdString() << " has no control on";
            const char* when = !change.officeOpen   ? " with the first rows"
                               : *change.officeOpen ? " after Office opened"
                                                    : " after Office closed";
            EXPECT_EQ(sidebarTabFaults(*window, *sidebar, window->currentPage()).join(u", ").toStdString(),
                      "")
                << id.toStdString() << when;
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

// A file edited in the Git page and left unsaved when its repository's folder went is kept only
// in memory: Quit asks first, naming where it was, and "Keep Editing" keeps the application.
TEST_F(AppTest, AQuitWhileGitKeepsUnsavedChangesAsksFirst) {
    QTemporaryDir folder;
    const QString work = folder.filePath(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(testing::runGit(work, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"),
                                       QStringLiteral("main")}));
    {
        QFile file(work + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("first line\n");
    }
    ASSERT_TRUE(testing::runGit(work, {QStringLiteral("add"), QStringLiteral("notes.txt")}));
    ASSERT_TRUE(testing::runGit(work, {QStringLiteral("-c"), QStringLiteral("user.name=Ada"), QStringLiteral("-c"),
                                       QStringLiteral("user.email=ada@example.com"), QStringLiteral("commit"),
                                       QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("first")}));
    launchSettled();
    auto* window = qobject_cast<MainWindow*>(app->windows().window(SceneWindows::kMain));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->select(QStringLiteral("git")));
    GitWorkspaceModel& git = window->content()->model()->gitWorkspace();
    ASSERT_TRUE(testing::waitUntil([&] { return !git.busy(); }));
    GitWorkspaceModel::Operation add{QStringLiteral("add")};
    add.path = work;
    ASSERT_TRUE(runSync(git.perform(add))) << git.error().value_or(QString()).toStdString();
    GitFileEditorModel& editor = git.fileEditor();
    editor.open(QStringLiteral("notes.txt"), std::nullopt, false);
    ASSERT_TRUE(testing::waitUntil([&] { return editor.document() && editor.editable(); }));
    editor.updateDraft(QStringLiteral("first line\ntyped"));
    ASSERT_TRUE(editor.dirty());
    ASSERT_TRUE(QDir().rename(work, work + QStringLiteral("-gone")));
    runSync(git.refresh());
    ASSERT_TRUE(testing::waitUntil([&] { return editor.recoveredDrafts().size() == 1; }));
    const QString where = editor.recoveredDrafts().front().location;

    QStringList asked;
    app->delegate().setQuitAlert([&](const QString& message, const QString& informative) {
        asked << message << informative;
        return false;
    });
    app->delegate().requestQuit();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], QStringLiteral("Quit without saving?"));
    EXPECT_TRUE(asked[1].endsWith(QStringLiteral("\n\n") + where)) << asked[1].toStdString();
    EXPECT_FALSE(app->delegate().hasTerminated());
    EXPECT_FALSE(app->delegate().checkingTermination());
    EXPECT_EQ(editor.recoveredDrafts().size(), 1u) << "the kept changes stay";
}

// An install ends the application the way Quit does: running work is asked about first.
TEST_F(AppTest, InstallingAnUpdateQuitsThroughTheQuitCheck) {
    world.terminal.sessions = true;
    UpdateInstaller::InstallContext::current().requestTermination();
    EXPECT_TRUE(app->delegate().checkingTermination()) << "running terminals make the quit wait";
}

}  // namespace
}  // namespace brimvale
