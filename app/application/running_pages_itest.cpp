// Every page of the main window as a user meets it: the application as main makes it (the shell
// with its sign-in gate and the real lifetime objects), signed in to the stand-in service, on a
// desktop with the icewm window manager. Each page is looked at in its running state: This
// computer and Remote devices over the live host and client, the Terminal with a shell started,
// the notes and office editors with their pages loaded and drawn. The pages must fit the window
// at its smallest size and at 1024 x 700 in English and in Chinese, follow a live change of the
// app's language (Qt's own dialogs too), and answer the keyboard as the window system hands it
// keys; a recording must start once its preparation panel has left the screen.
#include "app/application/lattenmoor_app.h"
#include "app/application/lattenmoor_app_delegate.h"
#include "app/application/scene_windows.h"
#include "app/host/host_page.h"
#include "app/lifetime/shell_utilities.h"
#include "app/shell/main_window.h"
#include "app/shell/tolm_sidebar.h"
#include "app/shell/tolm_sidebar_column.h"
#include "app/shell/tolm_view.h"
#include "app/shell/unbuilt_section_page.h"
#include "app/testsupport/page_inspection.h"

#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/stored_account_reset.h"
#include "account/views/signin/turnstile_result_scheme.h"
#include "canvas/canvas_tool_host.h"
#include "canvas/canvas_tools.h"
#include "canvas/canvas_web_tool_host.h"
#include "containers/model/container_manager_model.h"
#include "core/launch.h"
#include "core/run_sync.h"
#include "downloads/queue/downloads_model.h"
#include "downloads/views/downloads_page_picker.h"
#include "downloads/views/downloads_workspace_view.h"
#include "foundation/controls/focus_ring.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/secure_storage/credential_vault.h"
#include "git/views/git_workspace_view.h"
#include "notes/host/local_notes.h"
#include "notes/host/note_host.h"
#include "platform/appearance/portal_color_scheme_source.h"
#include "platform/keychain/keychain.h"
#include "remote/client/screens/device_home_view.h"
#include "terminal/plinket/surface_container_view.h"
#include "testing/standin/process_stand_in.h"
#include "testing/standin/standin_service.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/shown_window.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"
#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/recording/recording_service.h"
#include "utilities/settings/utilities_settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brimvale {
namespace {

using testing::chineseTexts;
using testing::clippedWidgets;
using testing::describeWidget;
using testing::everySidebarEntry;
using testing::ProcessStandIn;
using testing::untranslatedTexts;
using testing::waitUntil;

constexpr std::chrono::seconds kPatience{60};
// How long a page must keep running before it is judged.
constexpr std::chrono::milliseconds kSteady{300};

// What main does before the application object exists (the test's main makes it): the web views
// share one graphics context, and the schemes of the pages are known to the web engine.
[[maybe_unused]] const bool kPreparedAsMainDoes = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TurnstileResultScheme::registerScheme();
    NoteHost::registerScheme();
    CanvasWebToolHost::registerScheme();
    return true;
}();

// The office editors: web pages of their own, running once their page has loaded.
const std::map<QString, CanvasToolKind> kOfficeEditors = {
    {QStringLiteral("utility.word"), CanvasToolKind::word},
    {QStringLiteral("utility.excel"), CanvasToolKind::excel},
    {QStringLiteral("utility.powerPoint"), CanvasToolKind::powerPoint},
    {QStringLiteral("utility.mindMap"), CanvasToolKind::mindMap},
    {QStringLiteral("utility.whiteboard"), CanvasToolKind::whiteboard},
};

// Keys and clicks as the X server delivers them, from outside the application.
bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}
bool pressKeys(const QString& keys) {
    return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

bool git(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("git"), QStringList{QStringLiteral("-C"), folder} + arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A repository of the user's with history, a staged new file and a changed one, whose owner has
// told git no name: a commit there is refused.
QString makeRepositoryWithChanges(const QString& home) {
    const QString folder = home + QStringLiteral("/Projects/lantern-notes");
    QDir().mkpath(folder);
    const QStringList author{QStringLiteral("-c"), QStringLiteral("user.name=Ada"), QStringLiteral("-c"),
                             QStringLiteral("user.email=ada@example.com")};
    EXPECT_TRUE(git(folder, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"),
                             QStringLiteral("main")}));
    EXPECT_TRUE(git(
        folder, {QStringLiteral("config"), QStringLiteral("user.useConfigOnly"), QStringLiteral("true")}));
    for (int i = 1; i <= 3; ++i) {
        QFile file(folder + QStringLiteral("/notes.txt"));
        file.open(QIODevice::Append);
        file.write("line " + QByteArray::number(i) + "\n");
        file.close();
        EXPECT_TRUE(git(folder, {QStringLiteral("add"), QStringLiteral("notes.txt")}));
        EXPECT_TRUE(
            git(folder, author + QStringList{QStringLiteral("commit"), QStringLiteral("-q"),
                                             QStringLiteral("-m"), QStringLiteral("Notes, part %1").arg(i)}));
    }
    QFile added(folder + QStringLiteral("/todo.txt"));
    added.open(QIODevice::WriteOnly);
    added.write("write the index\n");
    added.close();
    EXPECT_TRUE(git(folder, {QStringLiteral("add"), QStringLiteral("todo.txt")}));
    QFile changed(folder + QStringLiteral("/notes.txt"));
    changed.open(QIODevice::Append);
    changed.write("a change not staged yet\n");
    changed.close();
    return folder;
}

class RunningApplication : public ::testing::Test {
protected:
    // One application for the program, as a process has one: the stand-in on loopback becomes
    // the process's service before anything reads the environment.
    static void SetUpTestSuite() {
        standIn_ = new ProcessStandIn;
        home_ = new testing::TemporaryHome;
        // Some pages hold web views; their engine refuses to start as root (CI) with its sandbox.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        const auto keychain = Keychain::system();
        testing::forgetStoredAccount(*CredentialVault::over(keychain), AccountEnvironment::current());
        app_ = new LattenmoorApp(LifetimeFactories::shared(), ShellServices::shared(),
                                 std::make_unique<PortalColorSchemeSource>(QDBusConnection::sessionBus()),
                                 LattenmoorApp::Options{.attachUpdateChecks = false, .signInGate = true});
        app_->language().setLanguage(AppLanguage::english);
        app_->launch();
        AccountSession& account = AccountSession::shared();
        const QString email = QStringLiteral("ada@example.com");
        runSync(account.requestEmailCode(email, standIn_->service().issueVerificationToken()));
        if (const std::optional<QString> code = standIn_->service().lastCode(email)) {
            runSync(account.verifyEmailCode(*code));
        }
    }

    static void TearDownTestSuite() {
        if (app_ != nullptr) {
            app_->language().setLanguage(AppLanguage::english);
        }
        // Calls the shell left running (heartbeat, device list) end while the service answers.
        waitUntil([] { return AccountAPI::callsInFlight() == 0; }, std::chrono::seconds(30));
        delete app_;
        app_ = nullptr;
        // As the application's own end does: work the pages left suspended (a recording's
        // thumbnail) ends before its frames would count as leaks.
        finishLaunchedTasks(std::chrono::seconds(30));
        delete home_;
        delete standIn_;
    }

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs the keyring fixture";
        ASSERT_TRUE(AccountSession::shared().isSignedIn())
            << AccountSession::shared().messageText().toStdString();
        window_ = qobject_cast<MainWindow*>(app_->windows().window(SceneWindows::kMain));
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(waitUntil([&] { return window_->content() != nullptr; }, kPatience))
            << "the gate shows no content";
        window_->show();
        window_->raise();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_)) << "icewm gave the window no focus";
        if (!firstWindowId_) {
            firstWindowId_ = window_->winId();
        }
    }

    static void settle() {
        for (int pass = 0; pass < 3; ++pass) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    }

    // What keeps `page` of section `id` from running: a placeholder, a shell not started, an editor
    // not loaded; empty once it runs.
    static QString notRunning(const QString& id, QWidget* page) {
        if (page == nullptr) {
            return QStringLiteral("no page");
        }
        for (auto* placeholder : page->findChildren<UnbuiltSectionPage*>()) {
            if (placeholder->isVisibleTo(page)) {
                return QStringLiteral("a placeholder: ") + placeholder->explanation();
            }
        }
        if (qobject_cast<UnbuiltSectionPage*>(page) != nullptr) {
            return QStringLiteral("a placeholder page");
        }
        if (id == u"host" && qobject_cast<HostPage*>(page) == nullptr) {
            return QStringLiteral("not the live host page");
        }
        if (id == u"control") {
            auto* home = page->findChild<DeviceHomeView*>();
            if (home == nullptr || !home->isVisibleTo(page)) {
                return QStringLiteral("not the live device home");
            }
        }
        if (id == u"terminal") {
            const auto surfaces = page->findChildren<SurfaceContainerView*>();
            if (std::none_of(surfaces.begin(), surfaces.end(),
                             [page](SurfaceContainerView* surface) { return surface->isVisibleTo(page); })) {
                return QStringLiteral("no shell started");
            }
            const auto tabs = page->findChildren<QTabBar*>();
            if (std::none_of(tabs.begin(), tabs.end(),
                             [page](QTabBar* bar) { return bar->isVisibleTo(page) && bar->count() > 0; })) {
                return QStringLiteral("no tab shown above the shell");
            }
        }
        if (id == u"utility.containers" &&
            ContainerManagerModel::shared().system() == ContainerSystemState::checking) {
            return QStringLiteral("the container tool not asked yet");
        }
        if (id == u"localNote") {
            NoteHost* notes = LocalNotes::shared().currentEditor();
            if (notes == nullptr || !notes->isReady()) {
                return QStringLiteral("the notes editor has not loaded");
            }
            if (!showsADrawing(page)) {
                return QStringLiteral("the notes editor is blank on screen");
            }
        }
        if (const auto editor = kOfficeEditors.find(id); editor != kOfficeEditors.end()) {
            auto* host = qobject_cast<CanvasWebToolHost*>(&CanvasTools::shared().host(editor->second));
            if (host == nullptr || !host->ready()) {
                return QStringLiteral("the editor's page has not loaded");
            }
            if (!showsADrawing(page)) {
                return QStringLiteral("the editor's page is blank on screen");
            }
        }
        return {};
    }

    // Whether the X server shows `widget` with some drawing on it: a web view that has not painted
    // shows its page colour alone, or that and a line or two.
    static bool showsADrawing(QWidget* widget) {
        // Inside its edge, where a focus ring may stand.
        const QRect area =
            QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()).adjusted(8, 8, -8, -8);
        const QImage shown =
            widget->screen()
                ->grabWindow(widget->window()->winId(), area.x(), area.y(), area.width(), area.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); y += 3) {
            for (int x = 0; x < shown.width(); x += 3) {
                colours.insert(shown.pixel(x, y));
            }
        }
        return colours.size() > 8;
    }

    // The Git page as a user has it at work: a repository added through "Add folder" and the
    // folder dialog, its staged and changed files listed, and the banner of a commit git refused
    // (asked again in each language, so the banner reads in the language shown).
    static void openRepositoryOnGitPage(QWidget* page) {
        auto* view = qobject_cast<GitWorkspaceView*>(page);
        if (view == nullptr) {
            view = page->findChild<GitWorkspaceView*>();
        }
        ASSERT_NE(view, nullptr) << "no Git workspace on the page";
        const auto shown = [view](const QString& name) {
            const auto widgets = view->findChildren<QWidget*>(name);
            return std::any_of(widgets.begin(), widgets.end(),
                               [](QWidget* widget) { return widget->isVisible(); });
        };
        const QString row = QStringLiteral("gitStagedRow:todo.txt");
        if (!shown(row)) {
            static const QString folder = makeRepositoryWithChanges(home_->path());
            auto* add = view->findChild<QPushButton*>(QStringLiteral("gitAddFolder"));
            ASSERT_NE(add, nullptr);
            add->click();
            QFileDialog* dialog = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    dialog = nullptr;
                    for (QWidget* window : QApplication::topLevelWidgets()) {
                        if (auto* files = qobject_cast<QFileDialog*>(window); files && files->isVisible()) {
                            dialog = files;
                        }
                    }
                    return dialog != nullptr;
                },
                kPatience))
                << "Add folder opened no folder dialog";
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // Pasted, as typing would open the name completer's list over the field.
            name->setFocus();
            name->setText(folder);
            QTest::keyClick(name, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return shown(row); }, kPatience))
                << "the repository's changes are not listed";
        }
        auto* message = view->findChild<QPlainTextEdit*>(QStringLiteral("gitCommitMessage"));
        ASSERT_NE(message, nullptr);
        message->setPlainText(QStringLiteral("Index of the notes"));
        auto* errorArea = view->findChild<QWidget*>(QStringLiteral("gitErrorArea"));
        ASSERT_NE(errorArea, nullptr);
        auto* banner = view->findChild<QLabel*>(QStringLiteral("gitError"));
        ASSERT_NE(banner, nullptr);
        banner->clear();
        auto* commit = view->findChild<QPushButton*>(QStringLiteral("gitCommit"));
        ASSERT_NE(commit, nullptr);
        ASSERT_TRUE(waitUntil([&] { return commit->isEnabled(); }, kPatience)) << "Commit stays off";
        commit->click();
        ASSERT_TRUE(waitUntil(
            [&] { return errorArea->isVisible() && !banner->text().isEmpty() && shown(row); }, kPatience))
            << "the refused commit shows no banner";
    }

    // Shows section `id` and waits until its page runs, and keeps running for a moment (a web
    // view moved into a page made anew draws again after it was first seen drawn); the page.
    QWidget* showRunning(const QString& id) {
        EXPECT_TRUE(window_->select(id)) << id.toStdString();
        QWidget* page = window_->currentPage();
        QElapsedTimer steady;
        const bool running = waitUntil(
            [&] {
                page = window_->currentPage();
                if (!notRunning(id, page).isEmpty()) {
                    steady.invalidate();
                    return false;
                }
                if (!steady.isValid()) {
                    steady.start();
                }
                return steady.elapsed() >= kSteady.count();
            },
            kPatience);
        EXPECT_TRUE(running) << id.toStdString() << ": " << notRunning(id, page).toStdString();
        if (id == u"git" && page != nullptr) {
            openRepositoryOnGitPage(page);
        }
        settle();
        return window_->currentPage();
    }

    // The window as the X server shows it, web views included.
    QImage onScreen() const {
        QApplication::processEvents();
        return window_->screen()->grabWindow(window_->winId()).toImage();
    }

    // The downloads page's model, while that page shows.
    DownloadsModel* downloadsModel() const {
        QWidget* page = window_->currentPage();
        auto* view = qobject_cast<DownloadsWorkspaceView*>(page);
        if (view == nullptr && page != nullptr) {
            view = page->findChild<DownloadsWorkspaceView*>();
        }
        return view != nullptr ? &view->model() : nullptr;
    }

    QWidget* sidebarColumn() const { return window_->findChild<QWidget*>(QStringLiteral("sidebarColumn")); }
    TolmSidebar* sidebar() const { return window_->content()->sidebarColumn()->sidebar(); }

    static inline ProcessStandIn* standIn_ = nullptr;
    static inline testing::TemporaryHome* home_ = nullptr;
    static inline LattenmoorApp* app_ = nullptr;
    // The main window's X window when the first test began, before any page was shown.
    static inline std::optional<WId> firstWindowId_;
    MainWindow* window_ = nullptr;
};

// At the window's smallest size and at 1024 x 700, in English and in Chinese, every page of the
// sidebar, running, shows all of its labels, buttons and fields whole and with room for their
// text: pages rearrange themselves below a width instead of cutting their right side off. The
// sidebar keeps its width, so no entry's name is cut either.
TEST_F(RunningApplication, EveryRunningPageFitsTheWindowAtItsSmallestSizeAnd1024x700InBothLanguages) {
    const QStringList ids = everySidebarEntry();
    ASSERT_EQ(ids.size(), 29);
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            // Every entry of the sidebar shows its whole title ("Keyboard & Mouse …" once).
            showRunning(ids.front());
            for (const QString& id : ids) {
                TolmSidebarRow* row = sidebar()->rowFor(id);
                if (row != nullptr && row->isVisible()) {
                    EXPECT_EQ(row->shownTitle().toStdString(), row->title().toStdString())
                        << id.toStdString() << " in " << AppLanguage(language).rawValue().toStdString();
                }
            }
            for (const QString& id : ids) {
                QWidget* page = showRunning(id);
                ASSERT_NE(page, nullptr) << id.toStdString();
                const std::string where = id.toStdString() + " at " + std::to_string(size.width()) + "x" +
                                          std::to_string(size.height()) + " in " +
                                          AppLanguage(language).rawValue().toStdString();
                EXPECT_EQ(clippedWidgets(page).join(u", ").toStdString(), "") << where;
                EXPECT_EQ(sidebarColumn()->width(), TolmSidebarColumn::kWidth) << where;
                if (language == AppLanguage::english) {
                    // "This computer" is a common noun, as "this computer" is within a sentence.
                    static const QRegularExpression productCase(
                        QStringLiteral("\\b(This|Other|Nearby) Computer\\b"));
                    EXPECT_EQ(testing::shownTexts(page).filter(productCase).join(u" | ").toStdString(), "")
                        << where;
                }
                if (id == u"sharedNote") {
                    // Where the text is kept, said once and in one wording.
                    static const QRegularExpression saved(
                        QStringLiteral("Saved locally|Saved on this device|已保存在"));
                    const QStringList said = testing::shownTexts(page).filter(saved);
                    EXPECT_EQ(said.size(), 1) << where << ": " << said.join(u" | ").toStdString();
                }
                testing::keepScreenshot(onScreen(), QStringLiteral("running-%1-%2-%3")
                                                        .arg(AppLanguage(language).rawValue(), id)
                                                        .arg(size.width()));
                if (id == u"git") {
                    // Beside the banner the change lists keep rows and the commit field a line.
                    auto* lists = page->findChild<QWidget*>(QStringLiteral("gitChangesSplit"));
                    auto* message = page->findChild<QPlainTextEdit*>(QStringLiteral("gitCommitMessage"));
                    ASSERT_TRUE(lists != nullptr && message != nullptr);
                    EXPECT_GE(lists->height(), 80) << where;
                    EXPECT_GE(message->height(), message->fontMetrics().height() + 4) << where;
                    // The repository's history, under the same banner.
                    auto* tabs = page->findChild<QTabBar*>(QStringLiteral("gitWorkspaceTab"));
                    ASSERT_NE(tabs, nullptr);
                    tabs->setCurrentIndex(1);
                    auto* history = page->findChild<QWidget*>(QStringLiteral("gitHistory"));
                    auto* none = page->findChild<QWidget*>(QStringLiteral("gitHistoryEmptyTitle"));
                    ASSERT_TRUE(history != nullptr && none != nullptr);
                    ASSERT_TRUE(
                        waitUntil([&] { return history->isVisible() && !none->isVisible(); }, kPatience))
                        << "the history shows no commits";
                    settle();
                    EXPECT_EQ(clippedWidgets(page).join(u", ").toStdString(), "") << where << ", history";
                    testing::keepScreenshot(onScreen(), QStringLiteral("running-%1-git-history-%2")
                                                            .arg(AppLanguage(language).rawValue())
                                                            .arg(size.width()));
                    tabs->setCurrentIndex(0);
                    settle();
                }
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// The texts of Qt's own dialogs that must read in the chosen language.
QStringList englishQtTexts(QWidget* dialog) {
    QStringList english;
    static const QStringList kQtTexts = {
        QStringLiteral("Open"),     QStringLiteral("&Open"),       QStringLiteral("Cancel"),
        QStringLiteral("&Cancel"),  QStringLiteral("OK"),          QStringLiteral("&OK"),
        QStringLiteral("Look in:"), QStringLiteral("File &name:"), QStringLiteral("Files of type:"),
        QStringLiteral("Name"),     QStringLiteral("Size"),        QStringLiteral("Date Modified")};
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(dialog)) {
            continue;
        }
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
        }
        if (kQtTexts.contains(text)) {
            english << text;
        }
    }
    for (auto* view : dialog->findChildren<QTreeView*>()) {
        for (int column = 0; view->model() != nullptr && column < view->model()->columnCount(); ++column) {
            const QString head = view->model()->headerData(column, Qt::Horizontal).toString();
            if (kQtTexts.contains(head) && !view->header()->isSectionHidden(column)) {
                english << head;
            }
        }
    }
    english.removeDuplicates();
    return english;
}

// Pages shown before the language changes, the settings window and Qt's own dialogs read the new
// language at once, without a restart; and the old one again after the change back.
TEST_F(RunningApplication, AChangeOfTheAppLanguageReachesEveryRunningPageTheSettingsWindowAndQtsDialogs) {
    const QStringList ids = everySidebarEntry();
    for (const QString& id : ids) {
        showRunning(id);
    }
    app_->windows().open(SceneWindows::kSettings);
    QWidget* settings = app_->windows().window(SceneWindows::kSettings);
    ASSERT_NE(settings, nullptr);
    settings->show();
    QFileDialog files(window_, QStringLiteral("Choose"), QDir::homePath());
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&files));
    EXPECT_FALSE(englishQtTexts(&files).isEmpty()) << "the dialog shows none of the texts it is checked for";

    app_->language().setLanguage(AppLanguage::simplifiedChinese);
    settle();
    for (const QString& id : ids) {
        QWidget* page = showRunning(id);
        ASSERT_NE(page, nullptr) << id.toStdString();
        EXPECT_EQ(untranslatedTexts(page).join(u" | ").toStdString(), "") << id.toStdString();
        const QString title = window_->windowTitle();
        EXPECT_EQ(localizedStringForLocale(title, QLocale(QStringLiteral("zh-Hans"))), title)
            << id.toStdString() << ": the window's title is still English: " << title.toStdString();
        testing::keepScreenshot(onScreen(), QStringLiteral("switched-zh-Hans-%1").arg(id));
    }
    settle();
    // The notes editor is a page of its own: its lines follow too, the folder line among them.
    showRunning(QStringLiteral("localNote"));
    NoteHost* notes = LocalNotes::shared().currentEditor();
    ASSERT_NE(notes, nullptr);
    const auto folderLine = [notes] {
        auto line = std::make_shared<std::optional<QString>>();
        notes->page()->runJavaScript(
            QStringLiteral(
                "document.documentElement.lang + '|' + document.getElementById('rootName').textContent"),
            [line](const QVariant& result) { *line = result.toString(); });
        waitUntil([&] { return line->has_value(); }, std::chrono::seconds(10));
        return line->value_or(QString());
    };
    QString line;
    EXPECT_TRUE(waitUntil(
        [&] {
            line = folderLine();
            return line.startsWith(u"zh-Hans|") && !line.contains(u"Choose a folder");
        },
        std::chrono::seconds(20)))
        << "the notes page reads " << line.toStdString();
    EXPECT_EQ(settings->windowTitle(),
              localizedStringForLocale(QStringLiteral("Settings"), QLocale(QStringLiteral("zh-Hans"))));
    EXPECT_EQ(untranslatedTexts(settings).join(u" | ").toStdString(), "") << "the settings window";
    testing::keepScreenshot(settings->screen()->grabWindow(settings->winId()).toImage(),
                            QStringLiteral("switched-zh-Hans-settings"));
    EXPECT_EQ(englishQtTexts(&files).join(u" | ").toStdString(), "") << "the open file dialog";
    // Its list too: the home folder's folders are 文件夹, their dates Chinese and whole.
    auto* details = files.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    QStringList kinds;
    QStringList cutDates;
    for (int row = 0; details->model() != nullptr && row < details->model()->rowCount(details->rootIndex());
         ++row) {
        const QModelIndex entry = details->model()->index(row, 0, details->rootIndex());
        kinds << entry.siblingAtColumn(2).data().toString();
        const QString date = entry.siblingAtColumn(3).data().toString();
        if (details->fontMetrics().horizontalAdvance(date) >= details->header()->sectionSize(3)) {
            cutDates << date;
        }
    }
    EXPECT_TRUE(kinds.contains(QStringLiteral("文件夹"))) << kinds.join(u", ").toStdString();
    EXPECT_FALSE(kinds.contains(QStringLiteral("Folder"))) << kinds.join(u", ").toStdString();
    EXPECT_EQ(cutDates.join(u", ").toStdString(), "") << "dates wider than their column";
    testing::keepScreenshot(files.grab().toImage(), QStringLiteral("switched-zh-Hans-file-dialog"));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Brimvale"), QStringLiteral("…"),
                    QMessageBox::Ok, window_);
    EXPECT_EQ(englishQtTexts(&box).join(u" | ").toStdString(), "") << "a message box's button";
    files.close();
    settings->close();

    app_->language().setLanguage(AppLanguage::english);
    QWidget* host = showRunning(QStringLiteral("host"));
    const auto labels = host->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->text() == u"This computer";
    })) << "the host page stayed in Chinese";
}

QWidget* shownWindow(const QString& name);

// The button named `name` within `within` that shows and takes clicks, waited for (a page may
// hold one for each of its layouts, only one of them shown); none when it never comes.
QAbstractButton* usableButton(QWidget* within, const QString& name) {
    QAbstractButton* usable = nullptr;
    waitUntil(
        [&] {
            for (QAbstractButton* button : within->findChildren<QAbstractButton*>(name)) {
                if (button->isVisible() && button->isEnabled()) {
                    usable = button;
                    return true;
                }
            }
            return false;
        },
        kPatience);
    return usable;
}

// The dialogs that came up while `open` ran and show now, newest last.
std::vector<QDialog*> dialogsShownBy(const std::function<void()>& open) {
    QSet<QWidget*> before;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            before.insert(window);
        }
    }
    open();
    std::vector<QDialog*> shown;
    waitUntil(
        [&] {
            shown.clear();
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(window);
                if (dialog != nullptr && dialog->isVisible() && !before.contains(dialog) &&
                    dialog->windowHandle() != nullptr && dialog->windowHandle()->isExposed()) {
                    shown.push_back(dialog);
                }
            }
            return !shown.empty();
        },
        kPatience);
    // Stacked sheets: each after the one that opened it (its ancestor among the windows).
    const auto depth = [](const QWidget* dialog) {
        int windows = 0;
        for (const QWidget* up = dialog->parentWidget(); up != nullptr; up = up->parentWidget()) {
            windows += up->isWindow() ? 1 : 0;
        }
        return windows;
    };
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const QDialog* a, const QDialog* b) { return depth(a) < depth(b); });
    return shown;
}

// The sheets of the pages and the questions they ask read in the app's language whatever the
// desktop's is: in the Chinese app on an English desktop no English text the tables translate
// is left, title included; in the English app on a Chinese desktop no Chinese.
TEST_F(RunningApplication, SheetsReadInTheAppLanguageWhateverTheDesktopsIs) {
    // A page of files on loopback, for the downloads' page picker.
    testing::DownloadTestServers servers;
    const QDir html(servers.htmlFolder());
    html.mkpath(QStringLiteral("shop"));
    testing::writeFile(html.filePath(QStringLiteral("shop/catalogue.pdf")), QByteArray(2000, 'c'));
    testing::writeFile(html.filePath(QStringLiteral("shop/prices.pdf")), QByteArray(2000, 'p'));
    testing::writeFile(html.filePath(QStringLiteral("shop/index.html")),
                       "<html><head><title>Shop</title></head><body><a href=\"catalogue.pdf\">Catalogue</a>"
                       "<a href=\"prices.pdf\">Price list</a></body></html>");
    const QString shop = servers.url(QStringLiteral("nginx"), QStringLiteral("/shop/index.html"));

    const auto click = [](QWidget* within, const char* name) {
        QAbstractButton* button = usableButton(within, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name << " cannot be used";
        button->click();
    };
    const auto onPage = [this, click](const char* name) {
        return [this, click, name] { click(window_->currentPage(), name); };
    };
    struct Sheet {
        const char* section;
        const char* what;
        std::function<void()> open;
    };
    const Sheet sheets[] = {
        {"tasks", "New task", onPage("newTask")},
        {"tasks", "the completion change",
         [this, click] {
             QWidget* page = window_->currentPage();
             QAction* statuses = nullptr;
             for (QAction* action : page->findChildren<QAction*>()) {
                 if (action->text() == Localizer::tr("Task statuses…")) {
                     statuses = action;
                 }
             }
             ASSERT_NE(statuses, nullptr);
             const std::vector<QDialog*> manager = dialogsShownBy([statuses] { statuses->trigger(); });
             ASSERT_FALSE(manager.empty());
             QWidget* row = nullptr;
             ASSERT_TRUE(waitUntil([&] {
                 row = manager.back()->findChild<QWidget*>(QStringLiteral("statusRow-in_progress"));
                 return row != nullptr;
             })) << "no status In progress to edit";
             auto* edit = row->findChild<QAbstractButton*>();
             ASSERT_NE(edit, nullptr);
             const std::vector<QDialog*> editor = dialogsShownBy([edit] { edit->click(); });
             ASSERT_FALSE(editor.empty());
             click(editor.back(), "countsAsCompleted");
             click(editor.back(), "saveStatus");
             ASSERT_TRUE(waitUntil([] {
                 QWidget* confirm = shownWindow(QStringLiteral("completionChange"));
                 return confirm != nullptr && confirm->windowHandle()->isExposed();
             })) << "Save asked nothing";
         }},
        {"utility.containers", "Run Container", onPage("containersRun")},
        {"utility.downloads", "the page picker",
         [this, shop] {
             DownloadsModel* model = downloadsModel();
             ASSERT_NE(model, nullptr);
             model->addLinks(shop);
         }},
        {"utility.apiClient", "Save Request", onPage("apiSaveButton")},
        {"git", "New branch", onPage("gitNewBranch")},
        {"control", "the IP-address sheet", onPage("connectByAddress")},
        {"account", "the sign-out question", onPage("account-logout")},
    };
    const QLocale desktop;
    struct Setting {
        AppLanguage::Value app;
        const char* desktop;
    };
    for (const Setting setting :
         {Setting{AppLanguage::simplifiedChinese, "en_US"}, Setting{AppLanguage::english, "zh_CN"}}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(setting.desktop)));
        app_->language().setLanguage(setting.app);
        const QString language = AppLanguage(setting.app).rawValue();
        for (const Sheet& s : sheets) {
            showRunning(QString::fromLatin1(s.section));
            if (QString::fromLatin1(s.section) == u"utility.apiClient" &&
                window_->currentPage()->findChild<QAbstractButton*>(QStringLiteral("apiSaveButton")) ==
                    nullptr) {
                window_->currentPage()->findChild<QAction*>(QStringLiteral("apiNew_http"))->trigger();
            }
            const std::string where = std::string(s.what) + " in " + language.toStdString() + " on a " +
                                      setting.desktop + " desktop";
            const std::vector<QDialog*> shown = dialogsShownBy(s.open);
            ASSERT_FALSE(shown.empty()) << where << ": no sheet";
            QDialog* sheet = shown.back();
            settle();
            if (setting.app == AppLanguage::english) {
                EXPECT_EQ(chineseTexts(sheet).join(u" | ").toStdString(), "") << where;
            } else {
                EXPECT_EQ(untranslatedTexts(sheet).join(u" | ").toStdString(), "") << where;
                const QString title = sheet->windowTitle();
                EXPECT_EQ(localizedStringForLocale(title, QLocale(QStringLiteral("zh-Hans"))), title)
                    << where << ": the title is still English: " << title.toStdString();
            }
            testing::keepScreenshot(sheet->grab().toImage(),
                                    QStringLiteral("sheet-%1-%2").arg(language, QString::fromLatin1(s.what)));
            for (auto open = shown.rbegin(); open != shown.rend(); ++open) {
                (*open)->reject();
            }
            if (QString::fromLatin1(s.section) == u"utility.downloads") {
                DownloadsModel* model = downloadsModel();
                ASSERT_NE(model, nullptr);
                const std::vector<DownloadItem> entries = model->items();
                for (const DownloadItem& entry : entries) {
                    if (entry.source == shop) {
                        model->remove(entry.id);
                    }
                }
            }
        }
    }
    QLocale::setDefault(desktop);
    app_->language().setLanguage(AppLanguage::english);
}

// The keyboard from the sidebar, with keys from the X server: Tab brings an entry out of view into
// view; Space and Return open a page and take the keyboard into it; F6 and Shift+F6 go between the
// sidebar and the page.
TEST_F(RunningApplication, TheSidebarTakesTheKeyboardIntoPagesAndKeepsTheFocusedEntryInView) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    showRunning(QStringLiteral("control"));
    TolmSidebarRow* first = sidebar()->rowFor(QStringLiteral("control"));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(pressKeys(QStringLiteral("shift")));  // the keyboard is in use
    QCoreApplication::sendPostedEvents();             // what the page queued as it opened goes first
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == first; }));
    auto* scroll = sidebar()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    bool reachedOutOfView = false;
    QWidget* before = first;
    QString walked;  // where Tab went, for a failure's message
    QPointer<QWidget> previousRow;
    for (int step = 0; step < 80; ++step) {
        ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != before; })) << "Tab went nowhere";
        before = QApplication::focusWidget();
        if (auto* row = qobject_cast<TolmSidebarRow*>(before)) {
            walked += row->row().id + u' ';
        } else {
            walked +=
                QString::fromLatin1(before != nullptr ? before->metaObject()->className() : "nothing") + u' ';
        }
        if (before == nullptr || !sidebarColumn()->isAncestorOf(before)) {
            if (!reachedOutOfView && previousRow != nullptr) {
                walked += QStringLiteral("| the focus is in:");
                for (QWidget* up = before; up != nullptr; up = up->parentWidget()) {
                    walked +=
                        u' ' + describeWidget(up) + (up->isHidden() ? QStringLiteral("(hidden)") : QString());
                }
                walked += QStringLiteral(" | after the last row: ");
                QWidget* next = previousRow->nextInFocusChain();
                for (int k = 0; k < 12 && next != nullptr; ++k, next = next->nextInFocusChain()) {
                    auto* r = qobject_cast<TolmSidebarRow*>(next);
                    walked +=
                        (r != nullptr ? r->row().id : QString::fromLatin1(next->metaObject()->className())) +
                        (next->isVisible() ? u'+' : u'-') +
                        ((next->focusPolicy() & Qt::TabFocus) ? QStringLiteral("t ") : QStringLiteral("n "));
                }
            }
            break;  // past the sidebar
        }
        previousRow = before;
        auto* row = qobject_cast<TolmSidebarRow*>(before);
        if (row == nullptr) {
            continue;  // a group's chevron
        }
        const QRect inViewport(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
        if (row->row().id == u"utility.diskCleanup") {
            reachedOutOfView = true;
        }
        if (scroll->widget()->isAncestorOf(row)) {
            EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport))
                << row->row().id.toStdString() << " has the focus out of view";
        }
    }
    EXPECT_TRUE(reachedOutOfView) << "Tab never reached the last utility: " << walked.toStdString();
    testing::keepScreenshot(onScreen(), QStringLiteral("keyboard-sidebar-scrolled"));

    for (const char* key : {"space", "Return"}) {
        // What the last choice queued (the sidebar's rebuilt rows, the page's focus) goes first,
        // so it neither replaces the row nor takes the focus from it once given.
        QCoreApplication::sendPostedEvents();
        TolmSidebarRow* row = sidebar()->rowFor(
            key == std::string("space") ? QStringLiteral("translation") : QStringLiteral("utility.textDiff"));
        ASSERT_NE(row, nullptr);
        row->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == row; }))
            << "the row lost the focus";
        const QString chosen = row->row().id;
        ASSERT_TRUE(pressKeys(QString::fromLatin1(key)));
        ASSERT_TRUE(waitUntil([&] {
            QWidget* focused = QApplication::focusWidget();
            return window_->content()->model()->selection() == chosen && focused != nullptr &&
                   window_->currentPage()->isAncestorOf(focused);
        })) << key
            << ": the keyboard stayed in the sidebar, or went into another page, on " << chosen.toStdString();
    }
    const QString shown = window_->content()->model()->selection();
    ASSERT_TRUE(pressKeys(QStringLiteral("F6")));
    ASSERT_TRUE(waitUntil([&] {
        auto* row = qobject_cast<TolmSidebarRow*>(QApplication::focusWidget());
        return row != nullptr && row->row().id == shown;
    })) << "F6 did not go to the sidebar's entry of the page";
    ASSERT_TRUE(pressKeys(QStringLiteral("shift+F6")));
    EXPECT_TRUE(waitUntil([&] {
        QWidget* focused = QApplication::focusWidget();
        return focused != nullptr && window_->currentPage()->isAncestorOf(focused);
    })) << "Shift+F6 did not go back into the page";
}

// The focus ring is the keyboard's: a click that takes a control away (the "Account" breadcrumb)
// leaves no ring anywhere; the ring on an accent-filled button reads against the button and the
// page once keys are used.
TEST_F(RunningApplication, TheRingShowsForTheKeyboardOnlyAndReadsOnBlueButtons) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, QSize(1024, 700)));
    QWidget* account = showRunning(QStringLiteral("account"));
    auto* about = account->findChild<QAbstractButton*>(QStringLiteral("account-about"));
    ASSERT_NE(about, nullptr);
    about->click();
    auto* back = account->findChild<QAbstractButton*>(QStringLiteral("account-back"));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(waitUntil([&] { return back->isVisible(); }));
    const QPoint middle = back->mapToGlobal(back->rect().center());
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(middle.x()),
                         QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitUntil([&] { return !back->isVisible(); })) << "the breadcrumb did not go back";
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(FocusRing::keyboardInUse());
    EXPECT_EQ(ring->target(), nullptr)
        << "a ring after a click, on "
        << (ring->target() ? describeWidget(ring->target()).toStdString() : "");
    testing::keepScreenshot(onScreen(), QStringLiteral("keyboard-after-breadcrumb-click"));

    QWidget* files = showRunning(QStringLiteral("files"));
    auto* connect = files->findChild<QPushButton*>(QStringLiteral("fileRemoteConnect"));
    ASSERT_NE(connect, nullptr);
    ASSERT_TRUE(waitUntil([&] { return connect->isVisible(); }));
    // Tab walks onto the button as a user would.
    window_->content()->focusPage();
    ASSERT_TRUE(waitUntil([&] { return files->isAncestorOf(QApplication::focusWidget()); }));
    for (int step = 0; step < 40 && QApplication::focusWidget() != connect; ++step) {
        ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
        QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), connect);
    ASSERT_EQ(ring->target(), connect);
    auto* overlay = window_->findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(overlay, nullptr);
    const QImage shown = onScreen();
    const QPoint band = overlay->mapTo(window_, QPoint(1, overlay->height() / 2)) * shown.devicePixelRatio();
    const QPoint inside =
        connect->mapTo(window_, QPoint(6, connect->height() / 2)) * shown.devicePixelRatio();
    const QPoint outside =
        overlay->mapTo(window_, QPoint(-3, overlay->height() / 2)) * shown.devicePixelRatio();
    const QColor mark = shown.pixelColor(band);
    testing::keepScreenshot(shown, QStringLiteral("keyboard-ring-on-blue-button"));
    EXPECT_GE(testing::contrastRatio(mark, shown.pixelColor(inside)), 3.0)
        << mark.name().toStdString() << " beside the button's "
        << shown.pixelColor(inside).name().toStdString();
    EXPECT_GE(testing::contrastRatio(mark, shown.pixelColor(outside)), 3.0)
        << mark.name().toStdString() << " on the page's " << shown.pixelColor(outside).name().toStdString();
}

// The pages' web views draw through OpenGL; the main window has that surface from its start, so
// the first of them does not make it anew: the X window and its place stay what they were (a new
// one is placed again by the window manager, and the dialogs the old one owned lose their owner).
TEST_F(RunningApplication, TheMainWindowKeepsItsXWindowAndPlaceAsWebPagesOpen) {
    window_->move(150, 40);
    ASSERT_TRUE(testing::resizeShownWindow(*window_, QSize(1024, 700)));
    showRunning(QStringLiteral("host"));
    std::optional<testing::WindowOnScreen> before;
    ASSERT_TRUE(waitUntil([&] {
        before = testing::windowOnScreen(*window_);
        return before && before->frame.topLeft() == QPoint(150, 40);
    })) << (before ? before->describe().toStdString() : "not shown");
    EXPECT_EQ(before->id, *firstWindowId_) << "the window was made anew before this test";
    QStringList webPages = {QStringLiteral("localNote"), QStringLiteral("sharedNote")};
    for (const auto& [id, kind] : kOfficeEditors) {
        webPages << id;
    }
    for (const QString& id : webPages) {
        showRunning(id);
        const std::optional<testing::WindowOnScreen> after = testing::windowOnScreen(*window_);
        ASSERT_TRUE(after.has_value()) << id.toStdString();
        EXPECT_EQ(after->id, before->id)
            << id.toStdString() << " made the window anew: " << after->describe().toStdString();
        EXPECT_EQ(after->frame, before->frame) << id.toStdString() << ": " << after->describe().toStdString()
                                               << ", was " << before->describe().toStdString();
    }
}

// The dialog that opens while `open` runs, as the X server shows it once the window manager has
// framed it and left it in place; the dialog is dismissed then. Dialogs run with exec() are seen
// from inside their own event loop, those opened with open() after `open` returns.
struct OpenedDialog {
    QString kind;
    std::optional<testing::WindowOnScreen> shown;
    QImage screen;  // the whole screen with the dialog on it
};
OpenedDialog dialogOpenedBy(const std::function<void()>& open) {
    QSet<QWidget*> before;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(window) != nullptr && window->isVisible()) {
            before.insert(window);
        }
    }
    OpenedDialog opened;
    std::optional<testing::WindowOnScreen> last;
    QElapsedTimer patience;
    patience.start();
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QDialog* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<QDialog*>(window);
                candidate != nullptr && candidate->isVisible() && !before.contains(candidate)) {
                dialog = candidate;
            }
        }
        if (dialog == nullptr) {
            return;
        }
        const std::optional<testing::WindowOnScreen> now = testing::windowOnScreen(*dialog);
        const bool settled = now && last && now->frame == last->frame && dialog->windowHandle() != nullptr &&
                             dialog->windowHandle()->isExposed();
        last = now;
        if (!settled && patience.elapsed() < 20000) {
            return;
        }
        opened.kind = QString::fromLatin1(dialog->metaObject()->className());
        opened.shown = now;
        opened.screen = dialog->screen()->grabWindow(0).toImage();
        look.stop();
        dialog->reject();
    });
    look.start();
    open();
    waitUntil([&] { return !look.isActive(); }, kPatience);
    look.stop();
    return opened;
}

// Every kind of dialog the pages open (their sheets, Qt's file dialogs and message boxes, the
// questions of the shell) opens as a transient of the main window, centred over it, wherever the
// window stands and whatever its size.
TEST_F(RunningApplication, DialogsOpenCentredOverTheMainWindowAsItsTransients) {
    const auto click = [this](const char* name) {
        return [this, name] {
            QAbstractButton* button = usableButton(window_->currentPage(), QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name << " cannot be used";
            button->click();
        };
    };
    struct Case {
        const char* section;
        const char* what;
        std::function<void()> open;
        std::function<void()> after = {};
    };
    const Case cases[] = {
        {"tasks", "New task", click("newTask")},
        {"utility.containers", "Run Container", click("containersRun")},
        {"utility.apiClient", "Save Request",
         [this, click] {
             QWidget* page = window_->currentPage();
             if (page->findChild<QAbstractButton*>(QStringLiteral("apiSaveButton")) == nullptr) {
                 auto* request = page->findChild<QAction*>(QStringLiteral("apiNew_http"));
                 ASSERT_NE(request, nullptr);
                 request->trigger();
                 ASSERT_TRUE(waitUntil([&] {
                     return page->findChild<QAbstractButton*>(QStringLiteral("apiSaveButton")) != nullptr;
                 }));
             }
             click("apiSaveButton")();
         }},
        {"git", "New branch", click("gitNewBranch")},
        {"account", "the sign-out question", click("account-logout")},
        {"control", "the IP-address sheet", click("connectByAddress")},
        {"utility.downloads", "the torrent file dialog", click("downloadsAddTorrent")},
        {"terminal", "the terminal's paste question",
         [this] {
             auto* surface = window_->currentPage()->findChild<SurfaceContainerView*>();
             ASSERT_NE(surface, nullptr);
             QApplication::clipboard()->setText(QStringLiteral("one\ntwo\n"));
             surface->setFocus(Qt::OtherFocusReason);
             ASSERT_TRUE(waitUntil([&] { return surface->hasFocus(); }));
             // Into a program that reads pastes as typed lines, where the terminal asks first (the
             // shell's own line editor takes a paste as one piece and is not asked about).
             ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("cat")}));
             ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
             const auto asked = [surface] { return surface->pasteConfirmation() != nullptr; };
             for (int attempt = 0; attempt < 10 && !asked(); ++attempt) {
                 // The shell tells the terminal that cat runs a moment after Return.
                 ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+shift+v")));
                 waitUntil(asked, std::chrono::seconds(2));
             }
         },
         [] { pressKeys(QStringLiteral("ctrl+c")); }},
        {"host", "the quit question",
         [this] {
             app_->delegate().confirmQuitWithoutSaving(
                 {CanvasTools::UnsavedEditor{CanvasToolKind::word, QStringLiteral("a test")}});
         }},
    };
    // Away from the screen's corner and its middle, so neither reads as over the window.
    window_->move(150, 40);
    for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
        ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
        for (const Case& c : cases) {
            showRunning(QString::fromLatin1(c.section));
            std::optional<testing::WindowOnScreen> main;
            ASSERT_TRUE(waitUntil([&] { return (main = testing::windowOnScreen(*window_)).has_value(); }));
            const std::string where = std::string(c.what) + " at " + std::to_string(size.width()) + "x" +
                                      std::to_string(size.height());
            const OpenedDialog opened = dialogOpenedBy(c.open);
            ASSERT_TRUE(opened.shown.has_value()) << where << ": no dialog shown";
            testing::keepScreenshot(
                opened.screen,
                QStringLiteral("dialog-%1-%2").arg(QString::fromLatin1(c.section)).arg(size.width()));
            EXPECT_EQ(opened.shown->transientFor, main->id)
                << where << " (" << opened.kind.toStdString()
                << "): " << opened.shown->describe().toStdString();
            EXPECT_TRUE(opened.shown->centredOver(*main, 16))
                << where << " (" << opened.kind.toStdString()
                << "): " << opened.shown->describe().toStdString() << " over the window "
                << main->describe().toStdString();
            if (c.after) {
                c.after();
            }
        }
    }
}

// A top-level widget of the application named `name` while it shows.
QWidget* shownWindow(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// The picture of `movie` at `seconds`, as ffmpeg decodes it.
QImage frameOf(const QString& movie, double seconds, const QString& into) {
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
    if (seconds > 0) {
        arguments << QStringLiteral("-ss") << QString::number(seconds);
    }
    arguments << QStringLiteral("-i") << movie << QStringLiteral("-frames:v") << QStringLiteral("1") << into;
    QProcess::execute(QStringLiteral("ffmpeg"), arguments);
    return QImage(into);
}

// A recording of the display started as a user starts it, the display chosen with a click and the
// recording with a click on "Start Recording": its first frame, which is also its thumbnail, shows
// the main window where the preparation panel stood, as the frames after it do.
TEST_F(RunningApplication, ARecordingStartsOnceItsPreparationPanelHasLeftTheScreen) {
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    coordinator->settings().setRecordingMicrophone(false);
    coordinator->settings().setRecordingSystemAudio(false);
    coordinator->settings().setRecordingDelay(0);
    window_->move(0, 0);
    ASSERT_TRUE(testing::resizeShownWindow(*window_, QSize(1200, 760)));
    showRunning(QStringLiteral("utility.recording"));
    const std::size_t before = coordinator->history().items().size();
    coordinator->startRecording(CaptureMode::display);
    ASSERT_TRUE(waitUntil([] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; },
                          kPatience))
        << "no display to choose";
    QWidget* overlay = shownWindow(QStringLiteral("utilityCaptureSelection"));
    const QPoint onOverlay = overlay->mapToGlobal(overlay->rect().center());
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(onOverlay.x()),
                         QString::number(onOverlay.y()), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitUntil([] { return shownWindow(QStringLiteral("utilityPreparationPanel")) != nullptr; },
                          kPatience))
        << "no preparation panel";
    QWidget* panel = shownWindow(QStringLiteral("utilityPreparationPanel"));
    const QRect covered = panel->frameGeometry();
    auto* start = panel->findChild<QAbstractButton*>(QStringLiteral("utilityRecordingPreparation.start"));
    ASSERT_NE(start, nullptr);
    const QPoint onStart = start->mapToGlobal(start->rect().center());
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(onStart.x()),
                         QString::number(onStart.y()), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(
        waitUntil([&] { return coordinator->recorder().phase() == RecordingPhase::recording; }, kPatience))
        << coordinator->messageText().toStdString();
    const double until = coordinator->recorder().elapsed() + 1.5;
    ASSERT_TRUE(waitUntil([&] { return coordinator->recorder().elapsed() >= until; }, kPatience));
    coordinator->finishRecording(false);
    ASSERT_TRUE(waitUntil(
        [&] {
            return coordinator->recorder().phase() == RecordingPhase::idle &&
                   !coordinator->isFinishingRecording() && coordinator->history().items().size() > before;
        },
        kPatience))
        << coordinator->messageText().toStdString();
    const QString movie = coordinator->history().items().front().url.toLocalFile();
    QTemporaryDir frames;
    const QImage first = frameOf(movie, 0, frames.filePath(QStringLiteral("first.png")));
    const QImage later = frameOf(movie, 1.0, frames.filePath(QStringLiteral("later.png")));
    ASSERT_FALSE(first.isNull()) << "ffmpeg gave no first frame of " << movie.toStdString();
    ASSERT_FALSE(later.isNull());
    testing::keepScreenshot(first, QStringLiteral("recording-first-frame"));
    // The movie is the display's size; points within the panel's place, clear of its edges.
    int differing = 0;
    int dark = 0;
    int looked = 0;
    for (int y = covered.top() + 20; y < covered.bottom() - 20; y += 37) {
        for (int x = covered.left() + 20; x < covered.right() - 20; x += 41) {
            const QColor a = first.pixelColor(x, y);
            const QColor b = later.pixelColor(x, y);
            ++looked;
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                     std::abs(a.blue() - b.blue()) >
                                 48
                             ? 1
                             : 0;
            dark += a.lightness() < 24 ? 1 : 0;
        }
    }
    ASSERT_GT(looked, 20);
    EXPECT_LT(differing, looked / 10) << "the first frame shows something else where the panel stood";
    EXPECT_LT(dark, looked / 10) << "a black box where the panel stood";
}

}  // namespace
}  // namespace brimvale
