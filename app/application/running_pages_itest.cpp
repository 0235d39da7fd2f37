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
#include "app/application/tray_menu_model.h"
#include "app/host/host_page.h"
#include "app/instance/single_instance.h"
#include "app/lifetime/live_terminal_workspace.h"
#include "app/lifetime/shell_utilities.h"
#include "app/lifetime/terminal_workspace.h"
#include "app/shell/main_window.h"
#include "app/shell/tolm_model.h"
#include "app/shell/tolm_sidebar.h"
#include "app/shell/tolm_sidebar_column.h"
#include "app/shell/tolm_view.h"
#include "app/shell/unbuilt_section_page.h"
#include "app/testsupport/page_inspection.h"
#include "app/testsupport/running_app_steps.h"
#include "app/testsupport/signed_in_application.h"

#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/stored_account_reset.h"
#include "account/views/signin/account_login_view.h"
#include "account/views/signin/turnstile_result_scheme.h"
#include "apidebugger/controls/api_segmented_picker.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "canvas/canvas_office_test_support.h"
#include "canvas/canvas_tool_host.h"
#include "canvas/canvas_tools.h"
#include "canvas/canvas_web_tool_host.h"
#include "containers/model/container_manager_model.h"
#include "core/data_folder.h"
#include "core/launch.h"
#include "core/path_bytes.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "diff/testing/text_diff_load_shapes.h"
#include "diff/text_diff_editors.h"
#include "diff/text_diff_workspace_view.h"
#include "downloads/queue/downloads_model.h"
#include "downloads/views/downloads_page_picker.h"
#include "files/window/file_window_strips.h"
#include "downloads/views/downloads_workspace_view.h"
#include "foundation/controls/store_notice_bar.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/controls/wrapped_sentence.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/secure_storage/credential_vault.h"
#include "git/testing/git_view_probes.h"
#include "git/views/git_change_list_pane.h"
#include "git/views/git_clone_sheet.h"
#include "git/views/git_diff_view.h"
#include "git/views/git_files_view.h"
#include "git/views/git_scope_card.h"
#include "git/views/git_workspace_view.h"
#include "git/workspace/git_file_editor_model.h"
#include "git/workspace/git_workspace_model.h"
#include "notes/host/local_notes.h"
#include "notes/host/note_host.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "platform/appearance/portal_color_scheme_source.h"
#include "platform/keychain/keychain.h"
#include "remote/client/screens/device_home_view.h"
#include "tasks/board/tasks_create_view.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_text_field.h"
#include "terminal/plinket/surface_container_view.h"
#include "terminal/workspace/terminal_workspace_model.h"
#include "testing/standin/process_stand_in.h"
#include "testing/standin/standin_service.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/control_places.h"
#include "testing/support/cut_texts.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/file_dialog_file_changes.h"
#include "testing/support/file_dialogs.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/run_git.h"
#include "testing/support/screen_reader_log.h"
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
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDBusConnection>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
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
using testing::shownWindow;
using testing::untranslatedTexts;
using testing::waitUntil;

constexpr std::chrono::seconds kPatience{60};
// How long a page must keep running before it is judged.
constexpr std::chrono::milliseconds kSteady{300};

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

// Answers the next modal question with Return through the X server, once it is active with the
// keyboard in it, keeping what it asked and the button the keyboard started on; `whenShown` runs
// just before the key (a screenshot).
class ReturnOnTheQuestion {
public:
    explicit ReturnOnTheQuestion(std::function<void(QMessageBox&)> whenShown = {}) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this, whenShown = std::move(whenShown)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isActiveWindow() || QApplication::focusWidget() == nullptr) {
                return;
            }
            timer_.stop();
            asked = box->text();
            said = box->informativeText();
            titled = box->windowTitle();
            auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            startsOn = focused != nullptr ? focused->text() : describeWidget(QApplication::focusWidget());
            if (whenShown) {
                whenShown(*box);
            }
            pressKeys(QStringLiteral("Return"));
        });
        timer_.start();
    }
    void stop() { timer_.stop(); }

    QString asked;
    QString said;
    QString startsOn;
    QString titled;

private:
    QTimer timer_;
};

bool git(const QString& folder, const QStringList& arguments) {
    return testing::runGit(folder, arguments);
}

// A repository of the user's with history, a staged new file and two changed ones, whose owner
// has told git no name: a commit there is refused.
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
    // A readme whose two lines are changed, not staged yet.
    QByteArray readme;
    for (int i = 1; i <= 12; ++i) {
        readme += "Line " + QByteArray::number(i) + " of the readme\n";
    }
    QFile written(folder + QStringLiteral("/README.md"));
    written.open(QIODevice::WriteOnly);
    written.write(readme);
    written.close();
    EXPECT_TRUE(git(folder, {QStringLiteral("add"), QStringLiteral("README.md")}));
    EXPECT_TRUE(git(folder, author + QStringList{QStringLiteral("commit"), QStringLiteral("-q"),
                                                 QStringLiteral("-m"), QStringLiteral("Readme")}));
    written.open(QIODevice::WriteOnly);
    // Far enough down that git's three lines of context before them fill a short preview alone.
    written.write(QByteArray(readme).replace("Line 9 ", "Ninth ").replace("Line 10 ", "Tenth "));
    written.close();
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
        running_ = new testing::SignedInApplication([](LattenmoorApp& app) {
            // Later starts hand their files to this process, as to the application main makes.
            instance_ = new SingleInstance;
            instance_->listen();
            QObject::connect(instance_, &SingleInstance::argumentsReceived, &app,
                             &LattenmoorApp::handOverArrived);
        });
        app_ = &running_->app();
        standIn_ = &running_->standIn();
        home_ = &running_->home();
    }

    // Signs the application's session in with the e-mail code the stand-in sends.
    static void signIn() { running_->signIn(); }

    static void TearDownTestSuite() {
        delete instance_;
        instance_ = nullptr;
        delete running_;
        running_ = nullptr;
        app_ = nullptr;
        standIn_ = nullptr;
        home_ = nullptr;
    }

    void SetUp() override {
        std::string failure;
        window_ = running_->mainWindowInFront(failure);
        ASSERT_NE(window_, nullptr) << failure;
        if (!firstWindowId_) {
            firstWindowId_ = window_->winId();
            std::optional<testing::WindowOnScreen> first;
            ASSERT_TRUE(waitUntil([&] { return (first = testing::windowOnScreen(*window_)).has_value(); }));
            firstFrame_ = first->frame;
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
            ASSERT_EQ(testing::openFolderOnGitPage(view, folder, kPatience).toStdString(), "");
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

    // The main window's sign-in screen once a sign-out has ended and it shows; null when it does
    // not come.
    AccountLoginView* signInScreenShown() const {
        AccountLoginView* login = nullptr;
        const bool shown = waitUntil(
            [&] {
                login = window_->findChild<AccountLoginView*>();
                return !AccountSession::shared().isSignedIn() && login != nullptr && login->isVisible();
            },
            kPatience);
        return shown ? login : nullptr;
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

    static inline testing::SignedInApplication* running_ = nullptr;
    static inline ProcessStandIn* standIn_ = nullptr;
    static inline testing::TemporaryHome* home_ = nullptr;
    static inline LattenmoorApp* app_ = nullptr;
    static inline SingleInstance* instance_ = nullptr;
    // The main window's X window when the first test began, before any page was shown.
    static inline std::optional<WId> firstWindowId_;
    // Its frame then, as the X server showed it.
    static inline std::optional<QRect> firstFrame_;
    MainWindow* window_ = nullptr;
};

std::string focusedName();
TolmSidebarRow* focusedRow();
QString runInPage(QWebEnginePage* page, const QString& script);

// The office editor's page reached from its sidebar entry with Return, the first time it is
// opened and again: the keyboard lands in the document's text, where typing goes on (a toolbar
// button takes it only from Tab or a click), not on the page as a whole; in both languages, with
// keys from the X server. First of the suite, so that no other test has opened the editor before.
TEST_F(RunningApplication, AWebDocumentTakesTheKeyboardInItsTextTheFirstTimeToo) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    auto* host = qobject_cast<CanvasWebToolHost*>(&CanvasTools::shared().host(CanvasToolKind::word));
    ASSERT_NE(host, nullptr);
    const QString active = QStringLiteral(
        "(() => { const frame = document.getElementById('editor'); if (!document.hasFocus() || "
        "!document.activeElement) { return ''; } if (document.activeElement !== frame) { return "
        "document.activeElement.textContent.trim() || document.activeElement.tagName; } return "
        "frame.contentDocument.activeElement?.id === 'page' ? 'the text' : 'the editor as a whole'; })()");
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        const std::string in = " in " + AppLanguage(language).rawValue().toStdString();
        const QString inTheText = QStringLiteral("the text");
        // The first time straight from the entry, while the editor's page is still loading.
        if (language == AppLanguage::simplifiedChinese) {
            showRunning(QStringLiteral("utility.word"));
        }
        sidebar()->model()->setExpanded(ToolGroup::office, true);
        TolmSidebarRow* row = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            row = sidebar()->rowFor(QStringLiteral("utility.word"));
            return row != nullptr && row->isVisible();
        }));
        settle();  // rows made anew as the group opened
        row = sidebar()->rowFor(QStringLiteral("utility.word"));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        row->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return focusedRow() == row; }));
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(waitUntil([&] { return host->ready(); }, kPatience)) << "the editor did not load" << in;
        QString on;
        EXPECT_TRUE(waitUntil([&] { return (on = runInPage(host->webView()->page(), active)) == inTheText; }))
            << "Return into the editor is on \"" << on.toStdString() << "\", the keyboard on " << focusedName()
            << in;
        testing::keepScreenshot(onScreen(), QStringLiteral("keyboard-into-word-%1").arg(AppLanguage(language).rawValue()));
    }
    app_->language().setLanguage(AppLanguage::english);
}
QString wholeOrHidden(QWidget* area, QWidget* focused);

// What is wrong with where the keyboard is on `page`: it must be on one of its controls, shown.
QString notOnOneControlOf(QWidget* page) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || page == nullptr || (focused != page && !page->isAncestorOf(focused))) {
        return QStringLiteral("the keyboard is not in the page but on ") +
               (focused != nullptr ? describeWidget(focused) : QStringLiteral("nothing"));
    }
    return wholeOrHidden(page, focused);
}

// Each page takes the keyboard on its first control as it opens from its entry with Return, while
// it still loads (Git with no repository yet, before any other test adds one, the displays, the
// volumes), never the page as a whole; and no part of the page is a stop of its own: Shift+Tab
// from that control goes to the sidebar's last entry (past the controls before it the page turned
// on meanwhile) and Tab from there to a control of the page.
// Every page at the window's smallest size in English, the pages that load at both sizes in both
// languages.
TEST_F(RunningApplication, EveryPageTakesTheKeyboardOnItsFirstControlAsItOpens) {
    const QStringList loading{QStringLiteral("git"), QStringLiteral("utility.displayRelay"),
                              QStringLiteral("utility.diskCleanup")};
    for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
        ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
        for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            app_->language().setLanguage(language);
            const std::string in = " in " + AppLanguage(language).rawValue().toStdString() + " at " +
                                   std::to_string(size.width());
            sidebar()->model()->setExpanded(ToolGroup::office, true);
            sidebar()->model()->setExpanded(ToolGroup::utilities, true);
            const bool every = size == window_->minimumSize() && language == AppLanguage::english;
            for (const QString& id : every ? everySidebarEntry() : loading) {
                settle();  // rows made anew as a group opened or the language changed
                TolmSidebarRow* row = sidebar()->rowFor(id);
                ASSERT_NE(row, nullptr) << id.toStdString();
                ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
                row->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(waitUntil([&] { return focusedRow() == row; })) << id.toStdString();
                ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
                EXPECT_TRUE(
                    waitUntil([&] { return notOnOneControlOf(window_->currentPage()).isEmpty(); }, kPatience))
                    << "Return into " << id.toStdString() << ": "
                    << notOnOneControlOf(window_->currentPage()).toStdString() << in;
                if (loading.contains(id)) {
                    testing::keepScreenshot(onScreen(), QStringLiteral("keyboard-into-%1-%2-%3")
                                                            .arg(id.section(u'.', -1))
                                                            .arg(AppLanguage(language).rawValue())
                                                            .arg(size.width()));
                }
                // A web page's Tab walks its own controls, and the terminal's goes to the shell.
                auto* focused = QApplication::focusWidget();
                if (kOfficeEditors.contains(id) || id == u"localNote" ||
                    qobject_cast<SurfaceContainerView*>(focused) != nullptr) {
                    continue;
                }
                // Back to the sidebar, past the controls before it that the page turned on
                // meanwhile (Tasks' refresh while it loads), none of them a part of the page.
                for (int step = 0; step < 6 && focusedRow() == nullptr; ++step) {
                    QWidget* before = QApplication::focusWidget();
                    ASSERT_TRUE(pressKeys(QStringLiteral("shift+Tab")));
                    waitUntil([&] { return QApplication::focusWidget() != before; });
                    EXPECT_TRUE(focusedRow() != nullptr ||
                                notOnOneControlOf(window_->currentPage()).isEmpty())
                        << "Shift+Tab in " << id.toStdString() << ": "
                        << notOnOneControlOf(window_->currentPage()).toStdString() << in;
                }
                EXPECT_NE(focusedRow(), nullptr) << "Shift+Tab from the first control of " << id.toStdString()
                                                 << " is on " << focusedName() << in;
                ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
                EXPECT_TRUE(waitUntil([&] {
                    return focusedRow() == nullptr && notOnOneControlOf(window_->currentPage()).isEmpty();
                })) << "Tab from the sidebar's last entry into "
                    << id.toStdString() << ": " << notOnOneControlOf(window_->currentPage()).toStdString()
                    << in;
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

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
                EXPECT_EQ(testing::describeWindows(testing::windowsInTheWayOf(*window_)), "")
                    << where << ": windows over the main window";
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

// What `script` gives in `page`, as text; empty when it gives nothing within ten seconds.
QString runInPage(QWebEnginePage* page, const QString& script) {
    auto result = std::make_shared<std::optional<QString>>();
    page->runJavaScript(script, [result](const QVariant& value) { *result = value.toString(); });
    waitUntil([&] { return result->has_value(); }, std::chrono::seconds(10));
    return result->value_or(QString());
}

// The web page of an editor of the sidebar.
QWebEnginePage* editorPage(const QString& id) {
    if (id == u"localNote") {
        NoteHost* notes = LocalNotes::shared().currentEditor();
        return notes != nullptr ? notes->page() : nullptr;
    }
    auto* host = qobject_cast<CanvasWebToolHost*>(&CanvasTools::shared().host(kOfficeEditors.at(id)));
    return host != nullptr ? host->webView()->page() : nullptr;
}

QString footerOf(const QString& id) {
    QWebEnginePage* page = editorPage(id);
    return page != nullptr ? runInPage(page, QStringLiteral("document.getElementById('status').textContent"))
                           : QString();
}

// An edit in each web editor, which the editor saves and then says so in its footer.
const std::map<QString, QString> kEditsSaved = {
    {QStringLiteral("utility.word"),
     QStringLiteral("document.getElementById('editor').contentWindow.Editor.dirty = true; "
                    "document.getElementById('nameField').value = 'Footer'; BV.save(); true")},
    {QStringLiteral("utility.excel"),
     QStringLiteral("document.getElementById('editor').contentWindow.Editor.setCell(0, 'A1', 'Footer'); "
                    "document.getElementById('nameField').value = 'Footer'; BV.save(); true")},
    {QStringLiteral("utility.powerPoint"),
     QStringLiteral("document.getElementById('editor').contentWindow.Editor.setText(0, 0, 'Footer'); "
                    "document.getElementById('nameField').value = 'Footer'; BV.save(); true")},
    {QStringLiteral("utility.mindMap"), QStringLiteral("document.getElementById('addChild').click(); true")},
    {QStringLiteral("utility.whiteboard"),
     QStringLiteral("const title = document.getElementById('titleField'); title.value = 'Footer'; "
                    "title.dispatchEvent(new Event('input')); true")},
};

// The lines a web editor made itself that still read as the English texts of its tables ("Nothing
// here yet.", "Untitled"), in brackets and joined by " | " (so "[]" when none, and an empty answer
// when the page did not answer): the library's lines. A mind map's topics and the title they give
// it are the user's once the map was edited or saved, and keep their names.
const QString kPageLinesInEnglish = QStringLiteral(
    "(() => { const english = ['empty', 'untitled'].map((key) => BV.textIn('en', key)); "
    "return '[' + Array.from(document.querySelectorAll('#documents li')).map((line) => "
    "line.textContent)"
    ".filter((line) => english.includes(line)).join(' | ') + ']'; })()");

// Pages shown before the language changes, the settings window and Qt's own dialogs read the new
// language at once, without a restart; and the old one again after the change back. The web
// editors' footers too: a "Saved" said before the change reads in the new language.
TEST_F(RunningApplication, AChangeOfTheAppLanguageReachesEveryRunningPageTheSettingsWindowAndQtsDialogs) {
    const QStringList ids = everySidebarEntry();
    for (const QString& id : ids) {
        showRunning(id);
    }
    for (const auto& [id, edit] : kEditsSaved) {
        showRunning(id);
        runInPage(editorPage(id), edit);
        EXPECT_TRUE(waitUntil([&] { return footerOf(id) == u"Saved"; }, kPatience))
            << id.toStdString() << ": " << footerOf(id).toStdString();
    }
    showRunning(QStringLiteral("localNote"));
    QWebEnginePage* notePage = editorPage(QStringLiteral("localNote"));
    ASSERT_NE(notePage, nullptr);
    if (runInPage(notePage, QStringLiteral("window.Note.state().root")).isEmpty()) {
        // A folder for the notes, chosen as the user chooses it.
        const QString folder = home_->path() + QStringLiteral("/Notes");
        ASSERT_TRUE(QDir().mkpath(folder));
        runInPage(notePage, QStringLiteral("document.getElementById('choose').click(); true"));
        QFileDialog* dialog = testing::waitForFileDialog();
        ASSERT_NE(dialog, nullptr) << "Choose opened no folder dialog";
        ASSERT_TRUE(testing::answerFileDialog(*dialog, folder));
        ASSERT_TRUE(waitUntil(
            [&] { return !runInPage(notePage, QStringLiteral("window.Note.state().root")).isEmpty(); },
            kPatience))
            << "the notes folder was not taken";
    }
    runInPage(notePage, QStringLiteral("document.getElementById('name').value = 'Footer'; "
                                       "document.getElementById('newNote').click(); true"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return runInPage(notePage, QStringLiteral("String(window.Note.state().current?.path)")) ==
                   u"Footer.md";
        },
        kPatience))
        << "no note was made: " << footerOf(QStringLiteral("localNote")).toStdString();
    runInPage(notePage, QStringLiteral("const editor = document.getElementById('editor'); editor.value = "
                                       "'A line'; editor.dispatchEvent(new Event('input')); "
                                       "document.getElementById('save').click(); true"));
    EXPECT_TRUE(waitUntil([&] { return footerOf(QStringLiteral("localNote")) == u"Saved"; }, kPatience))
        << "the note: " << footerOf(QStringLiteral("localNote")).toStdString();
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
        if (kEditsSaved.count(id) > 0 || id == u"localNote") {
            // Said again in the new language, not left in the old one until the next edit (the
            // mind map saves its topics' new names first).
            EXPECT_TRUE(waitUntil([&] { return footerOf(id) == u"已保存"; }, kPatience))
                << id.toStdString() << ": " << footerOf(id).toStdString();
        }
        if (kOfficeEditors.count(id) > 0) {
            // The lines the page makes itself: its library's.
            QString english;
            EXPECT_TRUE(waitUntil(
                [&] {
                    english = runInPage(editorPage(id), kPageLinesInEnglish);
                    return english == u"[]";
                },
                std::chrono::seconds(20)))
                << id.toStdString() << ": " << english.toStdString();
        }
        testing::keepScreenshot(onScreen(), QStringLiteral("switched-zh-Hans-%1").arg(id));
    }
    settle();
    // The notes editor is a page of its own: its lines follow too, the folder line among them.
    showRunning(QStringLiteral("localNote"));
    NoteHost* notes = LocalNotes::shared().currentEditor();
    ASSERT_NE(notes, nullptr);
    const auto folderLine = [notes] {
        return runInPage(notes->page(), QStringLiteral("document.documentElement.lang + '|' + "
                                                       "document.getElementById('rootName').textContent"));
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
    EXPECT_LE(details->header()->sectionViewportPosition(3) + details->header()->sectionSize(3),
              details->viewport()->width())
        << "the date column runs past the list's edge";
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
            // The title bar reads the sheet's own title from the X server, never the program's name.
            std::optional<testing::WindowOnScreen> onScreen;
            EXPECT_TRUE(waitUntil([&] {
                onScreen = testing::windowOnScreen(*sheet);
                return onScreen && onScreen->title == sheet->windowTitle();
            })) << where
                << ": the X server names it "
                << (onScreen ? onScreen->title.toStdString() : std::string("nothing"));
            EXPECT_FALSE(sheet->windowTitle().isEmpty()) << where << ": no title";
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

// The keyboard from the sidebar, with keys from the X server: Down brings an entry out of view into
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
    QString walked;  // where Down went, for a failure's message
    for (int step = 0; step < 80; ++step) {
        ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != before; })) << "Down went nowhere";
        before = QApplication::focusWidget();
        auto* row = qobject_cast<TolmSidebarRow*>(before);
        ASSERT_NE(row, nullptr) << "Down left the sidebar's entries for " << focusedName();
        walked += row->row().id + u' ';
        if (row->row().id == u"utility.diskCleanup") {
            reachedOutOfView = true;
        }
        if (row->row().id == u"account") {
            break;  // the last entry
        }
        // Account stands below the list, outside it.
        if (scroll->widget()->isAncestorOf(row)) {
            const QRect inViewport(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport))
                << row->row().id.toStdString() << " has the focus out of view";
        }
    }
    EXPECT_TRUE(reachedOutOfView) << "Down never reached the last utility: " << walked.toStdString();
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

// Clicks as the X server delivers them, at the middle of `widget`.
bool clickOn(const QWidget* widget) {
    const QPoint middle = widget->mapToGlobal(widget->rect().center());
    return xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// The sidebar's row that has the keyboard, or null.
TolmSidebarRow* focusedRow() {
    return qobject_cast<TolmSidebarRow*>(QApplication::focusWidget());
}

// What is wrong with `focused` as the one control the keyboard is on within `area` (a page, a
// sheet, the sign-in screen): the area itself, a part of it that holds controls of its own (a
// scrolling area, a panel), or a control that is not shown (hidden, or nothing of it on screen).
QString wholeOrHidden(QWidget* area, QWidget* focused) {
    // The part of it its parents show, up to the window.
    QRect shown = focused->rect();
    for (const QWidget* at = focused; !at->isWindow() && !shown.isEmpty(); at = at->parentWidget()) {
        shown = shown.translated(at->pos()).intersected(at->parentWidget()->rect());
    }
    if (!focused->isVisible() || shown.isEmpty()) {
        return QStringLiteral("the keyboard is on %1, which is not shown (%2 x %3)")
            .arg(describeWidget(focused))
            .arg(focused->width())
            .arg(focused->height());
    }
    if (focused == area) {
        return QStringLiteral("the keyboard is on the whole of ") + describeWidget(focused);
    }
    if (qobject_cast<QScrollArea*>(focused) != nullptr) {
        return QStringLiteral("the keyboard is on the scrolling area ") + describeWidget(focused);
    }
    for (QWidget* inside : focused->findChildren<QWidget*>()) {
        if (inside->isVisible() && inside->isEnabled() &&
            (inside->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && inside->focusProxy() == nullptr) {
            return QStringLiteral("the keyboard is on %1, a part that holds %2")
                .arg(describeWidget(focused), describeWidget(inside));
        }
    }
    return {};
}

// What is wrong with where the keyboard landed on entering `page`: it must be one of the page's
// controls, shown, not the page itself nor a part around its controls, and wear the ring.
QString notOnAControl(QWidget* page, const FocusRing& ring) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || page == nullptr || !page->isAncestorOf(focused)) {
        return QStringLiteral("the keyboard is not in the page but on ") +
               (focused != nullptr ? describeWidget(focused) : QStringLiteral("nothing"));
    }
    if (const QString wrong = wholeOrHidden(page, focused); !wrong.isEmpty()) {
        return wrong;
    }
    if (!focused->property(FocusRing::kOwnRingProperty).toBool() && ring.target() != focused) {
        return QStringLiteral("no ring on ") + describeWidget(focused);
    }
    return {};
}

// The keyboard after the mouse, with keys from the X server: a click on an entry, then F6 shows
// the ring on that entry, and F6 again on the page's first control. In the sidebar the entries are
// the stops (the list around them is none): Up and Down go from one to the next without moving
// past the ends, Home and End go to the ends. Return and F6 take the keyboard to every page's first
// control, in both languages.
TEST_F(RunningApplication, TheKeyboardTakesOverFromTheMouseAndReachesEveryPagesFirstControl) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        const std::string in = " in " + AppLanguage(language).rawValue().toStdString();
        showRunning(QStringLiteral("control"));
        QCoreApplication::sendPostedEvents();
        TolmSidebarRow* tasks = sidebar()->rowFor(QStringLiteral("tasks"));
        ASSERT_NE(tasks, nullptr);
        // The keyboard was last on another entry: the click on Tasks leaves it there no more.
        sidebar()->rowFor(QStringLiteral("control"))->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(clickOn(tasks));
        ASSERT_TRUE(waitUntil([&] { return window_->content()->model()->selection() == u"tasks"; }));
        ASSERT_TRUE(waitUntil([] { return !FocusRing::keyboardInUse(); })) << "the click was not seen" << in;
        QWidget* page = showRunning(QStringLiteral("tasks"));
        const auto focusedName = [] {
            QWidget* focused = QApplication::focusWidget();
            return focused != nullptr ? describeWidget(focused).toStdString() : std::string("nothing");
        };
        const std::string before = focusedName();
        ASSERT_TRUE(pressKeys(QStringLiteral("F6")));
        ASSERT_TRUE(waitUntil([&] { return focusedRow() != nullptr && focusedRow()->row().id == u"tasks"; }))
            << "F6 did not go to the entry of the page" << in << ", from " << before << " to "
            << focusedName();
        EXPECT_TRUE(FocusRing::keyboardInUse()) << "F6 after a click shows no ring on the entry" << in;
        testing::keepScreenshot(
            onScreen(), QStringLiteral("keyboard-f6-after-click-%1").arg(AppLanguage(language).rawValue()));
        ASSERT_TRUE(pressKeys(QStringLiteral("F6")));
        EXPECT_TRUE(waitUntil([&] { return notOnAControl(page, *ring).isEmpty(); }))
            << "the second F6: " << notOnAControl(page, *ring).toStdString() << in;

        // Along the sidebar with the arrows, Home and End.
        ASSERT_TRUE(pressKeys(QStringLiteral("shift+F6")));
        ASSERT_TRUE(waitUntil([&] { return focusedRow() == tasks; }))
            << "Shift+F6 did not go to the entry" << in;
        auto* scroll = sidebar()->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->focusPolicy() & Qt::TabFocus, 0) << "the list itself takes the keyboard";
        ASSERT_TRUE(pressKeys(QStringLiteral("Home")));
        ASSERT_TRUE(waitUntil([&] {
            return focusedRow() != nullptr && focusedRow()->row().id == u"control";
        })) << "Home did not go to the first entry"
            << in;
        const int top = scroll->verticalScrollBar()->value();
        ASSERT_TRUE(pressKeys(QStringLiteral("Up")));
        settle();
        EXPECT_TRUE(focusedRow() != nullptr && focusedRow()->row().id == u"control")
            << "Up went past the first entry" << in;
        EXPECT_EQ(scroll->verticalScrollBar()->value(), top)
            << "Up on the first entry scrolled the list" << in;
        QStringList walked;
        for (int step = 0; step < 60; ++step) {
            TolmSidebarRow* row = focusedRow();
            ASSERT_NE(row, nullptr) << "Down left the entries after " << walked.join(u' ').toStdString()
                                    << in;
            if (!walked.isEmpty() && walked.last() == row->row().id) {
                break;  // the last entry keeps the keyboard
            }
            walked << row->row().id;
            if (scroll->widget()->isAncestorOf(row)) {
                const QRect inViewport(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
                EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport))
                    << row->row().id.toStdString() << " has the keyboard out of view" << in;
            }
            ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
            settle();
        }
        EXPECT_EQ(walked.last(), QStringLiteral("account")) << walked.join(u' ').toStdString() << in;
        EXPECT_TRUE(walked.contains(QStringLiteral("utility.diskCleanup")))
            << walked.join(u' ').toStdString() << in;
        EXPECT_EQ(walked.removeDuplicates(), 0) << walked.join(u' ').toStdString();
        ASSERT_TRUE(pressKeys(QStringLiteral("Home")));
        ASSERT_TRUE(
            waitUntil([&] { return focusedRow() != nullptr && focusedRow()->row().id == u"control"; }));
        ASSERT_TRUE(pressKeys(QStringLiteral("End")));
        EXPECT_TRUE(waitUntil([&] {
            return focusedRow() != nullptr && focusedRow()->row().id == u"account";
        })) << "End did not go to the last entry"
            << in;

        // Into every page: with Return from its entry, and with F6 from the entry again.
        for (const QString& id : everySidebarEntry()) {
            showRunning(id);
            QCoreApplication::sendPostedEvents();
            TolmSidebarRow* row = sidebar()->rowFor(id);
            ASSERT_NE(row, nullptr) << id.toStdString();
            row->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return focusedRow() == row; })) << id.toStdString();
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            EXPECT_TRUE(waitUntil([&] { return notOnAControl(window_->currentPage(), *ring).isEmpty(); }))
                << "Return into " << id.toStdString() << ": "
                << notOnAControl(window_->currentPage(), *ring).toStdString() << in;
            if (qobject_cast<SurfaceContainerView*>(QApplication::focusWidget()) != nullptr) {
                // The shell took the keyboard, and F6 is its program's: Ctrl+Tab leaves it first.
                ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+Tab")));
                ASSERT_TRUE(waitUntil(
                    [&] { return qobject_cast<SurfaceContainerView*>(QApplication::focusWidget()) == nullptr; }));
            }
            ASSERT_TRUE(pressKeys(QStringLiteral("shift+F6")));
            ASSERT_TRUE(waitUntil([&] { return focusedRow() != nullptr; })) << id.toStdString();
            ASSERT_TRUE(pressKeys(QStringLiteral("F6")));
            EXPECT_TRUE(waitUntil([&] { return notOnAControl(window_->currentPage(), *ring).isEmpty(); }))
                << "F6 into " << id.toStdString() << ": "
                << notOnAControl(window_->currentPage(), *ring).toStdString() << in;
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Tab from the control with the keyboard until the control named `name` has it; whether it did.
bool tabTo(const QString& name, int most = 60) {
    for (int step = 0; step < most; ++step) {
        if (QWidget* focused = QApplication::focusWidget();
            focused != nullptr && focused->objectName() == name) {
            return true;
        }
        QWidget* before = QApplication::focusWidget();
        if (!pressKeys(QStringLiteral("Tab")) ||
            !waitUntil([&] { return QApplication::focusWidget() != before; })) {
            return false;
        }
    }
    return false;
}

// What is wrong with the ring on the link `link`: it must stand on the link and keep off its
// words (their tops and tails included), which are found as the link draws itself.
QString ringOverWords(QWidget* link, const FocusRing& ring) {
    if (ring.target() != link) {
        return QStringLiteral("no ring on ") + describeWidget(link);
    }
    auto* overlay = link->window()->findChild<QWidget*>(QStringLiteral("focusRing"));
    if (overlay == nullptr || !overlay->isVisible()) {
        return QStringLiteral("the ring does not show");
    }
    const QImage drawn = link->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = drawn.devicePixelRatio();
    // What the words stand on: the colour most of the link is drawn in.
    std::map<QRgb, int> counts;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            ++counts[drawn.pixel(x, y)];
        }
    }
    const QColor ground =
        QColor::fromRgb(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first);
    QRect words;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (testing::contrastRatio(drawn.pixelColor(x, y), ground) >= 1.5) {
                words |= QRect(QPointF(x / scale, y / scale).toPoint(), QSize(1, 1));
            }
        }
    }
    if (words.isEmpty()) {
        return QStringLiteral("no words drawn on ") + describeWidget(link);
    }
    // The ring is 2 pixels with a line of the field colour inside it when it stands within the edge.
    const QRect ringBox(link->mapFrom(link->window(), overlay->mapTo(link->window(), QPoint(0, 0))),
                        overlay->size());
    const QRect clear = ringBox.adjusted(FocusRing::kWidth + 1, FocusRing::kWidth + 1,
                                         -(FocusRing::kWidth + 1), -(FocusRing::kWidth + 1));
    if (!clear.contains(words)) {
        return QStringLiteral("the ring (%1,%2 %3x%4) is drawn over the words (%5,%6 %7x%8) of %9")
            .arg(ringBox.x())
            .arg(ringBox.y())
            .arg(ringBox.width())
            .arg(ringBox.height())
            .arg(words.x())
            .arg(words.y())
            .arg(words.width())
            .arg(words.height())
            .arg(describeWidget(link));
    }
    return {};
}

// A shown message box of the application, or null.
QMessageBox* shownMessageBox() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Text links take Return as Space, as a link does, and wear their ring clear of their words:
// "Sign out" on the account page, and "Sign in with email" on the sign-in screen it leads to, in
// both languages, with keys from the X server.
TEST_F(RunningApplication, TextLinksTakeReturnAndKeepTheirRingOffTheirWords) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    for (const AppLanguage::Value language : {AppLanguage::simplifiedChinese, AppLanguage::english}) {
        app_->language().setLanguage(language);
        const std::string in = " in " + AppLanguage(language).rawValue().toStdString();
        QWidget* account = showRunning(QStringLiteral("account"));
        ASSERT_NE(account, nullptr);
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        sidebar()->rowFor(QStringLiteral("account"))->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabTo(QStringLiteral("account-logout"))) << "Tab does not reach Sign out" << in;
        QWidget* signOut = QApplication::focusWidget();
        EXPECT_EQ(ringOverWords(signOut, *ring).toStdString(), "") << in;
        testing::keepScreenshot(
            onScreen(), QStringLiteral("keyboard-sign-out-link-%1").arg(AppLanguage(language).rawValue()));
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(waitUntil([] { return shownMessageBox() != nullptr; }))
            << "Return on Sign out asked nothing" << in;
        if (language == AppLanguage::simplifiedChinese) {
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            ASSERT_TRUE(waitUntil([] { return shownMessageBox() == nullptr; }));
            continue;
        }
        // Signed out for real: the sign-in screen's link, then signed in again as the suite was.
        QMessageBox* box = shownMessageBox();
        QAbstractButton* confirm = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
                confirm = button;
            }
        }
        ASSERT_NE(confirm, nullptr);
        confirm->click();
        QPushButton* toggle = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                toggle = window_->findChild<QPushButton*>(QStringLiteral("account-email-toggle"));
                return !AccountSession::shared().isSignedIn() && toggle != nullptr && toggle->isVisible();
            },
            kPatience))
            << "no sign-in screen after signing out";
        for (const AppLanguage::Value shown : {AppLanguage::simplifiedChinese, AppLanguage::english}) {
            app_->language().setLanguage(shown);
            settle();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
            auto* form = window_->findChild<QWidget*>(QStringLiteral("account-email"));
            ASSERT_NE(form, nullptr);
            const bool wasOpen = form->isVisible();
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            ASSERT_TRUE(tabTo(QStringLiteral("account-email-toggle")))
                << "Tab does not reach Sign in with email in " << AppLanguage(shown).rawValue().toStdString();
            EXPECT_EQ(ringOverWords(toggle, *ring).toStdString(), "")
                << " in " << AppLanguage(shown).rawValue().toStdString();
            testing::keepScreenshot(
                onScreen(), QStringLiteral("keyboard-email-link-%1").arg(AppLanguage(shown).rawValue()));
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            EXPECT_TRUE(waitUntil([&] { return form->isVisible() != wasOpen; }))
                << "Return on Sign in with email did not open or close the form in "
                << AppLanguage(shown).rawValue().toStdString();
        }
        signIn();
        ASSERT_TRUE(
            waitUntil([&] { return AccountSession::shared().isSignedIn() && window_->content() != nullptr; },
                      kPatience))
            << AccountSession::shared().messageText().toStdString();
    }
    app_->language().setLanguage(AppLanguage::english);
}

// The focused widget, named for a failure's message.
std::string focusedName() {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? describeWidget(focused).toStdString() : std::string("nothing");
}

// The shown control of `page` named `name`, or null.
QWidget* shownControl(QWidget* page, const QString& name) {
    for (auto* control : page->findChildren<QWidget*>(name)) {
        if (control->isVisible()) {
            return control;
        }
    }
    return nullptr;
}

// The scrolling area that holds the shown control of `page` named `name`, or null.
QScrollArea* scrollAreaAround(QWidget* page, const QString& name) {
    for (QWidget* up = shownControl(page, name); up != nullptr && up != page; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            return scroll;
        }
    }
    return nullptr;
}

// Where a question, a dialog or a change of language made from a page ends, the user finds the
// page as they left it: the keyboard on what opened the question (with its ring when the keyboard
// opened it), or in the page it opened, and the page scrolled where it was. Sign out's question
// is opened with Return and with a click and closed with Escape, a repository is added with
// "Add folder" and its dialog, the language is changed with the arrow keys on its menu; keys and
// clicks come from the X server, in both languages.
TEST_F(RunningApplication, WhatADialogOrALanguageChangeEndsHandsTheKeyboardBackToThePage) {
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
        ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
        for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            app_->language().setLanguage(language);
            const QString tag = QStringLiteral("%1-%2").arg(AppLanguage(language).rawValue()).arg(size.width());
            const std::string in = " in " + tag.toStdString();
            // Sign out from the keyboard, and Escape.
            QWidget* account = showRunning(QStringLiteral("account"));
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            QCoreApplication::sendPostedEvents();
            sidebar()->rowFor(QStringLiteral("account"))->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(tabTo(QStringLiteral("account-logout"))) << "Tab does not reach Sign out" << in;
            QScrollArea* scroll = scrollAreaAround(account, QStringLiteral("account-logout"));
            const int scrolled = scroll != nullptr ? scroll->verticalScrollBar()->value() : 0;
            scroll = nullptr;
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil([] { return shownMessageBox() != nullptr; })) << "no question" << in;
            ASSERT_TRUE(QTest::qWaitForWindowActive(shownMessageBox()));
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            ASSERT_TRUE(waitUntil([] { return shownMessageBox() == nullptr; }));
            EXPECT_TRUE(waitUntil([&] {
                QWidget* focused = QApplication::focusWidget();
                return focused != nullptr && focused->objectName() == u"account-logout" &&
                       ring->target() == focused;
            })) << "after Escape the keyboard is on " << focusedName() << in;
            if (QScrollArea* now = scrollAreaAround(account, QStringLiteral("account-logout")); now != nullptr) {
                EXPECT_EQ(now->verticalScrollBar()->value(), scrolled) << "the question scrolled the page" << in;
            }
            testing::keepScreenshot(onScreen(), QStringLiteral("handback-sign-out-keyboard-%1").arg(tag));

            // The same with a click, the page scrolled to its foot.
            // (The page is drawn again whenever the session's devices arrive: nothing of it is kept.)
            int foot = 0;
            if (QScrollArea* around = scrollAreaAround(account, QStringLiteral("account-logout"))) {
                around->verticalScrollBar()->setValue(around->verticalScrollBar()->maximum());
                foot = around->verticalScrollBar()->value();
            }
            settle();
            QWidget* signOut = shownControl(account, QStringLiteral("account-logout"));
            ASSERT_NE(signOut, nullptr);
            ASSERT_TRUE(clickOn(signOut));
            ASSERT_TRUE(waitUntil([] { return shownMessageBox() != nullptr; })) << "no question" << in;
            ASSERT_TRUE(QTest::qWaitForWindowActive(shownMessageBox()));
            settle();
            if (QScrollArea* now = scrollAreaAround(account, QStringLiteral("account-logout")); now != nullptr) {
                EXPECT_EQ(now->verticalScrollBar()->value(), foot) << "the question scrolled the page" << in;
            }
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            ASSERT_TRUE(waitUntil([] { return shownMessageBox() == nullptr; }));
            EXPECT_TRUE(waitUntil([&] {
                QWidget* focused = QApplication::focusWidget();
                return focused != nullptr && focused->objectName() == u"account-logout";
            })) << "after the clicked question the keyboard is on " << focusedName() << in;
            if (QScrollArea* now = scrollAreaAround(account, QStringLiteral("account-logout")); now != nullptr) {
                EXPECT_EQ(now->verticalScrollBar()->value(), foot) << "the question scrolled the page" << in;
            }

            // The language, changed in its menu's list with the arrows and changed back.
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            sidebar()->rowFor(QStringLiteral("account"))->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(tabTo(QStringLiteral("account-language-picker"))) << "Tab does not reach Language" << in;
            // Down from English is Simplified Chinese, Up from it English again.
            const bool english = language == AppLanguage::english;
            for (const char* key : {english ? "Down" : "Up", english ? "Up" : "Down"}) {
                const QString before = AppLanguage::current().rawValue();
                // Opened with Down, the language reached with the arrow and chosen with Return: a
                // closed choice changes only so.
                auto* menu = qobject_cast<QComboBox*>(QApplication::focusWidget());
                ASSERT_NE(menu, nullptr) << "the keyboard is on " << focusedName() << in;
                ASSERT_TRUE(pressKeys(QStringLiteral("Down")));
                ASSERT_TRUE(waitUntil([&] { return menu->view()->isVisible(); })) << "Down opened no list" << in;
                ASSERT_TRUE(pressKeys(QString::fromLatin1(key)));
                ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
                ASSERT_TRUE(waitUntil([&] { return AppLanguage::current().rawValue() != before; }))
                    << key << " did not change the language" << in << "; the keyboard is on " << focusedName();
                // The page is made again in the new language once the change has gone round.
                settle();
                EXPECT_TRUE(waitUntil([&] {
                    QWidget* focused = QApplication::focusWidget();
                    return focused != nullptr && focused->objectName() == u"account-language-picker" &&
                           ring->target() == focused;
                })) << "after " << key << " on Language the keyboard is on " << focusedName() << in;
            }
            app_->language().setLanguage(language);

            // A repository added from the keyboard: the keyboard lands in its page.
            QWidget* gitPage = showRunning(QStringLiteral("git"));
            static int added = 0;
            const QString folder = home_->path() + QStringLiteral("/Projects/added-%1").arg(++added);
            QDir().mkpath(folder);
            ASSERT_TRUE(git(folder, {QStringLiteral("init"), QStringLiteral("-q")}));
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            QCoreApplication::sendPostedEvents();
            sidebar()->rowFor(QStringLiteral("account"))->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(tabTo(QStringLiteral("gitAddFolder"))) << "Tab does not reach Add folder" << in;
            ASSERT_TRUE(pressKeys(QStringLiteral("space")));
            QFileDialog* dialog = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    for (QWidget* window : QApplication::topLevelWidgets()) {
                        if (auto* files = qobject_cast<QFileDialog*>(window); files && files->isVisible()) {
                            dialog = files;
                        }
                    }
                    return dialog != nullptr;
                },
                kPatience))
                << "Add folder opened no folder dialog" << in;
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setFocus();
            name->setText(folder);
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            auto* picker = gitPage->findChild<QAbstractButton*>(QStringLiteral("gitRepositoryPicker"));
            ASSERT_NE(picker, nullptr);
            ASSERT_TRUE(waitUntil([&] { return picker->text().contains(QFileInfo(folder).fileName()); }, kPatience))
                << "the repository did not open" << in;
            EXPECT_TRUE(waitUntil([&] { return notOnAControl(gitPage, *ring).isEmpty(); }))
                << "after the repository opened: " << notOnAControl(gitPage, *ring).toStdString() << in;
            testing::keepScreenshot(onScreen(), QStringLiteral("handback-git-add-folder-%1").arg(tag));
        }
    }
    app_->language().setLanguage(AppLanguage::english);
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

// A recording of the display started from `recording`'s card as a user starts it with the mouse
// (the card, the display, "Start Recording"), running with `window` active again.
::testing::AssertionResult recordTheDisplay(QWidget* recording, UtilitiesCoordinator& coordinator,
                                            QWidget* window) {
    auto* record = recording->findChild<QWidget*>(QStringLiteral("utilitiesRecord.display"));
    if (record == nullptr || !clickOn(record) ||
        !waitUntil([] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; },
                   kPatience) ||
        !clickOn(shownWindow(QStringLiteral("utilityCaptureSelection")))) {
        return ::testing::AssertionFailure() << "no display to record";
    }
    if (!waitUntil([] { return shownWindow(QStringLiteral("utilityPreparationPanel")) != nullptr; },
                   kPatience) ||
        !clickOn(shownWindow(QStringLiteral("utilityPreparationPanel"))
                     ->findChild<QAbstractButton*>(QStringLiteral("utilityRecordingPreparation.start")))) {
        return ::testing::AssertionFailure() << "no preparation to start from";
    }
    if (!waitUntil([&] { return coordinator.recorder().phase() == RecordingPhase::recording; }, kPatience)) {
        return ::testing::AssertionFailure()
               << "the recording did not start: " << coordinator.messageText().toStdString();
    }
    if (!waitUntil([&] { return window->isActiveWindow(); }, kPatience)) {
        return ::testing::AssertionFailure() << "the window did not come back";
    }
    return ::testing::AssertionSuccess();
}

// The control of `dialog` the keyboard is on: its name, or that of the named part it belongs to
// (a field's editor), a button's text, or its kind; what is wrong when it is no shown control of
// the dialog of its own (the whole dialog, a part that holds controls, a control not shown).
QString startsOn(QWidget* dialog) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || !dialog->isAncestorOf(focused)) {
        return QStringLiteral("not in the dialog but on ") +
               (focused != nullptr ? describeWidget(focused) : QStringLiteral("nothing"));
    }
    if (const QString wrong = wholeOrHidden(dialog, focused); !wrong.isEmpty()) {
        return wrong;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(focused);
        button != nullptr && focused->objectName().isEmpty()) {
        return button->text();
    }
    for (QWidget* named = focused; named != dialog; named = named->parentWidget()) {
        if (!named->objectName().isEmpty() && !named->objectName().startsWith(u"qt_")) {
            return named->objectName();
        }
    }
    return QString::fromLatin1(focused->metaObject()->className());
}

// The dialog that opens while `open` runs, as the X server shows it once the window manager has
// framed it and left it in place; the dialog is dismissed then. Dialogs run with exec() are seen
// from inside their own event loop, those opened with open() after `open` returns.
struct OpenedDialog {
    QString kind;
    // The control the keyboard started on (`startsOn`).
    QString focused;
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
        opened.focused = startsOn(dialog);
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
// window stands and whatever its size, with the keyboard on its first field or answer.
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
        // Where the keyboard starts: the dialog's first field or answer (`startsOn`).
        std::string first;
        std::function<void()> open;
        std::function<void()> after = {};
    };
    const Case cases[] = {
        {"tasks", "New task", "taskTitle", click("newTask")},
        {"utility.containers", "Run Container", "containersRunImage", click("containersRun")},
        {"utility.apiClient", "Save Request", "QLineEdit",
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
        {"git", "New branch", "gitBranchName", click("gitNewBranch")},
        {"account", "the sign-out question", "Cancel", click("account-logout")},
        {"control", "the IP-address sheet", "connectAddress", click("connectByAddress")},
        {"utility.downloads", "the torrent file dialog", "fileNameEdit", click("downloadsAddTorrent")},
        {"terminal", "the terminal's paste question", "Cancel",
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
        {"host", "the quit question", "Keep Editing",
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
            EXPECT_EQ(opened.focused.toStdString(), c.first) << where << ": the keyboard starts elsewhere";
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

// `window` as the X server shows it once the window manager has left it in one place for a
// moment; none when it never shows.
std::optional<testing::WindowOnScreen> settledOnScreen(const QWidget& window) {
    std::optional<testing::WindowOnScreen> last;
    QElapsedTimer still;
    waitUntil(
        [&] {
            const std::optional<testing::WindowOnScreen> now = testing::windowOnScreen(window);
            if (!now || !last || now->frame != last->frame) {
                still.start();
            }
            last = now;
            return now && still.elapsed() >= 300;
        },
        kPatience);
    return last;
}

// The main window first shows with its whole frame on the work area, title bar included.
TEST_F(RunningApplication, TheMainWindowFirstShowsWithItsWholeFrameOnTheWorkArea) {
    ASSERT_TRUE(firstFrame_.has_value());
    const QRect area = window_->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(*firstFrame_)) << "first shown at " << testing::describeRect(*firstFrame_)
                                             << " on the work area " << testing::describeRect(area);
}

// A capture from the Screenshot page hides the application's windows while it takes the
// screen, and gives every one of them back where it was and in the order they were stacked, the
// main window in front and active again, with the others open behind it (a PDF handed over by a
// second start and dragged partly past the work area's edge, the settings window moved aside)
// alike, whether a display was clicked or an area dragged. Places, stacking order and the active
// window are read from the X server.
TEST_F(RunningApplication, ACaptureGivesBackEveryWindowItHidWhereItWas) {
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    coordinator->settings().setScreenshotDelay(0);
    QProcess handingOver;
    handingOver.start(QStringLiteral(BRIMVALE_EXECUTABLE), {testing::makeTextPagesPdf(home_->path(), 2)});
    ASSERT_TRUE(handingOver.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return handingOver.state() == QProcess::NotRunning; }, kPatience));
    QWidget* pdf = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (pdf = shownWindow(QStringLiteral("pdfEditorWindow"))); }, kPatience))
        << "the PDF handed over opened no window";
    const auto clickOnTheOverlay = [](QPoint) {
        QWidget* overlay = shownWindow(QStringLiteral("utilityCaptureSelection"));
        const QPoint on = overlay->mapToGlobal(overlay->rect().center());
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(on.x()), QString::number(on.y()),
                             QStringLiteral("click"), QStringLiteral("1")}));
    };
    const auto dragOverTheOverlay = [](QPoint from) {
        const QPoint to = from + QPoint(240, 160);
        ASSERT_TRUE(
            xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                     QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                     QString::number(from.x() + 40), QString::number(from.y() + 30),
                     QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
                     QStringLiteral("mouseup"), QStringLiteral("1")}));
    };
    struct Case {
        const char* what;
        const char* card;
        std::function<void(QPoint)> select;
    };
    const Case cases[] = {
        {"Capture display", "utilitiesCapture.display", clickOnTheOverlay},
        {"Capture area", "utilitiesCapture.area", dragOverTheOverlay},
    };
    for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
        ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
        QWidget* page = showRunning(QStringLiteral("utility.screenshot"));
        ASSERT_NE(page, nullptr);
        // Ctrl+, in the main window, which the PDF window opened over.
        window_->raise();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
        ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+comma")));
        QWidget* settings = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (settings = shownWindow(QStringLiteral("settingsWindow"))); }))
            << "Ctrl+, opened no settings window";
        // Moved aside by the user, as the window manager moves a window dragged by its title.
        ASSERT_TRUE(settledOnScreen(*settings).has_value());
        ASSERT_TRUE(xdotool({QStringLiteral("windowmove"), QString::number(settings->winId()),
                             QStringLiteral("40"), QStringLiteral("60")}));
        // The PDF window dragged towards the screen's corner, partly past the work area's edge
        // (the window manager keeps its border's width of it past).
        const QRect area = window_->screen()->availableGeometry();
        ASSERT_TRUE(xdotool({QStringLiteral("windowmove"), QString::number(pdf->winId()),
                             QString::number(area.right() - 200), QString::number(area.bottom() - 150)}));
        ASSERT_TRUE(waitUntil([&] {
            const std::optional<testing::WindowOnScreen> seen = testing::windowOnScreen(*pdf);
            return seen && !area.contains(seen->frame);
        })) << "the PDF window stays on the work area";
        window_->raise();
        window_->activateWindow();
        // Bottom to top, as the user left them: the PDF window, the settings window, the main one.
        const std::vector<unsigned long> stacked{pdf->winId(), settings->winId(), window_->winId()};
        ASSERT_TRUE(waitUntil([&] {
            return testing::stackedAmong(stacked) == stacked && testing::activeWindow() == window_->winId();
        })) << testing::describeIds(testing::stackedAmong(stacked));
        for (const Case& c : cases) {
            const std::string where = std::string(c.what) + " at " + std::to_string(size.width()) + "x" +
                                      std::to_string(size.height());
            const std::optional<testing::WindowOnScreen> main = settledOnScreen(*window_);
            const std::optional<testing::WindowOnScreen> second = settledOnScreen(*settings);
            const std::optional<testing::WindowOnScreen> document = settledOnScreen(*pdf);
            ASSERT_TRUE(main && second && document) << where;
            ASSERT_EQ(testing::stackedAmong(stacked), stacked) << where;
            ASSERT_EQ(testing::activeWindow(), window_->winId()) << where;
            const std::size_t before = coordinator->history().items().size();
            auto* card = page->findChild<QAbstractButton*>(QString::fromLatin1(c.card));
            ASSERT_NE(card, nullptr) << c.card;
            card->click();
            ASSERT_TRUE(waitUntil(
                [] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; }, kPatience))
                << where;
            ASSERT_TRUE(waitUntil([&] {
                return !window_->isVisible() && !settings->isVisible() && !pdf->isVisible();
            })) << where
                << ": the windows stayed on screen";
            c.select(main->frame.center() - QPoint(120, 80));
            if (!waitUntil([&] { return coordinator->history().items().size() > before; },
                           std::chrono::seconds(5))) {
                // An area waits for its Capture button, whose key is Return.
                ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            }
            ASSERT_TRUE(waitUntil(
                [&] { return coordinator->history().items().size() > before && !coordinator->isBusy(); },
                kPatience))
                << where << ": " << coordinator->messageText().toStdString();
            ASSERT_TRUE(waitUntil(
                [&] { return window_->isVisible() && settings->isVisible() && pdf->isVisible(); }, kPatience))
                << where << ": the windows did not come back";
            const std::optional<testing::WindowOnScreen> mainAfter = settledOnScreen(*window_);
            const std::optional<testing::WindowOnScreen> secondAfter = settledOnScreen(*settings);
            const std::optional<testing::WindowOnScreen> documentAfter = settledOnScreen(*pdf);
            ASSERT_TRUE(mainAfter && secondAfter && documentAfter) << where;
            testing::keepScreenshot(window_->screen()->grabWindow(0).toImage(),
                                    QStringLiteral("capture-given-back-%1-%2")
                                        .arg(QString::fromLatin1(c.card).section(u'.', 1))
                                        .arg(size.width()));
            EXPECT_EQ(mainAfter->id, main->id) << where;
            EXPECT_EQ(mainAfter->frame, main->frame)
                << where << ": the main window came back at " << mainAfter->describe().toStdString()
                << ", was " << main->describe().toStdString();
            EXPECT_EQ(secondAfter->frame, second->frame)
                << where << ": the settings window came back at " << secondAfter->describe().toStdString()
                << ", was " << second->describe().toStdString();
            EXPECT_EQ(documentAfter->frame, document->frame)
                << where << ": the PDF window came back at " << documentAfter->describe().toStdString()
                << ", was " << document->describe().toStdString();
            EXPECT_TRUE(waitUntil([&] {
                return testing::stackedAmong(stacked) == stacked &&
                       testing::activeWindow() == window_->winId();
            })) << where
                << ": stacked " << testing::describeIds(testing::stackedAmong(stacked)) << ", was "
                << testing::describeIds(stacked) << "; active 0x" << std::hex << testing::activeWindow()
                << ", was the main window 0x" << window_->winId();
            EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window_; }))
                << where << ": the keyboard went to "
                << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                                 : std::string("no window"));
        }
        settings->close();
    }
    pdf->close();
}

// The windows that opened off their window's centre: the settings window (Ctrl+,), the box a
// second start with a file no tool takes raises, and a sheet opened over a sheet (a status's
// editor over the statuses), at both window sizes.
TEST_F(RunningApplication, SettingsTheRefusedFilesBoxAndASheetOverASheetOpenCentredOverTheirWindow) {
    const QString refused = home_->path() + QStringLiteral("/notes.txt");
    testing::writeFile(refused, "a plain text file\n");
    window_->move(150, 40);
    for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
        ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
        const std::string at = " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
        std::optional<testing::WindowOnScreen> main = settledOnScreen(*window_);
        ASSERT_TRUE(main.has_value());

        ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+comma")));
        QWidget* settings = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (settings = shownWindow(QStringLiteral("settingsWindow"))); }));
        std::optional<testing::WindowOnScreen> shown = settledOnScreen(*settings);
        ASSERT_TRUE(shown.has_value());
        testing::keepScreenshot(settings->screen()->grabWindow(0).toImage(),
                                QStringLiteral("centred-settings-%1").arg(size.width()));
        EXPECT_TRUE(shown->centredOver(*main, 16))
            << "the settings window" << at << ": " << shown->describe().toStdString() << " over "
            << main->describe().toStdString();
        settings->close();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window_; }));

        const OpenedDialog box = dialogOpenedBy([&] {
            QProcess second;
            second.start(QStringLiteral(BRIMVALE_EXECUTABLE), {refused});
            ASSERT_TRUE(second.waitForStarted());
            ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, kPatience));
        });
        ASSERT_TRUE(box.shown.has_value()) << "the second start raised no box" << at;
        EXPECT_EQ(box.kind, QStringLiteral("QMessageBox"));
        testing::keepScreenshot(box.screen, QStringLiteral("centred-refused-files-%1").arg(size.width()));
        EXPECT_EQ(box.shown->transientFor, main->id) << at;
        EXPECT_TRUE(box.shown->centredOver(*main, 16))
            << "the refused files' box" << at << ": " << box.shown->describe().toStdString() << " over "
            << main->describe().toStdString();

        QWidget* tasks = showRunning(QStringLiteral("tasks"));
        ASSERT_NE(tasks, nullptr);
        auto* options = tasks->findChild<QToolButton*>(QStringLiteral("taskOptions"));
        ASSERT_NE(options, nullptr);
        QAction* statuses = nullptr;
        for (QAction* action : options->menu()->actions()) {
            statuses = action->text() == Localizer::tr("Task statuses…") ? action : statuses;
        }
        ASSERT_NE(statuses, nullptr);
        statuses->trigger();
        QDialog* manager = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            manager = qobject_cast<QDialog*>(shownWindow(QStringLiteral("statusManager")));
            return manager != nullptr;
        }));
        const std::optional<testing::WindowOnScreen> under = settledOnScreen(*manager);
        ASSERT_TRUE(under.has_value());
        const OpenedDialog editor = dialogOpenedBy([&] {
            QAction* edit = nullptr;
            for (auto* button : manager->findChildren<QToolButton*>(QStringLiteral("rowOptions"))) {
                for (QAction* action : button->menu()->actions()) {
                    edit = edit == nullptr && action->text() == Localizer::tr("Edit status…") ? action : edit;
                }
            }
            if (edit != nullptr) {
                edit->trigger();
            } else {
                usableButton(manager, QStringLiteral("addStatus"))->click();
            }
        });
        ASSERT_TRUE(editor.shown.has_value()) << "no status editor opened" << at;
        testing::keepScreenshot(editor.screen,
                                QStringLiteral("centred-sheet-over-sheet-%1").arg(size.width()));
        EXPECT_EQ(editor.shown->transientFor, under->id) << at;
        EXPECT_TRUE(editor.shown->centredOver(*under, 16))
            << "the status editor" << at << ": " << editor.shown->describe().toStdString() << " over "
            << under->describe().toStdString();
        manager->reject();
    }
}

// What shows the keyboard's place where the mouse was used last: the ring, or a control that
// draws a mark of its own while it has the focus (compared with itself drawn without it).
QString focusShownAfterTheMouse(const FocusRing& ring) {
    if (ring.target() != nullptr) {
        return QStringLiteral("a ring on ") + describeWidget(ring.target());
    }
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) {
        return {};
    }
    const QImage marked = focused->grab().toImage();
    focused->clearFocus();
    QApplication::processEvents();
    const QImage plain = focused->grab().toImage();
    focused->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    return marked == plain ? QString() : QStringLiteral("a focus mark drawn by ") + describeWidget(focused);
}

// Whether `widget` lies whole in the view of every scrolling area that holds it.
bool inViewOfItsScrollingAreas(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up != nullptr && !up->isWindow();
         up = up->parentWidget()) {
        if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(up)) {
            const QRect inView(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
            if (!scroll->viewport()->rect().contains(inView)) {
                return false;
            }
        }
    }
    return true;
}

// The times of the pictures of `movie`, in seconds, as ffprobe reads them.
std::vector<double> pictureTimes(const QString& movie) {
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                 QStringLiteral("v:0"), QStringLiteral("-show_entries"), QStringLiteral("frame=pts_time"),
                 QStringLiteral("-of"), QStringLiteral("csv=p=0"), movie});
    probe.waitForFinished(60000);
    std::vector<double> times;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        bool number = false;
        const double time = line.trimmed().toDouble(&number);
        if (number) {
            times.push_back(time);
        }
    }
    return times;
}

// The recording page as a user without a sound server meets it: "System audio" starts off, so a
// recording made with clicks (a card, the display, "Start Recording", the controls' stop) is not
// refused; the options read the same words at both sizes in both languages; what the page says of
// the frame rate holds for the movie; and no focus mark is left where the mouse was used.
TEST_F(RunningApplication, ARecordingMadeWithTheMouseWithoutASoundServerStartsAndSaysWhatItRecords) {
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    ASSERT_FALSE(UserDefaults::standard().contains(QStringLiteral("utilities.v1.systemAudio")))
        << "the user chose already; the test is about one who never did";
    coordinator->settings().setRecordingMicrophone(false);
    coordinator->settings().setRecordingDelay(0);
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        const QLocale locale = AppLanguage(language).locale();
        std::optional<std::string> words;
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            QWidget* page = showRunning(QStringLiteral("utility.recording"));
            const std::string where = " at " + std::to_string(size.width()) + " in " +
                                      AppLanguage(language).rawValue().toStdString();
            auto* systemAudio =
                page->findChild<QAbstractButton*>(QStringLiteral("utilitiesRecordingSystemAudio"));
            ASSERT_NE(systemAudio, nullptr);
            EXPECT_TRUE(waitUntil([&] { return !systemAudio->isChecked(); }))
                << "\"System audio\" is ticked with no sound server" << where;
            QStringList labels;
            for (const char* name :
                 {"utilitiesRecordingCountdownLabel", "utilitiesRecordingResolutionLabel"}) {
                auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
                ASSERT_NE(label, nullptr) << name;
                labels << label->text();
            }
            const std::string shown = labels.join(u" | ").toStdString();
            EXPECT_EQ(shown,
                      (localizedStringForLocale(QStringLiteral("Countdown"), locale) + QStringLiteral(" | ") +
                       localizedStringForLocale(QStringLiteral("Resolution"), locale))
                          .toStdString())
                << where;
            if (words) {
                EXPECT_EQ(shown, *words) << "the options' words change with the width" << where;
            }
            words = shown;
            EXPECT_EQ(clippedWidgets(page).join(u", ").toStdString(), "") << where;
            testing::keepScreenshot(onScreen(), QStringLiteral("recording-page-%1-%2")
                                                    .arg(AppLanguage(language).rawValue())
                                                    .arg(size.width()));
        }
    }
    app_->language().setLanguage(AppLanguage::english);

    window_->move(0, 0);
    ASSERT_TRUE(testing::resizeShownWindow(*window_, QSize(1024, 700)));
    QWidget* page = showRunning(QStringLiteral("utility.recording"));
    auto* hint = page->findChild<QLabel*>(QStringLiteral("fixedHint"));
    ASSERT_NE(hint, nullptr);
    // Before a movie is made the footer names the rate it may reach; after, the one it has.
    const QString promised = hint->text();
    const std::size_t before = coordinator->history().items().size();
    auto* card = page->findChild<QWidget*>(QStringLiteral("utilitiesRecord.display"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(clickOn(card));
    ASSERT_TRUE(waitUntil([] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; },
                          kPatience))
        << "no display to choose";
    ASSERT_TRUE(clickOn(shownWindow(QStringLiteral("utilityCaptureSelection"))));
    ASSERT_TRUE(waitUntil([] { return shownWindow(QStringLiteral("utilityPreparationPanel")) != nullptr; },
                          kPatience))
        << "no preparation panel";
    ASSERT_TRUE(
        clickOn(shownWindow(QStringLiteral("utilityPreparationPanel"))
                    ->findChild<QAbstractButton*>(QStringLiteral("utilityRecordingPreparation.start"))));
    ASSERT_TRUE(
        waitUntil([&] { return coordinator->recorder().phase() == RecordingPhase::recording; }, kPatience))
        << "the recording did not start: " << coordinator->messageText().toStdString();
    const double until = coordinator->recorder().elapsed() + 2.0;
    ASSERT_TRUE(waitUntil([&] { return coordinator->recorder().elapsed() >= until; }, kPatience));
    QWidget* controls = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (controls = shownWindow(QStringLiteral("utilityControlsPanel"))) != nullptr;
    })) << "no recording controls";
    ASSERT_TRUE(clickOn(controls->findChild<QWidget*>(QStringLiteral("recordingControls.stop"))));
    ASSERT_TRUE(waitUntil(
        [&] {
            return coordinator->recorder().phase() == RecordingPhase::idle &&
                   !coordinator->isFinishingRecording() && coordinator->history().items().size() > before;
        },
        kPatience))
        << coordinator->messageText().toStdString();
    EXPECT_EQ(coordinator->messageText().toStdString(), "");
    settle();
    testing::keepScreenshot(onScreen(), QStringLiteral("recording-ended-after-clicks"));
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(focusShownAfterTheMouse(*ring).toStdString(), "")
        << "once the recording made with clicks ended";

    // Before the movie the page names the most it can have; once it is made, the pictures per
    // second it has on average (a still screen is recorded with fewer pictures). In no second of the
    // movie are there more pictures than that most (one more where a second's edges fall between two
    // of them; each is stamped when it was read, so two may stand a little closer than the rate's
    // interval).
    const QRegularExpressionMatch rate =
        QRegularExpression(QStringLiteral("up to (\\d+) fps")).match(promised);
    ASSERT_TRUE(rate.hasMatch()) << "the page said " << promised.toStdString();
    const int most = rate.captured(1).toInt();
    const QString said = hint->text();
    const QRegularExpressionMatch average =
        QRegularExpression(QStringLiteral("has (\\d+) fps on average")).match(said);
    ASSERT_TRUE(average.hasMatch()) << "the page says " << said.toStdString();
    EXPECT_LE(average.captured(1).toInt(), most) << said.toStdString();
    const std::vector<double> times = pictureTimes(coordinator->history().items().front().url.toLocalFile());
    ASSERT_GT(times.size(), 2u);
    const double measured = static_cast<double>(times.size() - 1) / (times.back() - times.front());
    EXPECT_LE(std::abs(average.captured(1).toInt() - measured), std::max(1.5, 0.2 * measured))
        << "the page says " << said.toStdString() << ", the movie has " << measured << " fps";
    std::size_t busiest = 0;
    for (std::size_t first = 0, last = 0; first < times.size(); ++first) {
        while (last < times.size() && times[last] < times[first] + 1.0) {
            ++last;
        }
        busiest = std::max(busiest, last - first);
    }
    EXPECT_LE(busiest, static_cast<std::size_t>(most + 1))
        << busiest << " pictures in one second of a movie the page said has up to " << most << " a second";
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

template <typename T = QWidget>
T* shownChild(QWidget* root, const QString& name) {
    for (T* child : root->findChildren<T*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// After the mouse no mark shows where the keyboard is: on the downloads page once "Add Links" was
// clicked (the button turns off and passes the focus on), and on the recording page once a
// recording made with clicks has ended. And what the keyboard reaches is in view: on the account
// page, Shift+Tab from the first entry reaches the page's last control below the fold, and Tab
// round to the entry and on reaches its first, the page scrolled up with its title whole.
TEST_F(RunningApplication, NoMarkStaysBehindTheMouseAndWhatTheKeyboardReachesIsInView) {
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    QWidget* downloads = showRunning(QStringLiteral("utility.downloads"));
    auto* links = downloads->findChild<QPlainTextEdit*>(QStringLiteral("downloadsLinkField"));
    auto* add = downloads->findChild<QPushButton*>(QStringLiteral("downloadsAddLinks"));
    ASSERT_TRUE(links != nullptr && add != nullptr);
    ASSERT_TRUE(clickOn(links));
    ASSERT_TRUE(waitUntil([&] { return links->hasFocus(); }));
    // A file on a loopback port where nothing listens: it fails at once and reaches no one.
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("http://127.0.0.1:9/notes.bin")}));
    ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); })) << "the typed link did not arrive";
    // Out of the field to the button with the keyboard, and then a click on it: the button turns
    // off and passes the focus on to "Add Torrent File…".
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+Tab")));
    ASSERT_TRUE(waitUntil([&] { return add->hasFocus(); })) << "Ctrl+Tab did not leave the field";
    ASSERT_TRUE(clickOn(add));
    ASSERT_TRUE(waitUntil([&] { return links->toPlainText().isEmpty(); })) << "Add Links added nothing";
    settle();
    testing::keepScreenshot(onScreen(), QStringLiteral("mouse-after-add-links"));
    EXPECT_EQ(focusShownAfterTheMouse(*ring).toStdString(), "") << "after a click on Add Links";

    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            const std::string where = " at " + std::to_string(size.width()) + " in " +
                                      AppLanguage(language).rawValue().toStdString();
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            QWidget* account = showRunning(QStringLiteral("account"));
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            QCoreApplication::sendPostedEvents();
            sidebar()->rowFor(QStringLiteral("control"))->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([] { return focusedRow() != nullptr; }));
            ASSERT_TRUE(pressKeys(QStringLiteral("shift+Tab")));
            ASSERT_TRUE(waitUntil([&] { return account->isAncestorOf(QApplication::focusWidget()); }))
                << "Shift+Tab from the first entry did not reach the page but "
                << (QApplication::focusWidget() ? describeWidget(QApplication::focusWidget()).toStdString()
                                                : "nothing")
                << where;
            settle();
            QWidget* last = QApplication::focusWidget();
            testing::keepScreenshot(onScreen(), QStringLiteral("keyboard-account-shift-tab-%1-%2")
                                                    .arg(AppLanguage(language).rawValue())
                                                    .arg(size.width()));
            EXPECT_TRUE(inViewOfItsScrollingAreas(last))
                << describeWidget(last).toStdString() << " has the keyboard out of view" << where;
            EXPECT_EQ(ring->target(), last) << "no ring on " << describeWidget(last).toStdString() << where;
            // Round to the entry and on to the first control: the page scrolled back up shows its
            // title whole above it, not cut or hidden by where the page was left.
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            ASSERT_TRUE(waitUntil([] { return focusedRow() != nullptr; })) << "Tab from the last control" << where;
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            ASSERT_TRUE(waitUntil([&] { return account->isAncestorOf(QApplication::focusWidget()); }))
                << "Tab from the entry did not reach the page" << where;
            settle();
            QWidget* first = QApplication::focusWidget();
            testing::keepScreenshot(onScreen(), QStringLiteral("keyboard-account-tab-back-%1-%2")
                                                    .arg(AppLanguage(language).rawValue())
                                                    .arg(size.width()));
            EXPECT_EQ(first, firstControlIn(account)) << describeWidget(first).toStdString() << where;
            EXPECT_TRUE(inViewOfItsScrollingAreas(first))
                << describeWidget(first).toStdString() << " has the keyboard out of view" << where;
            auto* title = shownChild<QLabel>(account, QStringLiteral("account-title"));
            ASSERT_NE(title, nullptr) << where;
            EXPECT_EQ(title->visibleRegion().boundingRect(), title->rect())
                << "the title shows " << title->visibleRegion().boundingRect().height() << " of its "
                << title->height() << " px" << where;
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Whether `widget` shows whole: all of it drawn (nothing clipped by what holds it) and inside
// `page`.
bool shownWholeIn(QWidget* widget, QWidget* page) {
    const QRect within(widget->mapTo(page, QPoint(0, 0)), widget->size());
    return widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect() &&
           page->rect().contains(within);
}

// The counts Text Compare's summary row shows ("1 added", "0 removed", "0 modified").
QList<QWidget*> shownCountsOf(QWidget* summaryRow) {
    QList<QWidget*> shown;
    for (QWidget* part : summaryRow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (part->isVisible()) {
            shown.append(part);
        }
    }
    return shown;
}

bool pointerTo(QWidget* widget) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

// Whether `label` shows its whole text: as high as its wrapped lines need, and not cut by what
// holds it or by the window.
bool sentenceShownWhole(QLabel* label, QWidget* window) {
    return label != nullptr && label->height() >= label->heightForWidth(label->width()) &&
           shownWholeIn(label, window);
}

// Git's Files tab as a user meets it in the running application at the window's smallest size
// and at 1024 x 700, in both languages: a file that is not text shows its file information with
// its symbol drawn and its title and reason whole; the repository's folder removed outside the
// application takes the listed files away at the page's own next refresh (no file of it is left
// to click), the tab says why, whole; once the folder is back the tree lists it again.
TEST_F(RunningApplication, GitsFilesTabFollowsTheFolderAndShowsWhatItSaysWhole) {
    const QString folder = home_->path() + QStringLiteral("/Projects/lantern-notes");
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        const QLocale locale(AppLanguage(language).rawValue());
        const auto text = [&](const char* key) {
            return localizedStringForLocale(QString::fromUtf8(key), locale);
        };
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            const QString where =
                QStringLiteral("%1-%2").arg(AppLanguage(language).rawValue()).arg(size.width());
            SCOPED_TRACE(where.toStdString());
            QWidget* page = showRunning(QStringLiteral("git"));
            ASSERT_NE(page, nullptr);
            // The scope cards say which computer whole, wrapped where the page is narrow.
            settle();
            for (const char* name : {"gitLocalScope", "gitRemoteScope"}) {
                auto* card = shownChild<GitScopeCard>(page, QString::fromLatin1(name));
                ASSERT_NE(card, nullptr) << name;
                EXPECT_FALSE(card->cutsText())
                    << name << ": " << card->title().toStdString() << " / " << card->detail().toStdString()
                    << " at " << card->width() << " x " << card->height();
                EXPECT_TRUE(shownWholeIn(card, window_)) << describeWidget(card).toStdString();
            }
            testing::keepScreenshot(onScreen(), QStringLiteral("git-scope-cards-") + where);
            auto* tabs = shownChild<QTabBar>(page, QStringLiteral("gitWorkspaceTab"));
            ASSERT_NE(tabs, nullptr);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            auto* files = page->findChild<GitFilesView*>();
            ASSERT_NE(files, nullptr);
            ASSERT_TRUE(waitUntil(
                [&] { return files->isVisible() && files->itemFor(QStringLiteral("notes.txt")); }, kPatience))
                << "the Files tab lists nothing";
            const auto click = [&](QTreeWidgetItem* item) {
                QTreeWidget* tree = files->tree();
                tree->scrollToItem(item);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            };

            // A file that is not text: its file information, its sheet drawn.
            const QByteArray notText = QByteArray("\x89PNG\0\0\x01", 7) + "binary";
            testing::writeFile(folder + QStringLiteral("/cover.bin"), notText);
            shownChild<QPushButton>(page, QStringLiteral("gitFilesRefresh"))->click();
            QTreeWidgetItem* binary = nullptr;
            ASSERT_TRUE(
                waitUntil([&] { return (binary = files->itemFor(QStringLiteral("cover.bin"))); }, kPatience));
            click(binary);
            QLabel* title = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] { return (title = shownChild<QLabel>(page, QStringLiteral("gitFileInfoTitle"))); },
                kPatience))
                << "no file information for a file that is not text";
            settle();
            auto* reason = shownChild<QLabel>(page, QStringLiteral("gitFileInfoReason"));
            ASSERT_NE(reason, nullptr);
            EXPECT_EQ(title->text(), text("File information"));
            EXPECT_EQ(reason->text(), text("Only UTF-8 text with consistent line endings can be edited."));
            EXPECT_TRUE(sentenceShownWhole(title, window_)) << describeWidget(title).toStdString();
            EXPECT_TRUE(sentenceShownWhole(reason, window_)) << describeWidget(reason).toStdString();
            for (auto* icon : page->findChildren<TolmIcon*>()) {
                if (icon->isVisible()) {
                    EXPECT_TRUE(isKnownTolmIcon(icon->name()))
                        << icon->name().toStdString() << " draws a square";
                    if (icon->geometry().intersects(title->geometry()) &&
                        icon->parentWidget() == title->parentWidget()) {
                        ADD_FAILURE()
                            << "the symbol " << icon->name().toStdString() << " stands over the title";
                    }
                }
            }
            testing::keepScreenshot(onScreen(), QStringLiteral("git-file-information-") + where);
            ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/cover.bin")));

            // The folder goes, as a file manager moves it away: the page's own refresh finds it
            // gone, and the tree lists none of its files.
            ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("-moved")));
            QLabel* gone = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    gone = shownChild<QLabel>(page, QStringLiteral("gitFilesError"));
                    return gone != nullptr && !files->itemFor(QStringLiteral("notes.txt"));
                },
                kPatience))
                << "the tree still lists the files of a folder that is gone";
            settle();
            EXPECT_EQ(gone->text(),
                      text("This repository\u2019s folder is missing. Remove it from the list, or "
                           "locate the folder if it moved."));
            EXPECT_TRUE(sentenceShownWhole(gone, window_)) << describeWidget(gone).toStdString();
            EXPECT_EQ(files->itemFor(QStringLiteral("README.md")), nullptr)
                << "a file of the folder that is gone";
            EXPECT_TRUE(shownChild(page, QStringLiteral("gitFilesTryAgain"))) << "no way to ask again";
            EXPECT_EQ(shownChild<QLabel>(page, QStringLiteral("gitFileInfoReason")), nullptr)
                << "the pane still describes a file of the folder that is gone";
            EXPECT_EQ(shownChild<QLabel>(page, QStringLiteral("gitFileInfoTitle")), nullptr)
                << "the pane still describes a file of the folder that is gone";
            testing::keepScreenshot(onScreen(), QStringLiteral("git-files-folder-gone-") + where);

            // It comes back: the tree lists it again, at the page's next refresh.
            ASSERT_TRUE(QDir().rename(folder + QStringLiteral("-moved"), folder));
            EXPECT_TRUE(
                waitUntil([&] { return files->itemFor(QStringLiteral("notes.txt")) != nullptr; }, kPatience))
                << "the tree of the folder that came back lists nothing";
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Git's open file with a word typed and not saved (the red dot, "Unsaved changes"): Ctrl+Q
// through the X server, the tray menu's Quit and a sign-out each ask first, with the file in the
// question and the keyboard on "Keep Editing", so Return keeps the word; leaving the Files tab for
// Changes and coming back keeps it too, in the editor as it was typed.
TEST_F(RunningApplication, GitsOpenFileWithAnUnsavedWordIsAskedAboutAtAQuitAndASignOut) {
    QWidget* page = showRunning(QStringLiteral("git"));
    ASSERT_NE(page, nullptr);
    GitWorkspaceModel* git = window_->content()->model()->gitWorkspaceIfMade();
    ASSERT_NE(git, nullptr);
    GitFileEditorModel& editor = git->fileEditor();
    auto* tabs = shownChild<QTabBar>(page, QStringLiteral("gitWorkspaceTab"));
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    auto* files = page->findChild<GitFilesView*>();
    ASSERT_NE(files, nullptr);
    QTreeWidgetItem* notes = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            return files->isVisible() && (notes = files->itemFor(QStringLiteral("notes.txt"))) != nullptr;
        },
        kPatience))
        << "the Files tab lists nothing";
    files->tree()->scrollToItem(notes);
    QTest::mouseClick(files->tree()->viewport(), Qt::LeftButton, {},
                      files->tree()->visualItemRect(notes).center());
    QPlainTextEdit* text = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            text = shownChild<QPlainTextEdit>(page, QStringLiteral("gitFileText"));
            return text != nullptr && text->toPlainText().startsWith(QStringLiteral("line 1")) &&
                   editor.editable();
        },
        kPatience))
        << "notes.txt did not open";
    ASSERT_TRUE(clickOn(text));
    ASSERT_TRUE(waitUntil([&] { return text->hasFocus(); })) << "the editor did not take the keyboard";
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+End")));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("k"),
                         QStringLiteral("e"), QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("r"),
                         QStringLiteral("e"), QStringLiteral("l")}));
    auto* status = shownChild<QLabel>(page, QStringLiteral("gitFileStatus"));
    ASSERT_TRUE(waitUntil([&] {
        return text->toPlainText().endsWith(QStringLiteral("kestrel")) && editor.dirty() &&
               status != nullptr && status->text() == Localizer::tr("Unsaved changes");
    })) << "the typed word is not an unsaved change";
    const QString where = visiblePath(editor.document()->location());

    // A wrong quit is told here instead of ending the test program.
    bool exited = false;
    app_->delegate().setExit([&] { exited = true; });
    struct Way {
        const char* name;
        std::function<void()> start;
        QString title;
        QString sentence;
        QString windowTitle;  // the title bar's: what the question is about
    };
    const Way ways[] = {
        {"Ctrl+Q", [] { ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+q"))); },
         Localizer::tr("Quit without saving?"),
         Localizer::tr("Unsaved changes in Git are lost when Brimvale quits."), Localizer::tr("Quit")},
        {"the tray's Quit",
         [] {
             // What the tray menu's entry runs; the tray's own menu is built from these.
             for (const MenuEntry& entry : app_->trayMenu().entries()) {
                 if (entry.key == u"Quit Brimvale") {
                     entry.action();
                     return;
                 }
             }
             ADD_FAILURE() << "the tray menu has no Quit";
         },
         Localizer::tr("Quit without saving?"),
         Localizer::tr("Unsaved changes in Git are lost when Brimvale quits."), Localizer::tr("Quit")},
        {"a sign-out", [] { launch(AccountSession::shared().signOut(), [](std::exception_ptr) {}); },
         Localizer::tr("Sign out without saving?"),
         Localizer::tr("Unsaved changes in Git are lost when you sign out."), Localizer::tr("Sign Out")},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ReturnOnTheQuestion answer;
        way.start();
        ASSERT_TRUE(waitUntil(
            [&] {
                return exited || (!answer.asked.isEmpty() && QApplication::activeModalWidget() == nullptr &&
                                  !AccountSession::shared().busy());
            },
            kPatience))
            << "nothing was asked";
        answer.stop();
        ASSERT_FALSE(exited) << "it quit without a word";
        EXPECT_EQ(answer.asked, way.title);
        EXPECT_EQ(answer.titled, way.windowTitle);
        EXPECT_TRUE(answer.said.startsWith(way.sentence)) << answer.said.toStdString();
        EXPECT_TRUE(answer.said.contains(where))
            << "the open file is not named: " << answer.said.toStdString();
        EXPECT_EQ(answer.startsOn.toStdString(), Localizer::tr("Keep Editing").toStdString());
        EXPECT_FALSE(app_->delegate().checkingTermination());
        EXPECT_TRUE(AccountSession::shared().isSignedIn());
        ASSERT_EQ(shownChild<QPlainTextEdit>(page, QStringLiteral("gitFileText")), text) << "the editor went";
        EXPECT_TRUE(text->toPlainText().endsWith(QStringLiteral("kestrel")));
        EXPECT_TRUE(editor.dirty());
    }
    app_->delegate().setExit([] { QCoreApplication::exit(0); });

    // Another tab and back: the word is still there, unsaved.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return !files->isVisible(); }));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    ASSERT_TRUE(waitUntil([&] { return text->isVisible(); }));
    EXPECT_TRUE(text->toPlainText().endsWith(QStringLiteral("kestrel")));
    EXPECT_TRUE(editor.dirty());

    editor.discardDraftAndReload();
    ASSERT_TRUE(waitUntil([&] { return !editor.dirty(); }));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
}

// The capture history's damage notice, as signing in with a damaged index says it, reads whole on
// the Screenshot and Screen Recording pages with "Show in Files" under it, as every damage notice of
// the application offers, at the window's smallest size and at 1024 x 700 in both languages.
TEST_F(RunningApplication, TheCaptureHistorysDamageNoticeReadsWholeWithShowInFiles) {
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    // The copy's name as the store makes it: the index's name, "corrupt-" and a new UUID.
    const QString copy =
        home_->path() + QStringLiteral(
                            "/History/local-322ab9b956183ada66bdf612.corrupt-D3D04664-2288-4932-"
                            "AC3A-67416D42BE41.json");
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        const QString sentence = Localizer::tr(
            "The capture history index was damaged; your saved files are unchanged. The damaged index was "
            "kept beside it as “%@”.",
            QFileInfo(copy).fileName());
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            for (const char* id : {"utility.screenshot", "utility.recording"}) {
                const QString where = QStringLiteral("%1-%2-%3")
                                          .arg(QString::fromLatin1(id).section(u'.', 1))
                                          .arg(AppLanguage(language).rawValue())
                                          .arg(size.width());
                SCOPED_TRACE(where.toStdString());
                QWidget* page = showRunning(QString::fromLatin1(id));
                ASSERT_NE(page, nullptr);
                coordinator->setMessage(sentence, copy);
                settle();
                auto* shown = shownChild<WrappedSentence>(page, QStringLiteral("messageText"));
                ASSERT_NE(shown, nullptr) << "the notice does not show";
                EXPECT_EQ(shown->text(), sentence);
                EXPECT_LE(shown->heightForWidth(shown->width()), shown->height()) << "the sentence is cut";
                EXPECT_TRUE(shownWholeIn(shown, window_)) << describeWidget(shown).toStdString();
                auto* reveal = shownChild<QPushButton>(page, QStringLiteral("revealMessageFile"));
                ASSERT_NE(reveal, nullptr) << "no Show in Files under the notice";
                EXPECT_EQ(reveal->text(), Localizer::tr("Show in Finder"));
                EXPECT_TRUE(shownWholeIn(reveal, window_)) << describeWidget(reveal).toStdString();
                EXPECT_TRUE(window_->currentPage()->height() <= window_->height())
                    << "the page grew past the window";
                testing::keepScreenshot(onScreen(), QStringLiteral("capture-history-damaged-") + where);
                coordinator->setMessage(std::nullopt);
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// The parts of pages that a window at its smallest (880 x 620) or at 1024 x 700 cramped, in
// English and Chinese, each in its running page: the Git change preview keeps a hunk's lines in
// view and its picked row names README.md whole beside "Discard"; the API debugger's failed
// request reads its status whole, its one tab is not cut by the controls beside it and its
// address field holds its example address; the terminal's three tabs need no arrows while the
// tab line has room; the Tasks footer counts one task in the singular; the Screenshot page shows
// its latest capture whole under its label; Text Compare's counts stand whole.
TEST_F(RunningApplication, CrampedPartsOfThePagesShowWholeAtBothSizesInBothLanguages) {
    testing::ApiTestServers servers;
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    coordinator->settings().setScreenshotDelay(0);
    bool prepared = false;
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        const QLocale locale(AppLanguage(language).rawValue());
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            const QString where =
                QStringLiteral("%1-%2").arg(AppLanguage(language).rawValue()).arg(size.width());
            SCOPED_TRACE(where.toStdString());

            // Git: README.md picked, the pointer over its row.
            QWidget* git = showRunning(QStringLiteral("git"));
            ASSERT_NE(git, nullptr);
            git->findChild<QTabBar*>(QStringLiteral("gitWorkspaceTab"))->setCurrentIndex(0);
            settle();
            QWidget* readme = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] { return (readme = shownChild(git, QStringLiteral("gitUnstagedRow:README.md"))); },
                kPatience));
            git->findChild<GitChangeListPane*>()->ensureWidgetVisible(readme);
            QTest::mouseClick(readme->findChild<GitChangePathButton*>(), Qt::LeftButton);
            auto* diff = git->findChild<GitDiffView*>();
            ASSERT_TRUE(
                waitUntil([&] { return diff->text().contains(QStringLiteral("+Ninth of")); }, kPatience));
            // The pointer comes onto the row from the sidebar, as a mouse would. Each move is
            // made once the window has seen the one before: two moves the window reads at once
            // come to it as the last alone, and the row would not be entered from anywhere.
            auto* sidebarColumn = window_->findChild<QWidget*>(QStringLiteral("sidebarColumn"));
            ASSERT_TRUE(pointerTo(sidebarColumn));
            ASSERT_TRUE(waitUntil([&] { return sidebarColumn->underMouse(); }, kPatience))
                << "the pointer did not reach the sidebar";
            readme = shownChild(git, QStringLiteral("gitUnstagedRow:README.md"));
            ASSERT_NE(readme, nullptr);
            ASSERT_TRUE(pointerTo(readme));
            ASSERT_TRUE(waitUntil(
                [&] {
                    readme = shownChild(git, QStringLiteral("gitUnstagedRow:README.md"));
                    return readme != nullptr &&
                           shownChild(readme, QStringLiteral("gitDiscardFile")) != nullptr;
                },
                kPatience))
                << "no Discard under the pointer";
            settle();
            readme = shownChild(git, QStringLiteral("gitUnstagedRow:README.md"));
            EXPECT_EQ(readme->findChild<GitChangePathButton*>()->shownLines(),
                      QStringList{QStringLiteral("README.md")});
            EXPECT_GE(git_testing::changedLinesInView(*diff), 3) << "a preview " << diff->height() << " high";
            EXPECT_EQ(testing::describeWindows(testing::windowsInTheWayOf(*window_)), "")
                << "windows over the Git page";
            testing::keepScreenshot(onScreen(), QStringLiteral("cramped-%1-git").arg(where));

            // API debugger: a request answered 404, the only tab, its address field.
            QWidget* api = showRunning(QStringLiteral("utility.apiClient"));
            ASSERT_NE(api, nullptr);
            if (!prepared) {
                // Tabs an earlier test of this run opened (its sheets) go first: this one is about
                // the only tab.
                for (int left = 8; left > 0; --left) {
                    auto* close = shownChild<QAbstractButton>(api, QStringLiteral("apiTabClose"));
                    if (close == nullptr) {
                        break;
                    }
                    const QPointer<QAbstractButton> closing(close);
                    close->click();
                    ASSERT_TRUE(waitUntil([&] { return closing.isNull() || !closing->isVisible(); }))
                        << "a tab did not close";
                }
                QAbstractButton* http = nullptr;
                ASSERT_TRUE(waitUntil([&] {
                    return (http = shownChild<QAbstractButton>(api, QStringLiteral("apiEmptyNew_http")));
                })) << "the debugger still has a tab";
                http->click();
                QLineEdit* field = nullptr;
                ASSERT_TRUE(waitUntil(
                    [&] { return (field = shownChild<QLineEdit>(api, QStringLiteral("apiURLField"))); },
                    kPatience));
                field->setFocus();
                QTest::keyClicks(field, servers.url(QStringLiteral("http"), QStringLiteral("/status/404")));
                QTest::keyClick(field, Qt::Key_Return);
                ASSERT_TRUE(
                    waitUntil([&] { return shownChild(api, QStringLiteral("apiHistorySummary")) != nullptr; },
                              kPatience));
            }
            settle();
            auto* summary = shownChild<TasksElidedLabel>(api, QStringLiteral("apiHistorySummary"));
            ASSERT_NE(summary, nullptr);
            EXPECT_EQ(summary->text(), QStringLiteral("404 Not Found"));
            auto* date = shownChild<QLabel>(api, QStringLiteral("apiHistoryDate"));
            ASSERT_NE(date, nullptr);
            EXPECT_GE(date->width(), date->sizeHint().width()) << date->text().toStdString();
            auto* tab = shownChild(api, QStringLiteral("apiTab"));
            ASSERT_NE(tab, nullptr);
            EXPECT_TRUE(
                shownWholeIn(tab, api->findChild<QScrollArea*>(QStringLiteral("apiTabs"))->viewport()))
                << "a tab " << tab->width() << " wide";
            auto* address = shownChild<QLineEdit>(api, QStringLiteral("apiURLField"));
            ASSERT_NE(address, nullptr);
            EXPECT_GE(address->width(), address->fontMetrics().horizontalAdvance(
                                            QStringLiteral("https://api.example.com/users")) +
                                            16);
            testing::keepScreenshot(onScreen(), QStringLiteral("cramped-%1-api").arg(where));

            // Terminal: three tabs.
            QWidget* terminal = showRunning(QStringLiteral("terminal"));
            ASSERT_NE(terminal, nullptr);
            QTabBar* shells = nullptr;
            for (QTabBar* bar : terminal->findChildren<QTabBar*>()) {
                shells = bar->isVisible() ? bar : shells;
            }
            ASSERT_NE(shells, nullptr);
            while (shells->count() < 3) {
                const int before = shells->count();
                QTest::mouseClick(terminal->findChild<QToolButton*>(QStringLiteral("terminalAddTab")),
                                  Qt::LeftButton);
                ASSERT_TRUE(waitUntil([&] { return shells->count() > before; }, kPatience));
            }
            settle();
            QWidget* line = shells->parentWidget();
            const QMargins margins = line->layout()->contentsMargins();
            if (shells->sizeHint().width() <= line->width() - margins.left() - margins.right()) {
                for (QToolButton* arrow : shells->findChildren<QToolButton*>()) {
                    EXPECT_FALSE(arrow->isVisible()) << "the tabs scroll while their line has room";
                }
            }
            testing::keepScreenshot(onScreen(), QStringLiteral("cramped-%1-terminal").arg(where));

            // Tasks: one task, added through the page.
            QWidget* tasks = showRunning(QStringLiteral("tasks"));
            ASSERT_NE(tasks, nullptr);
            if (!prepared) {
                // The first task, through the empty page's button and the create sheet.
                auto* first = shownChild<QAbstractButton>(tasks, QStringLiteral("createFirstTask"));
                ASSERT_NE(first, nullptr) << "the account has tasks already";
                first->click();
                TasksCreateView* sheet = nullptr;
                ASSERT_TRUE(waitUntil(
                    [&] {
                        for (QWidget* top : QApplication::topLevelWidgets()) {
                            if (auto* found = qobject_cast<TasksCreateView*>(top);
                                found && found->isVisible()) {
                                sheet = found;
                            }
                        }
                        return sheet != nullptr;
                    },
                    kPatience));
                QTest::keyClicks(sheet->titleField()->editor(), QStringLiteral("Water the plants"));
                ASSERT_TRUE(sheet->createButton()->isEnabled());
                sheet->createButton()->click();
            }
            QLabel* counts = nullptr;
            ASSERT_TRUE(
                waitUntil([&] { return (counts = shownChild<QLabel>(tasks, QStringLiteral("tasksCounts"))); },
                          kPatience));
            EXPECT_EQ(counts->text(), language == AppLanguage::english
                                          ? QStringLiteral("1 task · 0 completed")
                                          : QStringLiteral("1 个任务 · 0 个已完成"));
            testing::keepScreenshot(onScreen(), QStringLiteral("cramped-%1-tasks").arg(where));

            // Screenshot: a capture of the display, taken with its card.
            QWidget* screenshots = showRunning(QStringLiteral("utility.screenshot"));
            ASSERT_NE(screenshots, nullptr);
            if (!prepared) {
                const std::size_t before = coordinator->history().items().size();
                screenshots->findChild<QAbstractButton*>(QStringLiteral("utilitiesCapture.display"))->click();
                ASSERT_TRUE(waitUntil(
                    [] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; },
                    kPatience));
                QWidget* overlay = shownWindow(QStringLiteral("utilityCaptureSelection"));
                const QPoint onOverlay = overlay->mapToGlobal(overlay->rect().center());
                ASSERT_TRUE(
                    xdotool({QStringLiteral("mousemove"), QString::number(onOverlay.x()),
                             QString::number(onOverlay.y()), QStringLiteral("click"), QStringLiteral("1")}));
                ASSERT_TRUE(waitUntil(
                    [&] { return coordinator->history().items().size() > before && !coordinator->isBusy(); },
                    kPatience))
                    << coordinator->messageText().toStdString();
                ASSERT_TRUE(waitUntil([&] { return window_->isVisible(); }, kPatience));
                // The capture's card floats over the screen's corner for ten seconds, over the
                // window at 1024 x 700: closed with its button, it leaves the pages below in view.
                ASSERT_TRUE(waitUntil(
                    [] { return shownWindow(QStringLiteral("utilityPreviewPanel")) != nullptr; }, kPatience))
                    << "the capture shows no preview";
                ASSERT_EQ(testing::closeShownPreviewCard(kPatience).toStdString(), "");
                window_->raise();
                window_->activateWindow();
                screenshots = showRunning(QStringLiteral("utility.screenshot"));
            }
            QWidget* dock = nullptr;
            QAbstractButton* recent = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    dock = shownChild(screenshots, QStringLiteral("utilitiesScreenshotRecent"));
                    const auto tiles =
                        dock != nullptr ? dock->findChildren<QAbstractButton*>() : QList<QAbstractButton*>();
                    recent = nullptr;
                    for (QAbstractButton* tile : tiles) {
                        recent = tile->objectName().startsWith(QLatin1String("captureRecent.")) &&
                                         tile->isVisible()
                                     ? tile
                                     : recent;
                    }
                    return recent != nullptr;
                },
                kPatience));
            settle();
            EXPECT_TRUE(shownWholeIn(recent, screenshots)) << "the capture's tile is cut";
            QLabel* label = nullptr;
            for (QLabel* candidate : dock->findChildren<QLabel*>()) {
                label = candidate->isVisible() && candidate->text() == localizedStringForLocale(
                                                                           QStringLiteral("Recent"), locale)
                            ? candidate
                            : label;
            }
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(shownWholeIn(label, screenshots));
            // Where the label's text is drawn, which a tall label centres in its height.
            const QRect text =
                QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                    label->fontMetrics().size(0, label->text()), label->contentsRect());
            const int labelBottom = label->mapTo(screenshots, text.bottomLeft()).y();
            const int tileTop = recent->mapTo(screenshots, QPoint(0, 0)).y();
            EXPECT_LE(labelBottom, tileTop);
            EXPECT_LE(tileTop - labelBottom, 20) << "the label stands apart from its capture";
            testing::keepScreenshot(onScreen(), QStringLiteral("cramped-%1-screenshot").arg(where));

            // Text Compare: one line changed.
            QWidget* compare = showRunning(QStringLiteral("utility.textDiff"));
            ASSERT_NE(compare, nullptr);
            if (!prepared) {
                QApplication::clipboard()->setText(QStringLiteral("alpha\nbeta\ngamma\n"));
                compare->findChild<QAbstractButton*>(QStringLiteral("textDiffPasteOriginal"))->click();
                QApplication::clipboard()->setText(QStringLiteral("alpha\nBETA\ngamma\n"));
                compare->findChild<QAbstractButton*>(QStringLiteral("textDiffPasteChanged"))->click();
            }
            QWidget* summaryRow = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] { return (summaryRow = shownChild(compare, QStringLiteral("textDiffSummary"))); },
                kPatience));
            settle();
            const QList<QWidget*> compareCounts = shownCountsOf(summaryRow);
            for (QWidget* part : compareCounts) {
                EXPECT_GE(part->width(), part->sizeHint().width()) << part->accessibleName().toStdString();
            }
            EXPECT_EQ(compareCounts.size(), 3);
            testing::keepScreenshot(onScreen(), QStringLiteral("cramped-%1-compare").arg(where));
            prepared = true;
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Text Compare in the running window at its smallest size: a 10 MB file dropped on the Changed
// side loads while the window keeps answering (the old page drew nothing and took no input for
// seconds), letters typed meanwhile through the X server land in Original, also as the file's text
// arrives and the page turns to the comparison, and the counts of
// 550,000 additions stand whole at both sizes in both languages, the second after a live switch.
TEST_F(RunningApplication, TextCompareLoadsATenMegabyteFileWhileTheWindowKeepsAnswering) {
    constexpr int kLines = 550'001;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes;
        bytes.reserve(kLines * 19);
        for (int i = 0; i < kLines; ++i) {
            bytes += QByteArray::number(i).rightJustified(18, '0') + '\n';
        }
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    auto* page = qobject_cast<TextDiffWorkspaceView*>(showRunning(QStringLiteral("utility.textDiff")));
    ASSERT_NE(page, nullptr);
    if (auto* clear = shownChild<QAbstractButton>(page, QStringLiteral("textDiffClear")); clear && clear->isEnabled()) {
        clear->click();
    }
    ASSERT_TRUE(waitUntil([&] { return shownChild(page, QStringLiteral("textDiffOriginalEditor")) != nullptr; },
                          kPatience));
    auto* original = page->editors()->original()->textView();
    window_->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window_; }, kPatience));
    QTest::mouseClick(original->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == original; }, kPatience));

    // Turns of the window's loop that came round while the file loaded: the old page took none
    // for seconds. How long a turn takes is the bench's figure (bench/diff_load_bench).
    int turnsWhileLoading = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { turnsWhileLoading += page->model()->loading().empty() ? 0 : 1; });
    ticks.start();
    const QString done = QStringLiteral("big.txt \u00B7 %1 lines").arg(kLines);
    ASSERT_TRUE(page->handleDrop({QUrl::fromLocalFile(path)}, TextDiffModel::Side::changed));
    EXPECT_EQ(page->subtitle(TextDiffModel::Side::changed), QStringLiteral("Loading…"));
    // Typed key by key through the X server while the file loads and on past its text's arrival,
    // which turns the page to the comparison: each key lands in Original before the next goes.
    QString typed;
    int afterArrival = 0;
    while (afterArrival < 4 && typed.size() < 2'000) {
        afterArrival += page->model()->loading().empty() ? 1 : 0;
        const QChar letter(static_cast<char16_t>(u'a' + typed.size() % 26));
        QProcess typing;
        typing.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QString(letter)});
        ASSERT_TRUE(waitUntil([&] { return typing.state() == QProcess::NotRunning; }, kPatience));
        typed += letter;
        ASSERT_TRUE(waitUntil([&] { return page->editors()->original()->text() == typed; }, kPatience))
            << page->editors()->original()->text().toStdString() << " after " << typed.toStdString();
    }
    ASSERT_TRUE(waitUntil([&] { return page->subtitle(TextDiffModel::Side::changed) == done && !page->summaryText().isEmpty(); },
                          std::chrono::seconds(120)));
    settle();
    ticks.stop();
    EXPECT_GE(turnsWhileLoading, 20);
    EXPECT_EQ(page->model()->originalText().toStdString(), typed.toStdString());
    // The typing stopped: the page turns to the comparison.
    ASSERT_TRUE(waitUntil([&] { return shownChild(page, QStringLiteral("textDiffResult")) != nullptr; }, kPatience));

    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            const QString where = QStringLiteral("%1-%2").arg(AppLanguage(language).rawValue()).arg(size.width());
            SCOPED_TRACE(where.toStdString());
            QWidget* summaryRow = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    page = qobject_cast<TextDiffWorkspaceView*>(showRunning(QStringLiteral("utility.textDiff")));
                    return page != nullptr && (summaryRow = shownChild(page, QStringLiteral("textDiffSummary")));
                },
                kPatience));
            settle();
            const QList<QWidget*> counts = shownCountsOf(summaryRow);
            for (QWidget* part : counts) {
                EXPECT_GE(part->width(), part->sizeHint().width()) << part->accessibleName().toStdString();
                EXPECT_TRUE(shownWholeIn(part, window_)) << part->accessibleName().toStdString();
            }
            EXPECT_EQ(counts.size(), 3);
            EXPECT_TRUE(page->summaryText().startsWith(Localizer::tr("%lld added", kLines - 1)))
                << page->summaryText().toStdString();
            testing::keepScreenshot(onScreen(), QStringLiteral("text-compare-large-%1").arg(where));
        }
    }
    app_->language().setLanguage(AppLanguage::english);
    shownChild<QAbstractButton>(page, QStringLiteral("textDiffClear"))->click();
}

// Text Compare emptied with its Clear button when it holds anything, its editors shown.
bool clearedToItsEditors(QWidget& page) {
    if (auto* clear = shownChild<QAbstractButton>(&page, QStringLiteral("textDiffClear"));
        clear && clear->isEnabled()) {
        clear->click();
    }
    return waitUntil([&] { return shownChild(&page, QStringLiteral("textDiffChangedEditor")) != nullptr; },
                     kPatience);
}

// Original's folder button clicked through the X server; true once its dialog shows with the
// keyboard in the name field.
bool openPanelOfOriginal(QWidget& page, QFileDialog*& dialog, QLineEdit*& name) {
    auto* open = shownChild<QAbstractButton>(&page, QStringLiteral("textDiffOpenOriginal"));
    return open != nullptr && clickOn(open) &&
           waitUntil(
               [&] {
                   dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                   name = dialog != nullptr ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                                            : nullptr;
                   return name != nullptr && name->hasFocus();
               },
               kPatience);
}

// Text Compare in the running window: a 9.5 MB file of wrapping lines chosen for Original through
// Open File…'s dialog, its path typed while the completer's list shows, and at once after Return a
// click on Changed and a word typed. The list still held the pointer and the keyboard while the
// window answered Return, so the click went to it and the word to where the closed dialog gave the
// keyboard back (the sidebar's entry); now the word lands whole in Changed, the file's text in
// Original, and once the typing stops the page shows the comparison.
TEST_F(RunningApplication, AWordTypedIntoTextComparesOtherSideAtOnceAfterAFileIsChosenLandsThere) {
    const QByteArray bytes =
        text_diff_testing::shapeTexts(text_diff_testing::LoadShape::wrappingLines, 9'500'000).loaded;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    ASSERT_TRUE(testing::resizeShownWindow(*window_, QSize(1024, 700)));
    auto* page = qobject_cast<TextDiffWorkspaceView*>(showRunning(QStringLiteral("utility.textDiff")));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(clearedToItsEditors(*page));
    settle();
    QFileDialog* dialog = nullptr;
    QLineEdit* name = nullptr;
    ASSERT_TRUE(openPanelOfOriginal(*page, dialog, name));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"),
                         QStringLiteral("--delay"), QStringLiteral("15"), path}));
    ASSERT_TRUE(waitUntil([&] { return name->text() == path; }, kPatience));
    ASSERT_TRUE(waitUntil(
        [&] { return name->completer() != nullptr && name->completer()->popup()->isVisible(); }, kPatience))
        << "the completer's list does not show";

    auto* changed = page->editors()->changed()->textView()->viewport();
    const QPoint at = changed->mapToGlobal(changed->rect().center());
    const QString word = QStringLiteral("qfbe kept");
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("mousemove"),
                         QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                         QStringLiteral("1"), QStringLiteral("type"), QStringLiteral("--delay"),
                         QStringLiteral("15"), word}));
    const QString done = QStringLiteral("chosen.txt \u00B7 %1 lines").arg(bytes.count('\n'));
    ASSERT_TRUE(waitUntil(
        [&] {
            return page->subtitle(TextDiffModel::Side::original) == done && !page->model()->isComparing() &&
                   page->model()->result() != nullptr;
        },
        std::chrono::seconds(120)))
        << page->subtitle(TextDiffModel::Side::original).toStdString() << "; Changed holds "
        << page->editors()->changed()->text().toStdString();
    EXPECT_EQ(page->editors()->changed()->text().toStdString(), word.toStdString());
    EXPECT_EQ(page->model()->changedText().toStdString(), word.toStdString());
    EXPECT_TRUE(page->model()->originalText().toLatin1() == bytes)
        << "Original holds other text than the file";
    // The typing stopped: the page turns to the comparison.
    EXPECT_TRUE(
        waitUntil([&] { return shownChild(page, QStringLiteral("textDiffResult")) != nullptr; }, kPatience));
    shownChild<QAbstractButton>(page, QStringLiteral("textDiffClear"))->click();
}

// Text Compare in the running window at its smallest size: two large files chosen together for
// Original in its folder button's dialog, their names typed as `"a.txt" "b.txt"` through the X
// server and Return, while both sides hold words typed before. Each time the loop comes round no
// count shows but that of the words before (while both are still held) and, once both files are
// compared and whole in their editors, that of the files: the first file's count beside the word
// showed while Changed said "Loading…", and with two million lines a count while both sides did.
// Both files load, one into each side; a second file that cannot be read is said, and no count
// of the first beside the word typed before shows.
TEST_F(RunningApplication, TwoLargeFilesChosenTogetherInTheDialogBothLoadAndNoFalseCountShows) {
    const struct {
        const char* name;
        QByteArray first;
        QByteArray second;
    } pairs[] = {
        {"10 MB of letters", QByteArray(10'000'000, 'q'),
         QByteArray(9'999'000, 'q') + QByteArray(1'000, 'z')},
        {"10 MB of control characters",
         text_diff_testing::shapeTexts(text_diff_testing::LoadShape::controlCharacters, 10'000'000).loaded,
         text_diff_testing::shapeTexts(text_diff_testing::LoadShape::controlCharacters, 9'990'000).loaded +
             "end"},
        {"10 MB of short lines",
         text_diff_testing::shapeTexts(text_diff_testing::LoadShape::wrappingLines, 10'000'000).loaded,
         text_diff_testing::shapeTexts(text_diff_testing::LoadShape::wrappingLines, 9'990'000).loaded},
        {"2,000,000 lines",
         text_diff_testing::shapeTexts(text_diff_testing::LoadShape::shortLines, 10'000'000).loaded,
         text_diff_testing::shapeTexts(text_diff_testing::LoadShape::shortLines, 9'999'000).loaded},
        {"two copies of 10 MiB of letters", QByteArray(10'485'760, 'q'), QByteArray(10'485'760, 'q')},
        {"two copies of 10 MiB of control characters",
         text_diff_testing::shapeTexts(text_diff_testing::LoadShape::controlCharacters, 10'485'760)
             .loaded.left(10'485'760),
         text_diff_testing::shapeTexts(text_diff_testing::LoadShape::controlCharacters, 10'485'760)
             .loaded.left(10'485'760)},
        {"10 MB of letters beside a file too large to compare", QByteArray(10'000'000, 'q'),
         QByteArray(11'000'000, 'q')},
    };
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.name);
        QTemporaryDir dir;
        for (const auto& [name, bytes] :
             {std::pair{"a.txt", &pair.first}, std::pair{"b.txt", &pair.second}}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(*bytes), bytes->size());
        }
        auto* page = qobject_cast<TextDiffWorkspaceView*>(showRunning(QStringLiteral("utility.textDiff")));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(clearedToItsEditors(*page));
        settle();
        ASSERT_TRUE(clickOn(page->editors()->changed()->textView()->viewport()));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("earlier")}));
        ASSERT_TRUE(waitUntil([&] { return page->model()->changedText() == u"earlier"; }, kPatience));
        ASSERT_TRUE(clickOn(page->editors()->original()->textView()->viewport()));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("before")}));
        ASSERT_TRUE(waitUntil([&] { return page->model()->originalText() == u"before"; }, kPatience));

        QFileDialog* dialog = nullptr;
        QLineEdit* name = nullptr;
        ASSERT_TRUE(openPanelOfOriginal(*page, dialog, name));
        // The folder first, as a person goes there, then the two names.
        ASSERT_TRUE(
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"),
                     QStringLiteral("--delay"), QStringLiteral("10"), dir.path() + QLatin1Char('/')}));
        ASSERT_TRUE(waitUntil([&] { return name->text() == dir.path() + QLatin1Char('/'); }, kPatience));
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(
            waitUntil([&] { return QFileInfo(dialog->directory().absolutePath()) == QFileInfo(dir.path()); },
                      kPatience));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"),
                             QStringLiteral("--delay"), QStringLiteral("10"),
                             QStringLiteral("\"a.txt\" \"b.txt\"")}));
        ASSERT_TRUE(waitUntil([&] { return name->text() == u"\"a.txt\" \"b.txt\""; }, kPatience));

        // What the page says each time the loop comes round, from the Return on: the counts of
        // the texts before while both are still held, then none until both files are compared
        // and in their editors.
        const QString before = page->summaryText();
        const QString heldOriginal = page->model()->originalText();
        const QString heldChanged = page->model()->changedText();
        QStringList falseCounts;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const QString summary = page->summaryText();
            if (summary.isEmpty()) {
                return;
            }
            const bool loading = page->subtitle(TextDiffModel::Side::original) == u"Loading…" ||
                                 page->subtitle(TextDiffModel::Side::changed) == u"Loading…";
            const bool ofTheFiles = page->model()->originalText().size() == pair.first.size() &&
                                    page->model()->changedText().size() == pair.second.size();
            const bool ofTheTextsBefore = summary == before &&
                                          page->model()->originalText() == heldOriginal &&
                                          page->model()->changedText() == heldChanged;
            const QString seen = summary + QStringLiteral(" [%1 | %2]")
                                               .arg(page->subtitle(TextDiffModel::Side::original),
                                                    page->subtitle(TextDiffModel::Side::changed));
            if (!ofTheTextsBefore && (loading || !ofTheFiles) && !falseCounts.contains(seen)) {
                falseCounts << seen;
            }
        });
        probe.start();
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        const auto lines = [](const QByteArray& bytes) {
            const qsizetype count = bytes.count('\n') + (bytes.endsWith('\n') ? 0 : 1);
            return count == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(count);
        };
        const QString first = QStringLiteral("a.txt \u00B7 ") + lines(pair.first);
        const QString second = QStringLiteral("b.txt \u00B7 ") + lines(pair.second);
        const bool secondRead = pair.second.size() <= 10'485'760;
        const QString refused = QStringLiteral("b.txt \u00B7 Files larger than 10 MB can't be compared.");
        const bool loaded = waitUntil(
            [&] {
                if (!page->model()->loading().empty() || page->model()->isComparing() ||
                    page->subtitle(TextDiffModel::Side::original) != first) {
                    return false;
                }
                if (!secondRead) {
                    return page->bannerLines().contains(refused);
                }
                return page->subtitle(TextDiffModel::Side::changed) == second &&
                       !page->summaryText().isEmpty();
            },
            std::chrono::seconds(120));
        settle();
        probe.stop();
        EXPECT_TRUE(loaded) << page->subtitle(TextDiffModel::Side::original).toStdString() << " | "
                            << page->subtitle(TextDiffModel::Side::changed).toStdString() << " | "
                            << page->summaryText().toStdString() << " | "
                            << page->bannerLines().join(u'/').toStdString();
        EXPECT_TRUE(page->model()->originalText().toLatin1() == pair.first)
            << "Original holds other text than a.txt";
        EXPECT_EQ(falseCounts.join(QStringLiteral("; ")).toStdString(), "");
        if (secondRead) {
            EXPECT_TRUE(page->model()->changedText().toLatin1() == pair.second)
                << "Changed holds other text than b.txt";
            EXPECT_EQ(page->editors()->changed()->text().size(), pair.second.size());
            EXPECT_FALSE(page->summaryText().isEmpty());
        } else {
            // Said, and no count of a.txt beside the word typed before, a pair nobody chose.
            EXPECT_EQ(page->model()->changedText(), QStringLiteral("earlier"));
            EXPECT_EQ(page->summaryText().toStdString(), "");
            testing::keepScreenshot(onScreen(), QStringLiteral("text-compare-second-file-refused"));
        }
        shownChild<QAbstractButton>(page, QStringLiteral("textDiffClear"))->click();
    }
}

// Whether the sidebar's row of the shown section lies whole in the list's view.
bool currentEntryInView(TolmSidebar& sidebar) {
    TolmSidebarRow* row = sidebar.selectedRow();
    auto* scroll = sidebar.findChild<QScrollArea*>();
    if (row == nullptr || scroll == nullptr || !scroll->widget()->isAncestorOf(row)) {
        return false;
    }
    const QRect inViewport(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
    return scroll->viewport()->rect().contains(inViewport);
}

// The spreadsheet as a user types into it, with keys and clicks from the X server: in a workbook
// LibreOffice made, an input of the total is typed over and the cell below reached with Return;
// once the file is written after the pause (which draws the grid again, the total shown as its
// formula now), the key typed replaces what that cell holds. So for Shift+Return, Shift+Tab and
// Tab, each after an edit.
TEST_F(RunningApplication, TypingIntoASpreadsheetCellReachedByAKeyReplacesItOnceTheFileIsWritten) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, QSize(1024, 700)));
    showRunning(QStringLiteral("utility.excel"));
    auto* host = qobject_cast<CanvasWebToolHost*>(&CanvasTools::shared().host(CanvasToolKind::excel));
    ASSERT_NE(host, nullptr);
    QWebEnginePage* page = host->webView()->page();
    office_test::Soffice soffice;
    QTemporaryDir work;
    const QByteArray sheet = "<office:spreadsheet><table:table table:name=\"Sheet1\">" +
                             office_test::odsRow("Apples", office_test::odsNumber("3")) +
                             office_test::odsRow("Pears", office_test::odsNumber("4")) +
                             office_test::odsRow("Total", office_test::odsFormula("SUM([.B1:.B2])", "7")) +
                             "</table:table></office:spreadsheet>";
    office_test::madeByLibreOffice(
        soffice, work.path(), QStringLiteral("Groceries.xlsx"),
        office_test::flatDocument("application/vnd.oasis.opendocument.spreadsheet", {}, sheet),
        QStringLiteral("xlsx:Calc MS Excel 2007 XML"), host->root() + QStringLiteral("/Excel"));

    // Where the element a script finds stands on the screen, or nothing while there is none.
    const auto onScreenAt = [&](const QString& element) -> std::optional<QPoint> {
        const QStringList at = runInPage(page, QStringLiteral("(() => { const e = %1; if (!e) { return ''; } "
                                                              "const r = e.getBoundingClientRect(); "
                                                              "return `${r.left + r.width / 2},${r.top + "
                                                              "r.height / 2}`; })()")
                                                   .arg(element))
                                   .split(u',');
        if (at.size() != 2) {
            return std::nullopt;
        }
        return host->webView()->mapToGlobal(QPoint(qRound(at[0].toDouble()), qRound(at[1].toDouble())));
    };
    const auto click = [&](const QPoint& point) {
        return xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                        QStringLiteral("click"), QStringLiteral("1")});
    };
    const QString frame = QStringLiteral("document.getElementById('editor').contentWindow.document");
    const auto cellText = [&](const char* ref) {
        return runInPage(page, QStringLiteral("%1.querySelector('input[data-ref=%2]')?.value ?? ''")
                                   .arg(frame, QLatin1String(ref)));
    };
    const auto focusedCell = [&] {
        return runInPage(page, QStringLiteral("%1.activeElement?.dataset?.ref ?? ''").arg(frame));
    };
    const auto saves = [&] { return runInPage(page, QStringLiteral("String(BV.state().saves)")).toInt(); };
    // For a person to look at: the web view's last frame reaches the screen a moment after the page
    // changed.
    const auto shoot = [&](const QString& name) {
        if (!qEnvironmentVariableIsEmpty("BRIMVALE_TEST_SCREENSHOTS")) {
            QTest::qWait(500);
            testing::keepScreenshot(onScreen(), name);
        }
    };

    std::optional<QPoint> entry;
    ASSERT_TRUE(waitUntil(
        [&] {
            return (entry = onScreenAt(
                        QStringLiteral("Array.from(document.querySelectorAll('#documents li'))"
                                       ".find((li) => li.textContent.includes('Groceries.xlsx'))")))
                .has_value();
        },
        kPatience))
        << "the workbook is not listed";
    ASSERT_TRUE(click(*entry));
    ASSERT_TRUE(waitUntil([&] { return cellText("B3") == u"7"; }, kPatience)) << "the workbook did not open";
    const auto b1 =
        onScreenAt(QStringLiteral("(() => { const f = document.getElementById('editor'); const c = "
                                  "f.contentWindow.document.querySelector('input[data-ref=B1]'); "
                                  "const o = f.getBoundingClientRect(), r = "
                                  "c.getBoundingClientRect(); return {getBoundingClientRect: () => "
                                  "({left: o.left + r.left, top: o.top + r.top, width: r.width, "
                                  "height: r.height})}; })()"));
    ASSERT_TRUE(b1.has_value());
    ASSERT_TRUE(click(*b1));
    ASSERT_TRUE(waitUntil([&] { return focusedCell() == u"B1"; })) << focusedCell().toStdString();
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("10")}));

    const struct {
        const char* key;
        const char* reached;
        const char* typed;
    } arrivals[] = {
        {"Return", "B2", "9"},
        {"shift+Return", "B1", "8"},
        {"shift+Tab", "A1", "Figs"},
        {"Tab", "B1", "7"},
    };
    for (const auto& a : arrivals) {
        SCOPED_TRACE(a.key);
        const int before = saves();
        ASSERT_TRUE(pressKeys(QString::fromLatin1(a.key)));
        ASSERT_TRUE(waitUntil([&] { return focusedCell() == QLatin1String(a.reached); }))
            << focusedCell().toStdString();
        ASSERT_TRUE(waitUntil([&] { return saves() > before; }, kPatience)) << "the edit was not written";
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QString::fromLatin1(a.typed)}));
        EXPECT_TRUE(waitUntil([&] { return cellText(a.reached) == QLatin1String(a.typed); }))
            << cellText(a.reached).toStdString();
    }
    EXPECT_EQ(cellText("B3"), QStringLiteral("=SUM(B1:B2)")) << "the total waits for a spreadsheet program";
    const int before = saves();
    ASSERT_TRUE(waitUntil([&] { return saves() > before; }, kPatience)) << "the last edit was not written";
    shoot(QStringLiteral("spreadsheet-typed-over-after-a-save-en"));

    // A change of the app's language draws the grid again as well.
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return focusedCell() == u"B2"; })) << focusedCell().toStdString();
    app_->language().setLanguage(AppLanguage::simplifiedChinese);
    EXPECT_TRUE(waitUntil([&] {
        return runInPage(page, QStringLiteral("%1.getElementById('tabs').textContent").arg(frame))
            .contains(QStringLiteral("添加工作表"));
    })) << "the grid was not drawn in Chinese";
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("6")}));
    EXPECT_TRUE(waitUntil([&] { return cellText("B2") == u"6"; })) << cellText("B2").toStdString();
    shoot(QStringLiteral("spreadsheet-typed-over-after-a-save-zh-Hans"));
    app_->language().setLanguage(AppLanguage::english);
}

// The spreadsheet shown in the running window, driven with clicks and keys from the X server.
class SpreadsheetOnScreen {
public:
    explicit SpreadsheetOnScreen(CanvasWebToolHost& host) : host_(host) {}

    // Where the element `selector` finds (no single quotes in it) stands on the screen, of the
    // page itself or of the editor's frame, or nothing while there is none.
    std::optional<QPoint> at(const QString& selector, bool inFrame) const {
        const QStringList place =
            runInPage(page(),
                      QStringLiteral("(() => { const f = document.getElementById('editor'); const o = %1 ? "
                                     "f.getBoundingClientRect() : {left: 0, top: 0}; const e = (%1 ? "
                                     "f.contentWindow.document : document).querySelector('%2'); if (!e) { "
                                     "return ''; } const r = e.getBoundingClientRect(); return `${o.left + "
                                     "r.left + r.width / 2},${o.top + r.top + r.height / 2}`; })()")
                          .arg(inFrame ? QStringLiteral("true") : QStringLiteral("false"), selector))
                .split(u',');
        if (place.size() != 2) {
            return std::nullopt;
        }
        return host_.webView()->mapToGlobal(QPoint(qRound(place[0].toDouble()), qRound(place[1].toDouble())));
    }
    bool click(const QString& selector, bool inFrame) const {
        const auto point = at(selector, inFrame);
        return point && xdotool({QStringLiteral("mousemove"), QString::number(point->x()),
                                 QString::number(point->y()), QStringLiteral("click"), QStringLiteral("1")});
    }
    bool clickCell(const char* ref) const {
        return click(QStringLiteral("input[data-ref=\"%1\"]").arg(QLatin1String(ref)), true);
    }
    QString cell(const char* ref) const {
        return runInPage(
            page(), QStringLiteral("BV.state().editor.sheets[0].cells['%1'] ?? ''").arg(QLatin1String(ref)));
    }
    QString shown(const char* ref) const {
        return runInPage(page(), QStringLiteral("document.getElementById('editor').contentWindow.document."
                                               "querySelector('input[data-ref=%1]')?.value ?? ''")
                                    .arg(QLatin1String(ref)));
    }
    QString focusedCell() const {
        return runInPage(page(),
                         QStringLiteral("document.hasFocus() ? (document.getElementById('editor')"
                                        ".contentWindow.document.activeElement?.dataset?.ref ?? '') : ''"));
    }
    // A new workbook with the keyboard in its first cell.
    bool newWorkbook() const {
        return click(QStringLiteral("#newFile"), false) && waitUntil([&] {
                   return runInPage(page(), QStringLiteral("String(BV.state().current === null && "
                                                          "!BV.state().saving && JSON.stringify(BV.state()."
                                                          "editor.sheets[0].cells) === '{}')")) == u"true" &&
                          focusedCell() == u"A1";
               });
    }
    // Types `text` into `ref` over what it holds, as a person does: a click, the keys, Return.
    bool typeInto(const char* ref, const QString& text) const {
        return clickCell(ref) && waitUntil([&] { return focusedCell() == QLatin1String(ref); }) &&
               xdotool({QStringLiteral("type"), text}) && pressKeys(QStringLiteral("Return")) &&
               waitUntil([&] { return cell(ref) == text; });
    }

private:
    CanvasWebToolHost& host_;
    // The page of now: one that showed much is made anew for the next document.
    QWebEnginePage* page() const { return host_.webView()->page(); }
};

// Excel, a workbook with A1 = 7: a click on A1, a dialog of the page (Export a Copy…, Open…)
// closed with Escape, then "31" and Return. A1 read 731 once in seven: the cell was open for
// editing with its caret after the 7 (a double-click, or F2) as the dialog opened, and the
// keyboard came back into it so. A dialog ends the cell's editing, as a spreadsheet's does;
// twenty times for each dialog, in turn after a click, a double-click and F2, "31" replaces the 7.
TEST_F(RunningApplication, ACellClickedBeforeADialogClosedByEscapeIsTypedOverAfterIt) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, QSize(1024, 700)));
    showRunning(QStringLiteral("utility.excel"));
    auto* host = qobject_cast<CanvasWebToolHost*>(&CanvasTools::shared().host(CanvasToolKind::excel));
    ASSERT_NE(host, nullptr);
    const SpreadsheetOnScreen sheet(*host);
    // The new workbook's keyboard is in A1: 7 typed there without a click, so that the first
    // round's click is one.
    ASSERT_TRUE(sheet.newWorkbook());
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("7")}));
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return sheet.cell("A1") == u"7" && sheet.focusedCell() == u"A2"; }));
    const auto at = sheet.at(QStringLiteral("input[data-ref=\"A1\"]"), true);
    ASSERT_TRUE(at.has_value());
    const QStringList pointer{QStringLiteral("mousemove"), QString::number(at->x()),
                              QString::number(at->y())};
    const std::pair<const char*, QStringList> ways[] = {
        {"a click", pointer + QStringList{QStringLiteral("click"), QStringLiteral("1")}},
        {"a double-click",
         pointer + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                               QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}},
        {"a click and F2", pointer + QStringList{QStringLiteral("click"), QStringLiteral("1"),
                                                 QStringLiteral("key"), QStringLiteral("F2")}},
    };
    for (const char* button : {"#exportFile", "#openFile"}) {
        QStringList joined;
        for (int round = 0; round < 20; ++round) {
            const auto& [way, clicks] = ways[round % 3];
            SCOPED_TRACE(std::string(button) + ", " + way + ", round " + std::to_string(round));
            ASSERT_TRUE(xdotool(clicks));
            ASSERT_TRUE(waitUntil([&] { return sheet.focusedCell() == u"A1"; }));
            ASSERT_TRUE(sheet.click(QString::fromLatin1(button), false));
            QFileDialog* dialog = testing::waitForFileDialog(kPatience);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(waitUntil([&] { return dialog->isActiveWindow(); }, kPatience));
            const QPointer<QFileDialog> open(dialog);
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            ASSERT_TRUE(waitUntil([&] { return open.isNull() || !open->isVisible(); }, kPatience));
            // As a person types once the window shows the keyboard back in the cell.
            ASSERT_TRUE(waitUntil([&] { return sheet.focusedCell() == u"A1"; }, kPatience))
                << "the keyboard is on " << describeWidget(QApplication::focusWidget()).toStdString() << ", "
                << runInPage(host->webView()->page(),
                             QStringLiteral("`${document.hasFocus()} ${document.activeElement?.id}`"))
                       .toStdString();
            ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("31")}));
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil([&] { return sheet.focusedCell() == u"A2"; }, kPatience))
                << sheet.focusedCell().toStdString() << ", A1 " << sheet.cell("A1").toStdString();
            if (sheet.cell("A1") != u"31") {
                joined << QStringLiteral("%1 after %2").arg(sheet.cell("A1"), QLatin1String(way));
            }
            // Back to 7 with the keys alone: a click now and the next round's would make a double-click.
            ASSERT_TRUE(pressKeys(QStringLiteral("Up")));
            ASSERT_TRUE(waitUntil([&] { return sheet.focusedCell() == u"A1"; }));
            ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("7")}));
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil([&] { return sheet.cell("A1") == u"7" && sheet.focusedCell() == u"A2"; }));
        }
        EXPECT_EQ(joined.join(QStringLiteral(", ")).toStdString(), "") << button;
    }
}

// Excel: Escape takes back what was typed into a cell, as every spreadsheet does, also inside a
// value opened with F2; Ctrl+End after a click on a cell goes to the last used cell (the last
// used row's, in the last used column) instead of opening the clicked cell, and Ctrl+Home back to
// A1. Keys and clicks from the X server.
TEST_F(RunningApplication, EscapeTakesBackWhatWasTypedAndCtrlEndGoesToTheLastUsedCell) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, QSize(1024, 700)));
    showRunning(QStringLiteral("utility.excel"));
    auto* host = qobject_cast<CanvasWebToolHost*>(&CanvasTools::shared().host(CanvasToolKind::excel));
    ASSERT_NE(host, nullptr);
    const SpreadsheetOnScreen sheet(*host);
    ASSERT_TRUE(sheet.newWorkbook());
    ASSERT_TRUE(sheet.typeInto("A1", QStringLiteral("7")));
    ASSERT_TRUE(sheet.typeInto("C2", QStringLiteral("x")));
    ASSERT_TRUE(sheet.typeInto("B4", QStringLiteral("y")));

    const struct {
        const char* name;
        QStringList keys;  // after a click on B2
        const char* typed;
    } escapes[] = {
        {"typed over", {}, "45"},
        {"typed inside the value with F2", {QStringLiteral("F2")}, "45"},
    };
    for (const auto& escape : escapes) {
        SCOPED_TRACE(escape.name);
        for (const char* ref : {"A1", "B3"}) {
            ASSERT_TRUE(sheet.clickCell(ref));
            ASSERT_TRUE(waitUntil([&] { return sheet.focusedCell() == QLatin1String(ref); }));
            const QString before = sheet.cell(ref);
            for (const QString& key : escape.keys) {
                ASSERT_TRUE(pressKeys(key));
            }
            ASSERT_TRUE(xdotool({QStringLiteral("type"), QString::fromLatin1(escape.typed)}));
            ASSERT_TRUE(waitUntil([&] { return sheet.cell(ref) != before; }));
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            EXPECT_TRUE(waitUntil([&] { return sheet.cell(ref) == before && sheet.shown(ref) == before; }))
                << ref << " holds " << sheet.cell(ref).toStdString();
            EXPECT_EQ(sheet.focusedCell(), QLatin1String(ref));
            // Still selected whole: the next key replaces it.
            ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("5")}));
            EXPECT_TRUE(waitUntil([&] { return sheet.cell(ref) == u"5"; })) << sheet.cell(ref).toStdString();
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            EXPECT_TRUE(waitUntil([&] { return sheet.cell(ref) == before; }))
                << sheet.cell(ref).toStdString();
        }
    }

    ASSERT_TRUE(sheet.clickCell("A2"));
    ASSERT_TRUE(waitUntil([&] { return sheet.focusedCell() == u"A2"; }));
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+End")));
    EXPECT_TRUE(waitUntil([&] { return sheet.focusedCell() == u"C4"; })) << sheet.focusedCell().toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("z")}));
    EXPECT_TRUE(waitUntil([&] { return sheet.cell("C4") == u"z"; })) << sheet.cell("C4").toStdString();
    EXPECT_EQ(sheet.cell("A2"), QString());
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+Home")));
    EXPECT_TRUE(waitUntil([&] { return sheet.focusedCell() == u"A1"; })) << sheet.focusedCell().toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("8")}));
    EXPECT_TRUE(waitUntil([&] { return sheet.cell("A1") == u"8"; })) << sheet.cell("A1").toStdString();
}

// What a page does (a new request in the API debugger, a capture of the display, a recording
// stopped) leaves the sidebar scrolled where it was, with the shown section's entry in view, and
// the keyboard where it was in the page, in both languages at the window's smallest size, where
// the list is longer than its view.
TEST_F(RunningApplication, PageActionsLeaveTheSidebarWhereItWasWithTheCurrentEntryInView) {
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    coordinator->settings().setScreenshotDelay(0);
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    auto* scroll = sidebar()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        const std::string in = " in " + AppLanguage(language).rawValue().toStdString();

        QWidget* api = showRunning(QStringLiteral("utility.apiClient"));
        ASSERT_TRUE(waitUntil([&] { return currentEntryInView(*sidebar()); })) << "API debugger" << in;
        const int listed = bar->value();
        ASSERT_GT(listed, 0) << "the entry is in view unscrolled: the test shows nothing" << in;
        // "HTTP Request" from the page's New menu, with clicks.
        QToolButton* newRequest = shownChild<QToolButton>(api, QStringLiteral("apiNewRequest"));
        ASSERT_TRUE(newRequest != nullptr && newRequest->menu() != nullptr) << in;
        QAction* request = nullptr;
        for (QAction* action : newRequest->menu()->actions()) {
            if (action->objectName() == u"apiNew_http") {
                request = action;
            }
        }
        ASSERT_NE(request, nullptr);
        bool opened = false;
        const QMetaObject::Connection seen = QObject::connect(request, &QAction::triggered, [&] { opened = true; });
        // The menu runs a loop of its own while it shows: its item is clicked from within it.
        QMenu* menu = newRequest->menu();
        QTimer pick;
        pick.setInterval(50);
        QObject::connect(&pick, &QTimer::timeout, [&] {
            if (menu->isVisible() && !menu->actionGeometry(request).isEmpty()) {
                pick.stop();
                const QPoint item = menu->mapToGlobal(menu->actionGeometry(request).center());
                xdotool({QStringLiteral("mousemove"), QString::number(item.x()), QString::number(item.y()),
                         QStringLiteral("click"), QStringLiteral("1")});
            }
        });
        pick.start();
        ASSERT_TRUE(clickOn(newRequest));
        ASSERT_TRUE(waitUntil([&] { return opened && !menu->isVisible(); })) << "no new request" << in;
        pick.stop();
        QObject::disconnect(seen);
        settle();
        EXPECT_EQ(bar->value(), listed) << "a new request scrolled the sidebar" << in;
        EXPECT_TRUE(currentEntryInView(*sidebar())) << "a new request hid the API debugger's entry" << in;
        testing::keepScreenshot(
            onScreen(), QStringLiteral("sidebar-after-new-request-%1").arg(AppLanguage(language).rawValue()));

        QWidget* screenshots = showRunning(QStringLiteral("utility.screenshot"));
        ASSERT_TRUE(waitUntil([&] { return currentEntryInView(*sidebar()); })) << "Screenshot" << in;
        const int shown = bar->value();
        const std::size_t before = coordinator->history().items().size();
        auto* card = screenshots->findChild<QAbstractButton*>(QStringLiteral("utilitiesCapture.display"));
        ASSERT_NE(card, nullptr);
        const QPointer<QWidget> had = QApplication::focusWidget();
        ASSERT_TRUE(clickOn(card));
        ASSERT_TRUE(
            waitUntil([] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; }, kPatience));
        QWidget* overlay = shownWindow(QStringLiteral("utilityCaptureSelection"));
        ASSERT_TRUE(clickOn(overlay));
        ASSERT_TRUE(waitUntil(
            [&] { return coordinator->history().items().size() > before && !coordinator->isBusy(); }, kPatience))
            << coordinator->messageText().toStdString();
        ASSERT_TRUE(waitUntil([&] { return window_->isVisible() && window_->isActiveWindow(); }, kPatience));
        settle();
        EXPECT_EQ(bar->value(), shown) << "a capture scrolled the sidebar" << in << "; the keyboard is on "
                                       << focusedName();
        EXPECT_TRUE(currentEntryInView(*sidebar())) << "a capture hid the Screenshot entry" << in;
        // Where the keyboard was, or on the card, which a click may have given it to.
        EXPECT_TRUE(waitUntil([&] {
            QWidget* focused = QApplication::focusWidget();
            return focused != nullptr && (focused == had || focused == card);
        })) << "after a capture the keyboard is on " << focusedName() << ", not "
            << (had != nullptr ? describeWidget(had).toStdString() : std::string("nothing")) << in;
        testing::keepScreenshot(
            onScreen(), QStringLiteral("sidebar-after-capture-%1").arg(AppLanguage(language).rawValue()));

        // A recording of the display, started and stopped with clicks.
        QWidget* recording = showRunning(QStringLiteral("utility.recording"));
        ASSERT_TRUE(waitUntil([&] { return currentEntryInView(*sidebar()); })) << "Screen recording" << in;
        const int recorded = bar->value();
        const std::size_t movies = coordinator->history().items().size();
        auto* record = recording->findChild<QWidget*>(QStringLiteral("utilitiesRecord.display"));
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(clickOn(record));
        ASSERT_TRUE(
            waitUntil([] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; }, kPatience));
        ASSERT_TRUE(clickOn(shownWindow(QStringLiteral("utilityCaptureSelection"))));
        ASSERT_TRUE(
            waitUntil([] { return shownWindow(QStringLiteral("utilityPreparationPanel")) != nullptr; }, kPatience));
        ASSERT_TRUE(
            clickOn(shownWindow(QStringLiteral("utilityPreparationPanel"))
                        ->findChild<QAbstractButton*>(QStringLiteral("utilityRecordingPreparation.start"))));
        ASSERT_TRUE(
            waitUntil([&] { return coordinator->recorder().phase() == RecordingPhase::recording; }, kPatience))
            << coordinator->messageText().toStdString();
        QWidget* controls = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (controls = shownWindow(QStringLiteral("utilityControlsPanel"))) != nullptr; }));
        ASSERT_TRUE(clickOn(controls->findChild<QWidget*>(QStringLiteral("recordingControls.stop"))));
        ASSERT_TRUE(waitUntil(
            [&] {
                return coordinator->recorder().phase() == RecordingPhase::idle &&
                       !coordinator->isFinishingRecording() && coordinator->history().items().size() > movies;
            },
            kPatience))
            << coordinator->messageText().toStdString();
        ASSERT_TRUE(waitUntil([&] { return window_->isVisible() && window_->isActiveWindow(); }, kPatience));
        settle();
        EXPECT_EQ(bar->value(), recorded) << "stopping a recording scrolled the sidebar" << in
                                          << "; the keyboard is on " << focusedName();
        EXPECT_TRUE(currentEntryInView(*sidebar())) << "a recording hid its entry" << in;
        testing::keepScreenshot(
            onScreen(), QStringLiteral("sidebar-after-recording-%1").arg(AppLanguage(language).rawValue()));
    }
    app_->language().setLanguage(AppLanguage::english);
}


// Return presses the focused button of a page, as Space does, in both languages with keys from the
// X server: "New task" opens its sheet; Escape closes it and the keyboard is on "New task" again.
TEST_F(RunningApplication, ReturnPressesThePagesFocusedButton) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        const std::string in = " in " + AppLanguage(language).rawValue().toStdString();
        showRunning(QStringLiteral("tasks"));
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        QCoreApplication::sendPostedEvents();
        sidebar()->rowFor(QStringLiteral("account"))->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabTo(QStringLiteral("newTask"))) << "Tab does not reach New task" << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        QWidget* sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (sheet = shownWindow(QStringLiteral("createTaskSheet"))) != nullptr; }))
            << "Return on New task opened nothing" << in;
        testing::keepScreenshot(onScreen(), QStringLiteral("keyboard-return-new-task-%1")
                                                .arg(AppLanguage(language).rawValue()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        const QPointer<QWidget> open(sheet);  // it goes as it closes
        ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
        ASSERT_TRUE(waitUntil([&] { return open == nullptr || !open->isVisible(); }))
            << "Escape left the sheet open" << in;
        EXPECT_TRUE(waitUntil([&] {
            QWidget* focused = QApplication::focusWidget();
            return focused != nullptr && focused->objectName() == u"newTask" && ring->target() == focused;
        })) << "after the sheet the keyboard is on " << focusedName() << in;
    }
    app_->language().setLanguage(AppLanguage::english);
}

// The sentences pages keep from an event and the names assistive tools read follow a live change of
// language: the terminal's notice of its damaged layout, said again on the page made anew, and
// every accessible name of the sidebar and of the running pages, none left in English; back in
// English, the notice is English again. At the window's smallest size and at 1024 x 700.
TEST_F(RunningApplication, KeptSentencesAndAccessibleNamesFollowALiveChangeOfLanguage) {
    app_->language().setLanguage(AppLanguage::english);
    // Every page once in English: what outlives its page (a web editor, a shell) is made now.
    for (const QString& id : everySidebarEntry()) {
        showRunning(id);
    }
    auto* terminal = dynamic_cast<LiveTerminalWorkspace*>(&TerminalWorkspace::shared());
    ASSERT_NE(terminal, nullptr);
    TerminalWorkspaceModel& model = terminal->model();
    showRunning(QStringLiteral("terminal"));
    const std::optional<QString> owner = model.ownerID();
    ASSERT_TRUE(owner.has_value()) << "the terminal is bound to no account";
    // The layout's file damaged, found so when the account is bound again (as at the next start).
    const QString layout = model.layoutFilePath();
    model.setOwner(std::nullopt);
    testing::writeFile(layout, QByteArray(R"({"projects":[{"id":")"));
    model.setOwner(owner);
    ASSERT_TRUE(model.storageCopy().has_value()) << "the damaged layout was not set aside";
    const QString copy = *model.storageCopy();
    const auto expectedNotice = [&copy] {
        return Localizer::tr(
            "The terminal layout could not be read and was set aside as “%@”. The terminal starts with its "
            "default layout, and your changes are saved again.",
            copy);
    };
    const auto shownNotice = [this]() -> StoreNoticeBar* {
        QWidget* page = window_->currentPage();
        return page != nullptr ? page->findChild<StoreNoticeBar*>(QStringLiteral("terminalStorageNotice"))
                               : nullptr;
    };
    for (const AppLanguage::Value language :
         {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::english}) {
        app_->language().setLanguage(language);
        settle();
        const QString in = QStringLiteral(" in ") + AppLanguage(language).rawValue();
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            showRunning(QStringLiteral("terminal"));
            StoreNoticeBar* notice = nullptr;
            EXPECT_TRUE(waitUntil([&] {
                notice = shownNotice();
                return notice != nullptr && notice->isVisible() && notice->sentence() == expectedNotice();
            })) << "the notice reads \""
                << (notice != nullptr ? notice->sentence().toStdString() : std::string()) << "\""
                << in.toStdString();
            if (notice != nullptr && language != AppLanguage::english) {
                QString words = notice->title() + u' ' + notice->sentence();
                words.remove(copy);
                EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
                    << words.toStdString();
            }
            testing::keepScreenshot(onScreen(), QStringLiteral("language-switch-terminal-notice-%1-%2x%3")
                                                    .arg(AppLanguage(language).rawValue())
                                                    .arg(size.width())
                                                    .arg(size.height()));
        }
        if (language != AppLanguage::simplifiedChinese) {
            continue;
        }
        // What a screen reader reads: the sidebar's entries and every running page's controls.
        EXPECT_EQ(testing::untranslatedAccessibleNames(sidebarColumn()).join(u" | ").toStdString(), "");
        for (const QString& id : everySidebarEntry()) {
            QWidget* page = showRunning(id);
            ASSERT_NE(page, nullptr) << id.toStdString();
            EXPECT_EQ(testing::untranslatedAccessibleNames(page).join(u" | ").toStdString(), "")
                << id.toStdString();
        }
    }
    model.clearStorageError();
}

// The controls the keyboard stops on (with Tab, as the X server delivers it) in the API debugger,
// Text Compare and Git, and in the sheets for a new branch and for environments: each has a name
// an assistive tool reads, never none and never its internal identifier.
TEST_F(RunningApplication, EveryStopOfTheKeyboardHasAName) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, QSize(1024, 700)));
    app_->language().setLanguage(AppLanguage::english);
    // The stops from `first` on, until the keyboard leaves `within` or comes back to one, each
    // unnamed one described.
    const auto unnamedStops = [](QWidget* within, QWidget* first) {
        QStringList unnamed;
        QList<QPointer<QWidget>> seen;  // a cell's editor goes when the keyboard leaves it
        first->setFocus(Qt::TabFocusReason);
        for (int stop = 0; stop < 80; ++stop) {
            QWidget* focused = QApplication::focusWidget();
            if (focused == nullptr || (focused != within && !within->isAncestorOf(focused)) ||
                seen.contains(QPointer<QWidget>(focused))) {
                break;
            }
            seen << focused;
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(focused);
            const QString name = element != nullptr ? element->text(QAccessible::Name) : QString();
            if (name.trimmed().isEmpty() || name == focused->objectName()) {
                unnamed << describeWidget(focused) + QStringLiteral(" \"") + name + u'"';
            }
            if (!pressKeys(QStringLiteral("Tab"))) {
                break;
            }
            waitUntil([&] { return QApplication::focusWidget() != focused; }, std::chrono::seconds(2));
        }
        EXPECT_GT(seen.size(), 1) << "Tab went nowhere from " << describeWidget(first).toStdString();
        return unnamed;
    };
    const auto firstStop = [](QWidget* within) -> QWidget* {
        for (QWidget* next = within->nextInFocusChain(); next != within; next = next->nextInFocusChain()) {
            if (within->isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
                (next->focusPolicy() & Qt::TabFocus) != 0) {
                return next;
            }
        }
        return nullptr;
    };

    QWidget* api = showRunning(QStringLiteral("utility.apiClient"));
    ASSERT_NE(api, nullptr);
    if (api->findChild<QWidget*>(QStringLiteral("apiURLField")) == nullptr) {
        auto* request = api->findChild<QAction*>(QStringLiteral("apiNew_http"));
        ASSERT_NE(request, nullptr);
        request->trigger();
        ASSERT_TRUE(
            waitUntil([&] { return api->findChild<QWidget*>(QStringLiteral("apiURLField")) != nullptr; }));
        settle();
    }
    ASSERT_NE(firstStop(api), nullptr);
    EXPECT_EQ(unnamedStops(api, firstStop(api)).join(u", ").toStdString(), "") << "the API debugger";
    auto* picker = api->findChild<QComboBox*>(QStringLiteral("apiEnvironmentPicker"));
    ASSERT_NE(picker, nullptr);
    const std::vector<QDialog*> environments =
        dialogsShownBy([picker] { Q_EMIT picker->activated(picker->findData(QStringLiteral("manage"))); });
    ASSERT_FALSE(environments.empty()) << "Manage Environments opened nothing";
    QDialog* sheet = environments.back();
    usableButton(sheet, QStringLiteral("apiEnvironmentAdd"))->click();
    settle();
    auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("apiEnvironmentName"));
    ASSERT_TRUE(name != nullptr && name->isVisible()) << "no environment to name";
    EXPECT_EQ(unnamedStops(sheet, firstStop(sheet)).join(u", ").toStdString(), "")
        << "the environments sheet";
    EXPECT_EQ(name->accessibleName(), Localizer::tr("Environment name"));
    sheet->reject();

    // Text Compare in both modes: its two editors, then the result of comparing what they hold.
    QWidget* compare = showRunning(QStringLiteral("utility.textDiff"));
    ASSERT_NE(compare, nullptr);
    usableButton(compare, QStringLiteral("textDiffModeEdit"))->click();
    settle();
    ASSERT_NE(firstStop(compare), nullptr);
    EXPECT_EQ(unnamedStops(compare, firstStop(compare)).join(u", ").toStdString(), "")
        << "Text Compare, editing";
    for (const auto& [side, text] : {std::pair{"textDiffOriginalEditor", "one\ntwo\n"},
                                     std::pair{"textDiffChangedEditor", "one\nthree\n"}}) {
        auto* editor = compare->findChild<QPlainTextEdit*>(QString::fromLatin1(side));
        ASSERT_NE(editor, nullptr) << side;
        editor->setPlainText(QString::fromLatin1(text));
    }
    usableButton(compare, QStringLiteral("textDiffModeCompare"))->click();
    ASSERT_TRUE(waitUntil([&] {
        auto* result = compare->findChild<QWidget*>(QStringLiteral("textDiffResult"));
        return result != nullptr && result->isVisible();
    })) << "no comparison shown";
    settle();
    EXPECT_EQ(unnamedStops(compare, firstStop(compare)).join(u", ").toStdString(), "")
        << "Text Compare, comparing";

    QWidget* git = showRunning(QStringLiteral("git"));
    ASSERT_NE(git, nullptr);
    ASSERT_NE(firstStop(git), nullptr);
    EXPECT_EQ(unnamedStops(git, firstStop(git)).join(u", ").toStdString(), "") << "Git";
    const std::vector<QDialog*> branch =
        dialogsShownBy([&] { usableButton(git, QStringLiteral("gitNewBranch"))->click(); });
    ASSERT_FALSE(branch.empty()) << "New branch opened nothing";
    EXPECT_EQ(unnamedStops(branch.back(), firstStop(branch.back())).join(u", ").toStdString(), "")
        << "New branch";
    branch.back()->reject();
}

// The sign-out question's title names its action: the X server has its window at least as
// wide as the title bar needs to show it whole (the title in the window manager's font, beside
// the window menu and three buttons as wide as the bar is high), in both languages, at the
// window's smallest size and at 1024 x 700.
TEST_F(RunningApplication, TheSignOutQuestionIsAsWideAsItsTitle) {
    // icewm's title font on the test desktop (testing/desktop/with-desktop).
    QFont titleFont(QStringLiteral("sans-serif"));
    titleFont.setPointSize(12);
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            const std::string in = " in " + AppLanguage(language).rawValue().toStdString() + " at " +
                                   std::to_string(size.width());
            QWidget* account = showRunning(QStringLiteral("account"));
            ASSERT_NE(account, nullptr);
            const std::vector<QDialog*> shown = dialogsShownBy(
                [account] { usableButton(account, QStringLiteral("account-logout"))->click(); });
            ASSERT_FALSE(shown.empty()) << "Sign out asked nothing" << in;
            QDialog* question = shown.back();
            std::optional<testing::WindowOnScreen> onScreen;
            ASSERT_TRUE(waitUntil([&] {
                onScreen = testing::windowOnScreen(*question);
                return onScreen && onScreen->title == question->windowTitle();
            })) << "the X server names it "
                << (onScreen ? onScreen->title.toStdString() : std::string("nothing")) << in;
            EXPECT_EQ(onScreen->title, Localizer::tr("Sign Out")) << in;
            const int bar = onScreen->contents.top() - onScreen->frame.top();
            const int needed = QFontMetrics(titleFont).horizontalAdvance(onScreen->title) + 4 * bar;
            EXPECT_GE(onScreen->frame.width(), needed)
                << "the title bar cuts \"" << onScreen->title.toStdString() << "\": the window is "
                << onScreen->frame.width() << " pixels wide" << in;
            const QRect titleBar(onScreen->frame.topLeft(), QSize(onScreen->frame.width(), bar));
            testing::keepScreenshot(
                window_->screen()
                    ->grabWindow(0, titleBar.x(), titleBar.y(), titleBar.width(), titleBar.height())
                    .toImage(),
                QStringLiteral("sign-out-title-%1-%2")
                    .arg(AppLanguage(language).rawValue())
                    .arg(size.width()));
            const QPointer<QDialog> open(question);  // it goes as it closes
            question->reject();
            ASSERT_TRUE(waitUntil([&] { return open == nullptr || !open->isVisible(); })) << in;
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Downloads' "Save to" names the default folder as every sentence names a folder: without the
// trailing "/" its address keeps; its tooltip names it whole the same way. Both languages, both
// sizes.
TEST_F(RunningApplication, DownloadsNamesItsFolderWithoutATrailingSlash) {
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            QWidget* page = showRunning(QStringLiteral("utility.downloads"));
            ASSERT_NE(page, nullptr);
            DownloadsModel* model = downloadsModel();
            ASSERT_NE(model, nullptr);
            const QString folder = model->settings().destination.toLocalFile();
            ASSERT_TRUE(folder.endsWith(u'/')) << "the default folder's address: " << folder.toStdString();
            auto* shown = page->findChild<TasksElidedLabel*>(QStringLiteral("downloadsDestination"));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->fullText(), folder.chopped(1));
            EXPECT_FALSE(shown->text().endsWith(u'/')) << shown->text().toStdString();
            testing::keepScreenshot(onScreen(), QStringLiteral("downloads-save-to-%1-%2x%3")
                                                    .arg(AppLanguage(language).rawValue())
                                                    .arg(size.width())
                                                    .arg(size.height()));
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Downloads and the API debugger as a user fills them, at the window's smallest size and at
// 1024 x 700: links typed into Downloads and added (a file that arrives, one on a port where
// nothing listens, a magnet link aria2 looks for) and a request answered with a status that has
// no phrase of its own. Everything they show reads whole in English, in Chinese after a live
// switch (nothing left in English), and in English again.
TEST_F(RunningApplication, DownloadsAndTheApiDebuggerWithWhatTheyHoldReadWholeInBothLanguages) {
    testing::DownloadTestServers files;
    testing::ApiTestServers servers;
    {
        QFile report(files.htmlFolder() + QStringLiteral("/quarterly-report.pdf"));
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
        report.write(QByteArray(64 * 1024, 'r'));
    }
    app_->language().setLanguage(AppLanguage::english);
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));

    QWidget* downloads = showRunning(QStringLiteral("utility.downloads"));
    ASSERT_NE(downloads, nullptr);
    DownloadsModel* model = downloadsModel();
    ASSERT_NE(model, nullptr);
    const std::size_t had = model->items().size();
    const QStringList links{files.url(QStringLiteral("nginx"), QStringLiteral("/quarterly-report.pdf")),
                            QStringLiteral("http://127.0.0.1:9/notes.bin"),
                            QStringLiteral("magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567")};
    for (const QString& link : links) {
        auto* field = downloads->findChild<QPlainTextEdit*>(QStringLiteral("downloadsLinkField"));
        auto* add = downloads->findChild<QPushButton*>(QStringLiteral("downloadsAddLinks"));
        ASSERT_TRUE(field != nullptr && add != nullptr);
        ASSERT_TRUE(clickOn(field));
        ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), link}));
        ASSERT_TRUE(waitUntil([&] { return field->toPlainText() == link && add->isEnabled(); }))
            << "the typed link did not arrive: " << field->toPlainText().toStdString();
        ASSERT_TRUE(clickOn(add));
        ASSERT_TRUE(waitUntil([&] { return field->toPlainText().isEmpty(); })) << "Add Links added nothing";
    }
    const auto statusOf = [&](const QString& source) -> std::optional<DownloadStatus> {
        for (const DownloadItem& item : model->items()) {
            if (item.source == source) {
                return item.status;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            return model->items().size() >= had + 3 && statusOf(links[0]) == DownloadStatus::completed &&
                   statusOf(links[1]) == DownloadStatus::failed;
        },
        kPatience))
        << "the links did not end as expected";

    QWidget* api = showRunning(QStringLiteral("utility.apiClient"));
    ASSERT_NE(api, nullptr);
    QAbstractButton* http = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        if ((http = shownChild<QAbstractButton>(api, QStringLiteral("apiEmptyNew_http")))) {
            return true;
        }
        if (auto* close = shownChild<QAbstractButton>(api, QStringLiteral("apiTabClose"))) {
            close->click();
        }
        return false;
    })) << "the debugger's tabs do not close";
    ASSERT_TRUE(clickOn(http));
    QLineEdit* address = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (address = shownChild<QLineEdit>(api, QStringLiteral("apiURLField"))); }, kPatience));
    ASSERT_TRUE(clickOn(address));
    ASSERT_TRUE(waitUntil([&] { return address->hasFocus(); }));
    const QString asked = servers.url(QStringLiteral("http"), QStringLiteral("/status/599"));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), asked}));
    ASSERT_TRUE(waitUntil([&] { return address->text() == asked; })) << address->text().toStdString();
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(
        waitUntil([&] { return shownChild(api, QStringLiteral("apiHistorySummary")) != nullptr; }, kPatience))
        << "the request was not answered";

    for (const AppLanguage::Value language :
         {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::english}) {
        app_->language().setLanguage(language);
        for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
            ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
            for (const QString& id :
                 {QStringLiteral("utility.downloads"), QStringLiteral("utility.apiClient")}) {
                QWidget* page = showRunning(id);
                ASSERT_NE(page, nullptr);
                settle();
                const QString where =
                    QStringLiteral("%1-%2-%3").arg(id, AppLanguage(language).rawValue()).arg(size.width());
                SCOPED_TRACE(where.toStdString());
                EXPECT_EQ(clippedWidgets(page).join(u", ").toStdString(), "");
                EXPECT_EQ(testing::cutTexts(*page).join(u", ").toStdString(), "");
                if (language == AppLanguage::simplifiedChinese) {
                    EXPECT_EQ(untranslatedTexts(page).join(u" | ").toStdString(), "");
                } else {
                    EXPECT_EQ(chineseTexts(page).join(u" | ").toStdString(), "");
                }
                testing::keepScreenshot(onScreen(), QStringLiteral("filled-") + where);
            }
        }
    }
    // Left as they were found: the debugger without tabs, the downloads without these rows.
    api = showRunning(QStringLiteral("utility.apiClient"));
    ASSERT_TRUE(waitUntil([&] {
        auto* close = shownChild<QAbstractButton>(api, QStringLiteral("apiTabClose"));
        if (close != nullptr) {
            close->click();
        }
        return close == nullptr && shownChild(api, QStringLiteral("apiEmptyNew_http")) != nullptr;
    })) << "the debugger's tab does not close";
    for (const DownloadItem& item : std::vector<DownloadItem>(model->items())) {
        if (links.contains(item.source)) {
            model->remove(item.id);
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// The file dialog shown now, or null.
QFileDialog* shownFileDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* files = qobject_cast<QFileDialog*>(window); files != nullptr && files->isVisible()) {
            return files;
        }
    }
    return nullptr;
}

// Types `path` into the open file dialog's name field key by key, as a person does, and waits
// until the name completer's list shows under the field: the Return that follows goes to a
// dialog with its list open. What is wrong, or empty.
QString typeWithTheCompleterOpen(QFileDialog& dialog, const QString& path) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr || name->completer() == nullptr) {
        return QStringLiteral("the dialog has no name field with a completer");
    }
    if (!waitUntil([&] { return name->hasFocus(); })) {
        return QStringLiteral("the name field does not have the keyboard but ") +
               QString::fromStdString(focusedName());
    }
    // The last letter once the list knows the folder's entries, so that it opens on it.
    if (!xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), path.chopped(1)})) {
        return QStringLiteral("xdotool could not type");
    }
    if (!waitUntil([&] { return name->text() == path.chopped(1); })) {
        return QStringLiteral("the field reads \"") + name->text() + u'"';
    }
    if (!waitUntil([&] { return name->completer()->completionCount() > 0; })) {
        return QStringLiteral("the name completer never knew the entries for \"") + name->text() + u'"';
    }
    if (!xdotool({QStringLiteral("type"), path.right(1)}) ||
        !waitUntil([&] { return name->text() == path && name->completer()->popup()->isVisible(); })) {
        return QStringLiteral("no completer list opened on \"") + name->text() + u'"';
    }
    return {};
}

// What is wrong with the keyboard in the main window, tried as a person does with keys from the
// X server: Tab must move the ring from control to control in `page`, and letters typed into
// the field named `field` (reached with Tab) must arrive there.
QString keyboardWorksIn(QWidget* page, const FocusRing& ring, const QString& field) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return QStringLiteral("a popup is still open: ") + describeWidget(popup);
    }
    QWidget* before = QApplication::focusWidget();
    if (!pressKeys(QStringLiteral("Tab")) || !waitUntil([&] {
            QWidget* now = QApplication::focusWidget();
            return now != nullptr && now != before && ring.target() == now;
        })) {
        return QStringLiteral("Tab moved no ring: the keyboard is on ") +
               QString::fromStdString(focusedName());
    }
    if (!tabTo(field)) {
        return QStringLiteral("Tab does not reach ") + field;
    }
    auto* edit = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (edit == nullptr && line == nullptr) {
        return field + QStringLiteral(" is no text field");
    }
    const auto text = [&] { return edit != nullptr ? edit->toPlainText() : line->text(); };
    const QString had = text();
    if (!xdotool({QStringLiteral("type"), QStringLiteral("kbd")}) || !waitUntil([&] {
            return text() == had + QStringLiteral("kbd") || text().endsWith(QStringLiteral("kbd"));
        })) {
        return QStringLiteral("typed letters did not arrive in ") + field + QStringLiteral(": it reads \"") +
               text() + u'"';
    }
    if (page != nullptr && !page->isAncestorOf(QApplication::focusWidget())) {
        return QStringLiteral("the field is not in the page");
    }
    return {};
}

// Stands for a window manager quicker than the application: when `dialog` hides, the events of
// the window system are taken in until it has given the window under the dialog the keyboard,
// before the application goes on with what the dialog's answer set off. On a desktop where that
// happens first the keyboard died in 3 of 3 tries.
class QuickWindowManager : public QObject {
public:
    QuickWindowManager(QWidget& dialog, QWidget& under) : QObject(&dialog), under_(&under) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && under_ != nullptr) {
            waitUntil(
                [this] {
                    return under_ != nullptr && QGuiApplication::focusWindow() == under_->windowHandle();
                },
                std::chrono::seconds(5));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> under_;
};

// A file dialog answered with Return while its name completer's list is open (the path typed key
// by key, as everyone types one) leaves the main window with a working keyboard: Tab moves the
// ring, typed letters arrive, F6 goes to the sidebar; Git's "Add folder" and Excel's "Open…", in
// both languages, with the window manager giving the main window its keyboard before the
// application has gone on.
TEST_F(RunningApplication, AFileDialogAnsweredWithReturnWhileItsCompleterListShowsLeavesAWorkingKeyboard) {
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    static int added = 0;
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        const QString tag = AppLanguage(language).rawValue();
        const std::string in = " in " + tag.toStdString();

        // Git: Add folder, from the keyboard.
        QWidget* gitPage = showRunning(QStringLiteral("git"));
        const QString folder = home_->path() + QStringLiteral("/Projects/typed-%1").arg(++added);
        QDir().mkpath(folder);
        ASSERT_TRUE(git(folder, {QStringLiteral("init"), QStringLiteral("-q")}));
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        QCoreApplication::sendPostedEvents();
        sidebar()->rowFor(QStringLiteral("account"))->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabTo(QStringLiteral("gitAddFolder"))) << "Tab does not reach Add folder" << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("space")));
        ASSERT_TRUE(waitUntil([] { return shownFileDialog() != nullptr; }, kPatience))
            << "no folder dialog" << in;
        QFileDialog* dialog = shownFileDialog();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        new QuickWindowManager(*dialog, *window_);
        ASSERT_EQ(typeWithTheCompleterOpen(*dialog, folder).toStdString(), "") << in;
        testing::keepScreenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                QStringLiteral("completer-open-git-%1").arg(tag));
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        auto* picker = gitPage->findChild<QAbstractButton*>(QStringLiteral("gitRepositoryPicker"));
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(
            waitUntil([&] { return picker->text().contains(QFileInfo(folder).fileName()); }, kPatience))
            << "the repository did not open" << in;
        settle();
        EXPECT_EQ(keyboardWorksIn(gitPage, *ring, QStringLiteral("gitCommitMessage")).toStdString(), "")
            << in;
        testing::keepScreenshot(onScreen(), QStringLiteral("completer-after-git-%1").arg(tag));

        // Excel: Open…, with the mouse, a workbook of the user's typed into it.
        QWidget* excel = showRunning(QStringLiteral("utility.excel"));
        QWebEnginePage* page = editorPage(QStringLiteral("utility.excel"));
        ASSERT_NE(page, nullptr);
        const QString workbook = home_->path() + QStringLiteral("/Documents/Ledger-%1.xlsx").arg(added);
        if (!QFileInfo::exists(workbook)) {
            auto* host = qobject_cast<CanvasWebToolHost*>(&CanvasTools::shared().host(CanvasToolKind::excel));
            ASSERT_NE(host, nullptr);
            const QString saved = host->root() + QStringLiteral("/Excel/Ledger.xlsx");
            // A new workbook, not the one other tests left open under their name, once the page
            // has saved that one and shows the new one: a cell set sooner goes to the old one.
            runInPage(page, QStringLiteral("window.ledgerShown = false; "
                                           "BV.newFile().then(() => { window.ledgerShown = true; }); true"));
            ASSERT_TRUE(waitUntil([&] {
                return runInPage(page, QStringLiteral("window.ledgerShown ? 'new' : ''")) == u"new";
            }, kPatience)) << in;
            runInPage(
                page,
                QStringLiteral(
                    "document.getElementById('editor').contentWindow.Editor.setCell(0, 'A1', 'Ledger'); "
                    "document.getElementById('nameField').value = 'Ledger'; BV.save(); true"));
            ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(saved); }, kPatience))
                << "the workbook was not saved" << in;
            QDir().mkpath(QFileInfo(workbook).path());
            ASSERT_TRUE(QFile::copy(saved, workbook));
        }
        const QStringList at =
            runInPage(page, QStringLiteral("(() => { const r = document.getElementById('openFile')"
                                           ".getBoundingClientRect(); return [Math.round(r.x + r.width / 2), "
                                           "Math.round(r.y + r.height / 2)].join(','); })()"))
                .split(u',');
        ASSERT_EQ(at.size(), 2) << in;
        auto* view =
            qobject_cast<CanvasWebToolHost*>(&CanvasTools::shared().host(CanvasToolKind::excel))->webView();
        const QPoint open = view->mapToGlobal(QPoint(at[0].toInt(), at[1].toInt()));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(open.x()),
                             QString::number(open.y()), QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(waitUntil([] { return shownFileDialog() != nullptr; }, kPatience))
            << "Open… opened no dialog" << in;
        dialog = shownFileDialog();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        new QuickWindowManager(*dialog, *window_);
        ASSERT_EQ(typeWithTheCompleterOpen(*dialog, workbook).toStdString(), "") << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(waitUntil(
            [&] {
                return runInPage(page, QStringLiteral("document.getElementById('nameField').value"))
                    .contains(QFileInfo(workbook).completeBaseName());
            },
            kPatience))
            << "the workbook did not open" << in;
        settle();
        // The keyboard: F6 to Excel's entry, Tab from it back into the page, and letters typed
        // into its name field.
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr) << "a popup is still open: "
                                  << (popup ? describeWidget(popup).toStdString() : "") << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("F6")));
        EXPECT_TRUE(waitUntil([&] {
            return focusedRow() != nullptr && focusedRow()->row().id == u"utility.excel";
        })) << "F6 after Open… went to "
            << focusedName() << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
        ASSERT_TRUE(waitUntil([&] { return excel->isAncestorOf(QApplication::focusWidget()); }))
            << "Tab from the entry after Open… is on " << focusedName() << in;
        runInPage(page, QStringLiteral("document.getElementById('nameField').focus(); true"));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("kbd")}));
        EXPECT_TRUE(waitUntil([&] {
            return runInPage(page, QStringLiteral("document.getElementById('nameField').value"))
                .contains(u"kbd");
        })) << "typed letters did not arrive in the workbook's name"
            << in;
        testing::keepScreenshot(onScreen(), QStringLiteral("completer-after-excel-%1").arg(tag));
    }
    app_->language().setLanguage(AppLanguage::english);
}

// What the account session's timer does every 20 seconds, now: the heartbeat, then the device
// list, whose entries come back seen later. Waits until the list has been taken in.
void aDeviceListUpdate(ProcessStandIn& standIn) {
    AccountSession& account = AccountSession::shared();
    int arrived = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&account, &AccountSession::devicesChanged, [&] { ++arrived; });
    standIn.service().advanceClock(std::chrono::seconds(20));
    runSync(account.sendHeartbeat());
    EXPECT_TRUE(waitUntil([&] { return arrived > 0; })) << "the device list did not change";
    QObject::disconnect(counting);
    QApplication::processEvents();
}

// What a person does to open one of the application's file dialogs.
struct DialogOpener {
    std::string what;
    // Shows its page and brings it to the state the dialog opens from (a document open, a sheet
    // shown); the click or key that opens it, or none when it cannot be reached.
    std::function<std::function<void()>()> reach;
    // Puts away what reaching it opened (a sheet, a window) once the dialog is cancelled.
    std::function<void()> after = [] {};
};

bool clickOnScreen(QPoint at) {
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// A click at `at`; none when there is no place to click.
std::function<void()> clickAt(std::optional<QPoint> at) {
    if (!at) {
        return {};
    }
    return [at = *at] { clickOnScreen(at); };
}

// Where the X server shows `local` of `widget`: a window the window manager placed after Qt did
// is drawn there, while Qt's own idea of its place can still be the old one.
// A window just placed may still be moved by the manager (a sheet centred over its parent once
// mapped), so the place is read until two readings a moment apart agree.
QPoint onScreenAt(QWidget& widget, QPoint local) {
    const QPointer<QWidget> shown(&widget);
    std::optional<testing::WindowOnScreen> on = testing::windowOnScreen(*widget.window());
    for (int reading = 0; on && reading < 20; ++reading) {
        QTest::qWait(100);
        if (shown == nullptr) {
            return {};
        }
        const std::optional<testing::WindowOnScreen> again = testing::windowOnScreen(*widget.window());
        if (!again || again->contents == on->contents) {
            break;
        }
        on = again;
    }
    if (on) {
        return on->contents.topLeft() + widget.mapTo(widget.window(), local);
    }
    return widget.mapToGlobal(local);
}

// The middle of `widget` on the screen, scrolled into view first; none for no widget.
std::optional<QPoint> middleOnScreen(QWidget* widget) {
    if (widget == nullptr) {
        return std::nullopt;
    }
    // Laid out first: a pane just shown still moves its buttons.
    const QPointer<QWidget> shown(widget);
    for (int pass = 0; pass < 3 && shown != nullptr; ++pass) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
    if (shown == nullptr) {
        return std::nullopt;
    }
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(widget);
        }
    }
    QCoreApplication::processEvents();
    return onScreenAt(*widget, widget->rect().center());
}

// The button named `name` that shows and takes clicks in `within` now, or null.
QAbstractButton* usableButtonNow(QWidget* within, const QString& name) {
    for (QAbstractButton* button : within->findChildren<QAbstractButton*>(name)) {
        if (button->isVisible() && button->isEnabled()) {
            return button;
        }
    }
    return nullptr;
}

// The button named `name` that shows and takes clicks in any shown window (a sheet's), waited
// for; null when it never comes.
QAbstractButton* usableButtonInAWindow(const QString& name) {
    QAbstractButton* usable = nullptr;
    waitUntil(
        [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->windowHandle() != nullptr && window->windowHandle()->isExposed()) {
                    if ((usable = usableButtonNow(window, name)) != nullptr) {
                        return true;
                    }
                }
            }
            return false;
        },
        kPatience);
    return usable;
}

// The middle of the web page's element `id` on the screen, once it shows and takes clicks.
std::optional<QPoint> webElementOnScreen(QWebEnginePage* page, const QString& id) {
    QWebEngineView* view = page != nullptr ? QWebEngineView::forPage(page) : nullptr;
    if (view == nullptr) {
        return std::nullopt;
    }
    QStringList at;
    waitUntil(
        [&] {
            at = runInPage(page, QStringLiteral("(() => { const e = document.getElementById('%1'); "
                                                "if (!e || e.disabled || e.offsetParent === null) return ''; "
                                                "e.scrollIntoView({block: 'nearest'}); "
                                                "const r = e.getBoundingClientRect(); "
                                                "return [Math.round(r.x + r.width / 2), "
                                                "Math.round(r.y + r.height / 2)].join(','); })()")
                                     .arg(id))
                     .split(u',', Qt::SkipEmptyParts);
            return at.size() == 2;
        },
        kPatience);
    if (at.size() != 2) {
        return std::nullopt;
    }
    return onScreenAt(*view, QPoint(at[0].toInt(), at[1].toInt()));
}

// Answers with `path` the file dialog that `open` brings up, from inside the dialog's own loop
// (one shown with exec() holds its opener until it closes).
bool answerTheDialogOf(const std::function<void()>& open, const QString& path) {
    bool answered = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QFileDialog* dialog = shownFileDialog();
        if (dialog == nullptr || !look.isActive() || !QTest::qWaitForWindowExposed(dialog)) {
            return;
        }
        look.stop();
        answered = testing::answerFileDialog(*dialog, path);
    });
    look.start(50);
    open();
    return waitUntil([&] { return answered; }, kPatience) && waitUntil([] { return shownFileDialog() == nullptr; });
}

// Each of `openers`' dialogs, opened by a click through the X server, keeps the files it lists,
// in both languages (testing::fileChangesMadeByTheDialogOf).
void sweepFileDialogs(LattenmoorApp& app, const QString& home, const std::vector<DialogOpener>& openers) {
    static int round = 0;
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app.language().setLanguage(language);
        for (const DialogOpener& opener : openers) {
            const std::string where = opener.what + " in " + AppLanguage(language).rawValue().toStdString();
            const std::function<void()> open = opener.reach();
            if (!open) {
                ADD_FAILURE() << where << ": the control that opens the dialog was not reached";
                continue;
            }
            const QString folder = home + QStringLiteral("/Documents/kept-%1").arg(++round);
            EXPECT_EQ(testing::fileChangesMadeByTheDialogOf(open, folder).toStdString(), "")
                << where;
            QApplication::processEvents();
            opener.after();
            QApplication::processEvents();
        }
    }
    app.language().setLanguage(AppLanguage::english);
}

// The file dialogs the pages open, each from its own control clicked through the X server, keep
// the files they list as they are: a folder and a file given Delete, F2 and the list's menu's
// Delete and Rename, any question answered Yes, are still there under their names; where the
// dialog saves or chooses a folder, New Folder makes the folder the person names. In both
// languages. (One Delete and a Yes in Qt's dialog removed a folder with all it held, for good.)
// The pages' buttons here, a sheet's and the settings window's next, the web pages' after.
TEST_F(RunningApplication, NoFileDialogOfThePagesDeletesRenamesOrMovesWhatItLists) {
    const auto onPage = [this](const char* section, const char* button) {
        return DialogOpener{button, [this, section, button] {
                                return clickAt(middleOnScreen(usableButton(showRunning(QString::fromLatin1(section)),
                                                                   QString::fromLatin1(button))));
                            }};
    };
    const QString documents = home_->path() + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    const auto importInto = [this](const char* kind) {
        return [this, kind]() -> std::function<void()> {
            QWidget* files = showRunning(QStringLiteral("files"));
            QWidget* local = shownChild(files, QStringLiteral("fileLocalPane"));
            auto* list = local != nullptr ? shownChild<QAbstractItemView>(local, QStringLiteral("filePaneList")) : nullptr;
            auto* where = local != nullptr ? shownChild<QLabel>(local, QStringLiteral("filePaneLocation")) : nullptr;
            if (list == nullptr || where == nullptr || list->model() == nullptr) {
                return {};
            }
            // The shared folders listed, Documents is opened (a later round finds it open).
            const QString before = where->text();
            QModelIndex shared;
            waitUntil([&] {
                for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                    const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
                    if (index.data().toString() == u"Documents") {
                        shared = index;
                    }
                }
                return shared.isValid();
            }, std::chrono::seconds(10));
            if (shared.isValid() &&
                (!clickOnScreen(onScreenAt(*list->viewport(), list->visualRect(shared).center())) ||
                 !waitUntil([&] { return where->text() != before; }))) {
                ADD_FAILURE() << "Documents does not open";
                return {};
            }
            const std::function<void()> import =
                clickAt(middleOnScreen(usableButton(local, QStringLiteral("filePaneImport"))));
            if (!import) {
                return {};
            }
            const QString answer = Localizer::tr(kind);
            return [import, answer] {
                // The question holds Import until it is answered: answered from within its loop.
                auto* answering = new QTimer(qApp);
                QObject::connect(answering, &QTimer::timeout, [answering, answer] {
                    auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (question == nullptr || question->objectName() != u"fileImportQuestion" ||
                        !question->isActiveWindow()) {
                        return;
                    }
                    for (QAbstractButton* button : question->buttons()) {
                        if (button->text() == answer) {
                            answering->stop();
                            answering->deleteLater();
                            clickOnScreen(*middleOnScreen(button));
                            return;
                        }
                    }
                });
                answering->start(50);
                import();
            };
        };
    };
    std::vector<DialogOpener> openers = {
        onPage("utility.textDiff", "textDiffOpenOriginal"),
        onPage("utility.textDiff", "textDiffOpenChanged"),
        onPage("utility.downloads", "downloadsAddTorrent"),
        onPage("utility.downloads", "downloadsChangeDestination"),
        onPage("utility.jsonFormatter", "jsonFormatterOpen"),
        onPage("utility.archive", "archiveChooseInputs"),
        onPage("git", "gitAddFolder"),
        onPage("files", "fileAddFolder"),
        // JSON's Save, with a document opened through Open.
        {"jsonFormatterSave",
         [this, documents]() -> std::function<void()> {
             QWidget* page = showRunning(QStringLiteral("utility.jsonFormatter"));
             if (usableButtonNow(page, QStringLiteral("jsonFormatterSave")) == nullptr) {
                 const QString file = documents + QStringLiteral("/sweep.json");
                 testing::writeFile(file, "{\"kept\": true}\n");
                 const std::optional<QPoint> open = middleOnScreen(usableButton(page, QStringLiteral("jsonFormatterOpen")));
                 if (!open || !answerTheDialogOf([&] { clickOnScreen(*open); }, file)) {
                     return {};
                 }
             }
             return clickAt(middleOnScreen(usableButton(page, QStringLiteral("jsonFormatterSave"))));
         }},
        // Archive's destination, with a file chosen to compress.
        {"archiveDestination",
         [this, documents]() -> std::function<void()> {
             QWidget* page = showRunning(QStringLiteral("utility.archive"));
             if (usableButtonNow(page, QStringLiteral("archiveDestination")) == nullptr) {
                 const QString file = documents + QStringLiteral("/to-compress.txt");
                 testing::writeFile(file, "compress me\n");
                 const std::optional<QPoint> choose =
                     middleOnScreen(usableButton(page, QStringLiteral("archiveChooseInputs")));
                 if (!choose || !answerTheDialogOf([&] { clickOnScreen(*choose); }, file)) {
                     return {};
                 }
             }
             return clickAt(middleOnScreen(usableButton(page, QStringLiteral("archiveDestination"))));
         }},
        // Terminal's "Choose Folder…" in the sheet its + opens.
        {"terminalChooseFolder",
         [this]() -> std::function<void()> {
             const std::optional<QPoint> add =
                 middleOnScreen(usableButton(showRunning(QStringLiteral("terminal")), QStringLiteral("terminalAddFolder")));
             if (!add || !clickOnScreen(*add)) {
                 return {};
             }
             return clickAt(middleOnScreen(usableButtonInAWindow(QStringLiteral("terminalChooseFolder"))));
         }},
        // Git's Clone sheet's parent folder.
        {"gitCloneChooseFolder",
         [this]() -> std::function<void()> {
             const std::optional<QPoint> clone =
                 middleOnScreen(usableButton(showRunning(QStringLiteral("git")), QStringLiteral("gitCloneRepository")));
             if (!clone || !clickOnScreen(*clone)) {
                 return {};
             }
             return clickAt(middleOnScreen(usableButtonInAWindow(QStringLiteral("gitCloneChooseFolder"))));
         },
         [] {
             if (const std::optional<QPoint> cancel = middleOnScreen(usableButtonInAWindow(QStringLiteral("gitCloneCancel")))) {
                 clickOnScreen(*cancel);
             }
         }},
        // The account's feedback: Add image.
        {"feedback-add-image",
         [this]() -> std::function<void()> {
             QWidget* page = showRunning(QStringLiteral("account"));
             const std::optional<QPoint> feedback = middleOnScreen(usableButton(page, QStringLiteral("account-feedback")));
             if (!feedback || !clickOnScreen(*feedback)) {
                 return {};
             }
             return clickAt(middleOnScreen(usableButton(page, QStringLiteral("feedback-add-image"))));
         },
         [this] {
             if (const std::optional<QPoint> back =
                     middleOnScreen(usableButton(window_->currentPage(), QStringLiteral("account-back")))) {
                 clickOnScreen(*back);
             }
         }},
        // The file transfer's Import, of files and of folders, into a shared folder opened with a
        // click: its question answered with a click on the kind.
        {"filePaneImport: Import from Files", importInto(QT_TRANSLATE_NOOP("Localizable", "Import from Files"))},
        {"filePaneImport: Import folder", importInto(QT_TRANSLATE_NOOP("Localizable", "Import folder"))},
        // Settings › the default storage folder's "Choose…", in the window Ctrl+, opens.
        {"utilitiesSettings.choose",
         [this]() -> std::function<void()> {
             showRunning(QStringLiteral("utilities"));
             window_->raise();
             window_->activateWindow();
             if (!QTest::qWaitForWindowActive(window_) || !pressKeys(QStringLiteral("ctrl+comma"))) {
                 return {};
             }
             return clickAt(middleOnScreen(usableButtonInAWindow(QStringLiteral("utilitiesSettings.choose"))));
         },
         [this] {
             if (QWidget* settings = app_->windows().window(SceneWindows::kSettings)) {
                 settings->close();
             }
         }},
    };
    sweepFileDialogs(*app_, home_->path(), openers);
}

// The same for the dialogs the web pages ask for: Note's notes folder, the folder its notes move
// to and its Attach Image, and the office editors' Open… and Export a Copy.
TEST_F(RunningApplication, NoFileDialogOfTheWebPagesDeletesRenamesOrMovesWhatItLists) {
    const auto inPage = [this](const QString& section, const QString& element) {
        return DialogOpener{section.toStdString() + " " + element.toStdString(), [this, section, element] {
                                showRunning(section);
                                return clickAt(webElementOnScreen(editorPage(section), element));
                            }};
    };
    std::vector<DialogOpener> openers = {
        inPage(QStringLiteral("localNote"), QStringLiteral("choose")),
    };
    // Moving the notes and attaching an image: from a notes folder chosen in the dialog.
    for (const char* element : {"move", "attach"}) {
        openers.push_back({std::string("localNote ") + element, [this, element]() -> std::function<void()> {
                               showRunning(QStringLiteral("localNote"));
                               QWebEnginePage* page = editorPage(QStringLiteral("localNote"));
                               if (page == nullptr) {
                                   return {};
                               }
                               if (runInPage(page, QStringLiteral("window.Note.state().root")).isEmpty()) {
                                   const QString folder = home_->path() + QStringLiteral("/Notes");
                                   QDir().mkpath(folder);
                                   const std::optional<QPoint> choose = webElementOnScreen(page, QStringLiteral("choose"));
                                   if (!choose || !answerTheDialogOf([&] { clickOnScreen(*choose); }, folder) ||
                                       !waitUntil(
                                           [&] {
                                               return !runInPage(page, QStringLiteral("window.Note.state().root"))
                                                           .isEmpty();
                                           },
                                           kPatience)) {
                                       return {};
                                   }
                               }
                               return clickAt(webElementOnScreen(page, QString::fromLatin1(element)));
                           }});
    }
    for (const char* office : {"utility.word", "utility.excel", "utility.powerPoint"}) {
        openers.push_back(inPage(QString::fromLatin1(office), QStringLiteral("openFile")));
        openers.push_back(inPage(QString::fromLatin1(office), QStringLiteral("exportFile")));
    }
    sweepFileDialogs(*app_, home_->path(), openers);
}

// The same for the screenshot history's Save As…, the API debugger's dialogs (a body's file, a
// response saved, gRPC's proto files and import paths) and the PDF editor's (Open, Save As, Append
// Files' Add, Extract Pages), in the window a PDF handed over by a second start opens.
TEST_F(RunningApplication, NoFileDialogOfTheApiDebuggerOrThePdfEditorDeletesRenamesOrMovesWhatItLists) {
    testing::ApiTestServers servers;
    // The debugger with one new tab of `kind`, the tabs it had closed.
    const auto newApiTab = [this](const QString& kind) -> QWidget* {
        QWidget* api = showRunning(QStringLiteral("utility.apiClient"));
        // In front of the PDF editor's window, which the clicks would reach otherwise.
        window_->raise();
        window_->activateWindow();
        if (!QTest::qWaitForWindowActive(window_)) {
            ADD_FAILURE() << "the main window does not come to the front";
            return nullptr;
        }
        QAbstractButton* fresh = nullptr;
        const bool emptied = waitUntil([&] {
            if ((fresh = usableButtonNow(api, QStringLiteral("apiEmptyNew_") + kind)) != nullptr) {
                return true;
            }
            if (QAbstractButton* close = usableButtonNow(api, QStringLiteral("apiTabClose"))) {
                close->click();
            }
            return false;
        });
        if (!emptied) {
            ADD_FAILURE() << "the debugger's tabs do not close";
            return nullptr;
        }
        // Clicked again should the first click land before the page, rebuilt in a new language,
        // has settled where it shows.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            fresh = usableButtonNow(api, QStringLiteral("apiEmptyNew_") + kind);
            opened = fresh == nullptr ||
                     (clickOnScreen(*middleOnScreen(fresh)) && waitUntil([&] {
                         return usableButtonNow(api, QStringLiteral("apiTabClose")) != nullptr;
                     }, std::chrono::seconds(10)));
        }
        if (!opened || usableButtonNow(api, QStringLiteral("apiTabClose")) == nullptr) {
            ADD_FAILURE() << "no new " << kind.toStdString() << " tab";
            return nullptr;
        }
        settle();
        return api;
    };
    // Clicks the tab of `tabs` that `is` picks.
    const auto clickTab = [](QTabBar* tabs, const std::function<bool(QTabBar&, int)>& is) {
        for (int index = 0; tabs != nullptr && index < tabs->count(); ++index) {
            if (is(*tabs, index)) {
                return clickOnScreen(onScreenAt(*tabs, tabs->tabRect(index).center()));
            }
        }
        return false;
    };
    const auto grpcDefinition = [this, newApiTab, clickTab](const char* button) {
        return [this, newApiTab, clickTab, button]() -> std::function<void()> {
            QWidget* api = newApiTab(QStringLiteral("grpc"));
            QTabBar* panes = nullptr;
            if (api != nullptr) {
                for (QTabBar* tabs : api->findChildren<QTabBar*>()) {
                    if (tabs->isVisible() && tabs->count() == 4 && tabs->objectName() != u"apiResponseTabs") {
                        panes = tabs;
                    }
                }
            }
            // Definition, the third of Message, Metadata, Definition and Options.
            if (!clickTab(panes, [](QTabBar&, int index) { return index == 2; })) {
                ADD_FAILURE() << "no Definition tab";
                return {};
            }
            QComboBox* source = nullptr;
            if (!waitUntil([&] { return (source = shownChild<QComboBox>(api, QStringLiteral("apiGrpcSource"))); })) {
                ADD_FAILURE() << "the definition shows no source";
                return {};
            }
            source->setCurrentIndex(1);
            Q_EMIT source->activated(1);  // Proto Files
            return clickAt(middleOnScreen(usableButton(api, QString::fromLatin1(button))));
        };
    };
    const QString pdfFile = testing::makeTextPagesPdf(home_->path(), 2, QStringLiteral("handed-over.pdf"));
    // The PDF editor's window, active, a PDF handed over to it by a second start first.
    const auto pdfWindow = [pdfFile]() -> QWidget* {
        QWidget* pdf = shownWindow(QStringLiteral("pdfEditorWindow"));
        if (pdf == nullptr) {
            QProcess handingOver;
            handingOver.start(QStringLiteral(BRIMVALE_EXECUTABLE), {pdfFile});
            if (!handingOver.waitForStarted() ||
                !waitUntil([&] { return handingOver.state() == QProcess::NotRunning; }, kPatience) ||
                !waitUntil([&] { return (pdf = shownWindow(QStringLiteral("pdfEditorWindow"))) != nullptr; },
                           kPatience)) {
                return nullptr;
            }
        }
        pdf->raise();
        pdf->activateWindow();
        return QTest::qWaitForWindowActive(pdf) ? pdf : nullptr;
    };
    const auto pdfKeys = [pdfWindow](const char* keys) {
        return [pdfWindow, keys]() -> std::function<void()> {
            if (pdfWindow() == nullptr) {
                return {};
            }
            return [keys] { pressKeys(QString::fromLatin1(keys)); };
        };
    };
    const auto pdfButton = [pdfWindow](const char* button) {
        return [pdfWindow, button]() -> std::function<void()> {
            QWidget* pdf = pdfWindow();
            return pdf != nullptr ? clickAt(middleOnScreen(usableButton(pdf, QString::fromLatin1(button))))
                                  : std::function<void()>();
        };
    };
    // A button of the page grid's strip, the grid shown first.
    const auto pdfPagesButton = [pdfWindow](const char* button) {
        return [pdfWindow, button]() -> std::function<void()> {
            QWidget* pdf = pdfWindow();
            if (pdf == nullptr) {
                return {};
            }
            if (usableButtonNow(pdf, QString::fromLatin1(button)) == nullptr) {
                QAbstractButton* pages = usableButton(pdf, QStringLiteral("pagesButton"));
                if (pages == nullptr || pages->isChecked() || !clickOnScreen(*middleOnScreen(pages))) {
                    ADD_FAILURE() << "the page grid does not show";
                    return {};
                }
            }
            return clickAt(middleOnScreen(usableButton(pdf, QString::fromLatin1(button))));
        };
    };
    const std::vector<DialogOpener> openers = {
        // The screenshot history's Save As…, from a row's menu, a capture of the display taken
        // first (before the PDF editor's window opens: the capture hides the windows).
        {"captureActions Save As…",
         [this]() -> std::function<void()> {
             UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
             QWidget* page = showRunning(QStringLiteral("utility.screenshot"));
             window_->raise();
             window_->activateWindow();
             if (coordinator == nullptr || !QTest::qWaitForWindowActive(window_)) {
                 return {};
             }
             if (coordinator->history().items().empty()) {
                 coordinator->settings().setScreenshotDelay(0);
                 const std::optional<QPoint> card =
                     middleOnScreen(usableButton(page, QStringLiteral("utilitiesCapture.display")));
                 if (!card || !clickOnScreen(*card) ||
                     !waitUntil([] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; },
                                kPatience)) {
                     ADD_FAILURE() << "no capture began";
                     return {};
                 }
                 QWidget* overlay = shownWindow(QStringLiteral("utilityCaptureSelection"));
                 clickOnScreen(overlay->mapToGlobal(overlay->rect().center()));
                 if (!waitUntil([&] { return !coordinator->history().items().empty(); }, kPatience) ||
                     !waitUntil([&] { return window_->isVisible(); }, kPatience) ||
                     !QTest::qWaitForWindowActive(window_)) {
                     ADD_FAILURE() << "the capture was not kept";
                     return {};
                 }
                 settle();
             }
             // The recent captures' strip: its thumbnail's menu.
             QWidget* recent = nullptr;
             waitUntil([&] {
                 for (QWidget* child : page->findChildren<QWidget*>()) {
                     if (child->objectName().startsWith(u"captureRecent.") && child->isVisible()) {
                         recent = child;
                         return true;
                     }
                 }
                 return false;
             }, kPatience);
             const std::optional<QPoint> thumbnail = middleOnScreen(recent);
             if (!thumbnail) {
                 ADD_FAILURE() << "no recent capture shows";
                 return {};
             }
             const QString saveAs = Localizer::tr("Save As…");
             return [at = *thumbnail, saveAs] {
                 // The menu runs a loop of its own: its item is clicked from within it.
                 auto* picking = new QTimer(qApp);
                 QObject::connect(picking, &QTimer::timeout, [picking, saveAs] {
                     auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                     if (menu == nullptr) {
                         return;
                     }
                     for (QAction* action : menu->actions()) {
                         if (action->text() == saveAs && !menu->actionGeometry(action).isEmpty()) {
                             picking->stop();
                             picking->deleteLater();
                             clickOnScreen(menu->mapToGlobal(menu->actionGeometry(action).center()));
                             return;
                         }
                     }
                 });
                 picking->start(50);
                 xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                          QStringLiteral("click"), QStringLiteral("3")});
             };
         }},
        // A binary file as the request's body.
        {"apiChooseFile",
         [newApiTab, clickTab]() -> std::function<void()> {
             QWidget* api = newApiTab(QStringLiteral("http"));
             QTabBar* panes = api != nullptr ? shownChild<QTabBar>(api, QStringLiteral("apiEditorPanes")) : nullptr;
             if (!clickTab(panes, [](QTabBar& tabs, int index) {
                     return tabs.tabData(index).toString() == u"apiEditorTabs.body";
                 })) {
                 ADD_FAILURE() << "no Body tab";
                 return {};
             }
             ApiSegmentedPicker* mode = nullptr;
             if (!waitUntil([&] { return (mode = shownChild<ApiSegmentedPicker>(api, QStringLiteral("apiBodyMode"))); })) {
                 ADD_FAILURE() << "the body shows no type";
                 return {};
             }
             mode->setCurrentIndex(4);
             Q_EMIT mode->activated(4);  // Binary File
             return clickAt(middleOnScreen(usableButton(api, QStringLiteral("apiChooseFile"))));
         }},
        // A response's body saved.
        {"apiSaveBody",
         [newApiTab, &servers]() -> std::function<void()> {
             QWidget* api = newApiTab(QStringLiteral("http"));
             auto* address = api != nullptr ? shownChild<QLineEdit>(api, QStringLiteral("apiURLField")) : nullptr;
             if (address == nullptr) {
                 return {};
             }
             address->setFocus();
             QTest::keyClicks(address, servers.url(QStringLiteral("http"), QStringLiteral("/status/404")));
             QTest::keyClick(address, Qt::Key_Return);
             return clickAt(middleOnScreen(usableButton(api, QStringLiteral("apiSaveBody"))));
         }},
        {"apiGrpcAddProtoFiles", grpcDefinition("apiGrpcAddProtoFiles")},
        {"apiGrpcAddImportPath", grpcDefinition("apiGrpcAddImportPath")},
        {"PDF Ctrl+O", pdfKeys("ctrl+o")},
        {"PDF Ctrl+Shift+S", pdfKeys("ctrl+shift+s")},
        {"PDF openButton", pdfButton("openButton")},
        {"PDF Extract Pages", pdfPagesButton("extractPages")},
        // Append Files' sheet, and its Add Files.
        {"PDF Append Files' addFiles",
         [pdfPagesButton]() -> std::function<void()> {
             const std::function<void()> append = pdfPagesButton("appendFiles")();
             if (!append) {
                 return {};
             }
             append();
             // Clicked once the sheet has the keyboard: the window manager has placed it by then.
             QAbstractButton* add = usableButtonInAWindow(QStringLiteral("addFiles"));
             if (add == nullptr || !QTest::qWaitForWindowActive(add->window())) {
                 return {};
             }
             return clickAt(middleOnScreen(add));
         },
         [] {
             if (QWidget* sheet = shownWindow(QStringLiteral("pdfFileOrderSheet"))) {
                 if (QAbstractButton* cancel = usableButtonNow(sheet, QStringLiteral("cancel"))) {
                     clickOnScreen(*middleOnScreen(cancel));
                 }
             }
         }},
    };
    sweepFileDialogs(*app_, home_->path(), openers);
    if (QWidget* pdf = shownWindow(QStringLiteral("pdfEditorWindow"))) {
        pdf->close();
    }
    window_->raise();
    window_->activateWindow();
}

// The application's own data folder, and a folder inside it, chosen in the real dialog of each
// chooser of a folder of the user's (Note's notes folder, Settings' default storage folder, Git's
// Add folder, the file transfer's shared folders) is refused with the sentence that says why, in
// both languages. (Taken as the user's, its files were listed as theirs, and a dialog's Delete
// removed all of them.)
TEST_F(RunningApplication, EachChooserOfTheUsersFoldersRefusesTheAppsOwnDataFolderInItsRealDialog) {
    const QString own = dataFolder();
    QDir().mkpath(own + QStringLiteral("/Tasks"));
    struct Chooser {
        std::string what;
        // Opens the dialog, as the sweep's openers do.
        std::function<std::function<void()>()> reach;
        // Forgets the last refusal shown, so that the next one is seen anew.
        std::function<void()> forget;
        // The refusal shown since, or empty.
        std::function<QString()> refusal;
    };
    QString warned;
    int filesFailed = 0;
    QTimer warnings;
    // Settings says it in a warning, which holds its opener until it closes: read and closed from
    // within its loop.
    QObject::connect(&warnings, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box != nullptr && box->isVisible()) {
            warned = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    warnings.start(50);
    const std::vector<Chooser> choosers = {
        {"Note's notes folder",
         [this] {
             showRunning(QStringLiteral("localNote"));
             return clickAt(webElementOnScreen(editorPage(QStringLiteral("localNote")), QStringLiteral("choose")));
         },
         [] {
             runInPage(editorPage(QStringLiteral("localNote")),
                       QStringLiteral("document.getElementById('status').textContent = ''; true"));
         },
         [] {
             return runInPage(editorPage(QStringLiteral("localNote")),
                              QStringLiteral("document.getElementById('status').textContent"));
         }},
        {"Settings' default storage folder",
         [this] {
             showRunning(QStringLiteral("utilities"));
             window_->raise();
             window_->activateWindow();
             if (!QTest::qWaitForWindowActive(window_) || !pressKeys(QStringLiteral("ctrl+comma"))) {
                 return std::function<void()>();
             }
             return clickAt(middleOnScreen(usableButtonInAWindow(QStringLiteral("utilitiesSettings.choose"))));
         },
         [&warned] { warned.clear(); }, [&warned] { return warned; }},
        {"Git's Add folder",
         [this] { return clickAt(middleOnScreen(usableButton(showRunning(QStringLiteral("git")), QStringLiteral("gitAddFolder")))); },
         [this] {
             if (auto* banner = window_->currentPage()->findChild<QLabel*>(QStringLiteral("gitError"))) {
                 banner->clear();
             }
         },
         [this] {
             auto* banner = window_->currentPage()->findChild<QLabel*>(QStringLiteral("gitError"));
             return banner != nullptr && banner->isVisible() ? banner->text() : QString();
         }},
        {"the file transfer's shared folders",
         [this, &filesFailed] {
             QWidget* files = showRunning(QStringLiteral("files"));
             auto* added = files->findChild<FileAddedFolders*>(QStringLiteral("fileAddedFolders"));
             if (added != nullptr && added->property("sweepCounted").isNull()) {
                 added->setProperty("sweepCounted", true);
                 QObject::connect(added, &FileAddedFolders::failed, [&filesFailed] { ++filesFailed; });
             }
             return clickAt(middleOnScreen(usableButton(files, QStringLiteral("fileAddFolder"))));
         },
         [&filesFailed] { filesFailed = 0; },
         [this, &filesFailed] {
             auto* text = shownChild<QLabel>(window_->currentPage(), QStringLiteral("fileErrorText"));
             return filesFailed > 0 && text != nullptr ? text->text() : QString();
         }},
    };
    const struct {
        AppLanguage::Value language;
        const char* refusal;
    } languages[] = {
        {AppLanguage::english,
         "This folder holds Brimvale's own data, which is kept apart from your files. Choose another folder."},
        {AppLanguage::simplifiedChinese, "此文件夹存放 Brimvale 自己的数据，与你的文件分开保存。请选择其他文件夹。"},
    };
    for (const auto& l : languages) {
        app_->language().setLanguage(l.language);
        for (const Chooser& chooser : choosers) {
            for (const QString& folder : {own, own + QStringLiteral("/Tasks")}) {
                const std::string where =
                    chooser.what + ", " + folder.toStdString() + " in " + AppLanguage(l.language).rawValue().toStdString();
                const std::function<void()> open = chooser.reach();
                ASSERT_TRUE(open) << where << ": the chooser was not reached";
                chooser.forget();
                ASSERT_TRUE(answerTheDialogOf(open, folder)) << where << ": no dialog took the folder";
                QString said;
                EXPECT_TRUE(waitUntil([&] { return !(said = chooser.refusal()).isEmpty(); }, std::chrono::seconds(30)))
                    << where << ": nothing was said";
                EXPECT_EQ(said.toStdString(), l.refusal) << where;
                if (QWidget* settings = app_->windows().window(SceneWindows::kSettings); settings != nullptr && settings->isVisible()) {
                    settings->close();
                }
                settle();
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Remote devices, the first page after sign-in, updates whenever the account's devices or the
// controller change (every 20 seconds at least): the keyboard left on "Connect by IP address"
// stays there with its ring past two updates, and the button still takes Return; its "Connect to
// a computer" sheet, updated under it and closed with Escape, gives it back there; at both sizes
// in both languages, with keys from the X server.
TEST_F(RunningApplication, RemoteDevicesKeepsTheKeyboardWhereItIsAcrossItsUpdates) {
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
        ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
        for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            app_->language().setLanguage(language);
            const QString tag =
                QStringLiteral("%1-%2").arg(AppLanguage(language).rawValue()).arg(size.width());
            const std::string in = " in " + tag.toStdString();
            QWidget* page = showRunning(QStringLiteral("control"));
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            QCoreApplication::sendPostedEvents();
            sidebar()->rowFor(QStringLiteral("control"))->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(pressKeys(QStringLiteral("F6")));
            ASSERT_TRUE(waitUntil([&] { return page->isAncestorOf(QApplication::focusWidget()); }))
                << "F6 did not enter the page" << in;
            ASSERT_TRUE(tabTo(QStringLiteral("connectByAddress")))
                << "Tab does not reach Connect by IP address" << in << "; the keyboard is on " << focusedName();
            const QPointer<QWidget> button = QApplication::focusWidget();
            for (int update = 1; update <= 2; ++update) {
                aDeviceListUpdate(*standIn_);
                settle();
                EXPECT_TRUE(button != nullptr && button->hasFocus() && ring->target() == button)
                    << "after update " << update << " the keyboard is on " << focusedName() << in;
            }
            testing::keepScreenshot(onScreen(), QStringLiteral("remote-devices-after-updates-%1").arg(tag));
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            QDialog* sheet = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                auto* home = page->findChild<DeviceHomeView*>();
                sheet = home != nullptr ? home->connectSheet() : nullptr;
                return sheet != nullptr && sheet->isVisible();
            })) << "Return on Connect by IP address opened no sheet"
                << in;
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
            aDeviceListUpdate(*standIn_);
            const QPointer<QDialog> open(sheet);
            ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
            ASSERT_TRUE(waitUntil([&] { return open == nullptr || !open->isVisible(); }))
                << "Escape left the sheet" << in;
            EXPECT_TRUE(waitUntil([&] {
                QWidget* focused = QApplication::focusWidget();
                return focused != nullptr && focused->objectName() == u"connectByAddress" &&
                       ring->target() == focused;
            })) << "after the sheet the keyboard is on "
                << focusedName() << in;
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// A repository of the user's whose owner has told git who commits, with a first commit and a
// branch of its own, added through "Add folder" as a person adds one; on the Git page.
void openCommittingRepository(QWidget* gitPage, const QString& home) {
    static const QString folder = [&] {
        const QString made = home + QStringLiteral("/Projects/lantern-site");
        QDir().mkpath(made);
        EXPECT_TRUE(git(made, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"),
                               QStringLiteral("main")}));
        EXPECT_TRUE(
            git(made, {QStringLiteral("config"), QStringLiteral("user.name"), QStringLiteral("Ada")}));
        EXPECT_TRUE(git(made, {QStringLiteral("config"), QStringLiteral("user.email"),
                               QStringLiteral("ada@example.com")}));
        QFile first(made + QStringLiteral("/index.html"));
        first.open(QIODevice::WriteOnly);
        first.write("<h1>Lantern</h1>\n");
        first.close();
        EXPECT_TRUE(git(made, {QStringLiteral("add"), QStringLiteral("index.html")}));
        EXPECT_TRUE(git(made, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"),
                               QStringLiteral("First")}));
        return made;
    }();
    auto* picker = gitPage->findChild<QAbstractButton*>(QStringLiteral("gitRepositoryPicker"));
    ASSERT_NE(picker, nullptr);
    if (picker->text() == QFileInfo(folder).fileName()) {
        return;
    }
    auto* add = gitPage->findChild<QPushButton*>(QStringLiteral("gitAddFolder"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(clickOn(add));
    ASSERT_TRUE(waitUntil([] { return shownFileDialog() != nullptr; }, kPatience)) << "no folder dialog";
    QFileDialog* dialog = shownFileDialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    ASSERT_EQ(typeWithTheCompleterOpen(*dialog, folder).toStdString(), "");
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return picker->text() == QFileInfo(folder).fileName(); }, kPatience))
        << "the repository did not open";
}

// The control with the keyboard named `name` wearing the ring, or what is wrong.
QString onWithRing(const QString& name, const FocusRing& ring) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused->objectName() != name) {
        return QStringLiteral("the keyboard is on ") + QString::fromStdString(focusedName()) +
               QStringLiteral(", not ") + name;
    }
    if (ring.target() != focused) {
        return QStringLiteral("no ring on ") + name;
    }
    return {};
}

// An action that takes the focused control away hands the keyboard to the nearest control that
// stands, and the sidebar stays where it was: a branch made with Return in the New branch sheet
// (opened from the branch picker's popover) leaves it on the branch picker; a commit made with
// Return on "Commit" (which goes then) on the message field; a request opened with Space on the
// API debugger's start card on its address field; Stop & Save pressed with Return on a control of
// the recording page. Tab past a page's last control goes to the section's own entry, the sidebar
// left where it was. Keys from the X server, at both sizes in both languages.
TEST_F(RunningApplication, AnActionThatTakesTheFocusedControlAwayHandsTheKeyboardToTheNearestThatStands) {
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    coordinator->settings().setRecordingDelay(0);
    auto* scroll = sidebar()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    int made = 0;
    for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
        ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
        for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            app_->language().setLanguage(language);
            const QString tag =
                QStringLiteral("%1-%2").arg(AppLanguage(language).rawValue()).arg(size.width());
            const std::string in = " in " + tag.toStdString();
            ++made;

            // A new branch from the branch picker's popover, named in its sheet, made with Return.
            QWidget* gitPage = showRunning(QStringLiteral("git"));
            openCommittingRepository(gitPage, home_->path());
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            auto* branches = gitPage->findChild<QAbstractButton*>(QStringLiteral("gitBranchPicker"));
            ASSERT_NE(branches, nullptr);
            ASSERT_TRUE(waitUntil([&] { return branches->isEnabled(); }, kPatience));
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            QCoreApplication::sendPostedEvents();
            branches->setFocus(Qt::TabFocusReason);
            const int listed = bar->value();
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            QWidget* popover = nullptr;
            // The popover opens once the page has asked the repository for its branches again.
            ASSERT_TRUE(waitUntil(
                [&] { return (popover = shownWindow(QStringLiteral("gitBranchPopover"))) != nullptr; },
                kPatience))
                << "Return on the branch picker opened no popover; the keyboard is on " << focusedName()
                << in;
            ASSERT_TRUE(waitUntil([&] {
                return QApplication::focusWidget() != nullptr &&
                       popover->isAncestorOf(QApplication::focusWidget());
            })) << "the popover did not take the keyboard"
                << in;
            ASSERT_TRUE(tabTo(QStringLiteral("gitBranchPopoverNewBranch")))
                << "Tab does not reach New branch" << in;
            ASSERT_TRUE(pressKeys(QStringLiteral("space")));
            QWidget* prompt = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] { return (prompt = shownWindow(QStringLiteral("gitBranchPrompt"))) != nullptr; },
                kPatience))
                << "no New branch sheet" << in;
            ASSERT_TRUE(QTest::qWaitForWindowActive(prompt));
            if (QApplication::focusWidget() == nullptr ||
                QApplication::focusWidget()->objectName() != u"gitBranchName") {
                ASSERT_TRUE(tabTo(QStringLiteral("gitBranchName"))) << in;
            }
            const QString branch = QStringLiteral("idea-%1").arg(made);
            ASSERT_TRUE(xdotool({QStringLiteral("type"), branch}));
            auto* name = prompt->findChild<QLineEdit*>(QStringLiteral("gitBranchName"));
            ASSERT_TRUE(name != nullptr && waitUntil([&] { return name->text() == branch; }))
                << "the name did not arrive" << in;
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil([&] { return branches->text().contains(branch); }, kPatience))
                << "no branch made" << in;
            EXPECT_TRUE(waitUntil([&] {
                return onWithRing(QStringLiteral("gitBranchPicker"), *ring).isEmpty();
            })) << "after New branch: "
                << onWithRing(QStringLiteral("gitBranchPicker"), *ring).toStdString() << in;
            EXPECT_EQ(bar->value(), listed) << "New branch scrolled the sidebar" << in;
            testing::keepScreenshot(onScreen(), QStringLiteral("handback-new-branch-%1").arg(tag));

            // A commit made with Return on "Commit", which is turned off once nothing is staged.
            QFile staged(home_->path() + QStringLiteral("/Projects/lantern-site/page-%1.html").arg(made));
            ASSERT_TRUE(staged.open(QIODevice::WriteOnly));
            staged.write("<p>page</p>\n");
            staged.close();
            ASSERT_TRUE(git(home_->path() + QStringLiteral("/Projects/lantern-site"),
                            {QStringLiteral("add"), QFileInfo(staged).fileName()}));
            auto* message = gitPage->findChild<QPlainTextEdit*>(QStringLiteral("gitCommitMessage"));
            auto* commit = gitPage->findChild<QPushButton*>(QStringLiteral("gitCommit"));
            ASSERT_TRUE(message != nullptr && commit != nullptr);
            ASSERT_TRUE(waitUntil(
                [&] {
                    return shownChild<QWidget>(gitPage, QStringLiteral("gitStagedRow:") +
                                                            QFileInfo(staged).fileName()) != nullptr;
                },
                kPatience))
                << "the staged file is not listed" << in;
            message->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("Page %1").arg(made)}));
            ASSERT_TRUE(waitUntil([&] { return commit->isEnabled(); })) << "Commit stays off" << in;
            ASSERT_TRUE(tabTo(QStringLiteral("gitCommit"))) << "Tab does not reach Commit" << in;
            const int committing = bar->value();
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil([&] { return message->toPlainText().isEmpty() && !commit->isEnabled(); },
                                  kPatience))
                << "no commit made" << in;
            EXPECT_TRUE(waitUntil([&] {
                return onWithRing(QStringLiteral("gitCommitMessage"), *ring).isEmpty();
            })) << "after Commit: "
                << onWithRing(QStringLiteral("gitCommitMessage"), *ring).toStdString() << in;
            EXPECT_EQ(bar->value(), committing) << "Commit scrolled the sidebar" << in;
            testing::keepScreenshot(onScreen(), QStringLiteral("handback-commit-%1").arg(tag));

            // "HTTP Request" on the API debugger's start page, with Space.
            QWidget* api = showRunning(QStringLiteral("utility.apiClient"));
            // The requests other tests opened, closed: the start page shows again.
            ApiDebuggerModel& requests = window_->content()->model()->apiDebugger();
            while (!requests.sessions().empty()) {
                requests.closeTab(requests.sessions().front());
            }
            QWidget* card = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                return (card = shownChild<QWidget>(api, QStringLiteral("apiEmptyNew_http"))) != nullptr;
            })) << "no start page"
                << in;
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            card->setFocus(Qt::TabFocusReason);
            const int requesting = bar->value();
            ASSERT_TRUE(pressKeys(QStringLiteral("space")));
            EXPECT_TRUE(waitUntil([&] { return onWithRing(QStringLiteral("apiURLField"), *ring).isEmpty(); }))
                << "after HTTP Request: " << onWithRing(QStringLiteral("apiURLField"), *ring).toStdString()
                << in;
            EXPECT_EQ(bar->value(), requesting) << "a new request scrolled the sidebar" << in;
            ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("example.org")}));
            auto* address = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            EXPECT_TRUE(address != nullptr &&
                        waitUntil([&] { return address->text().contains(QStringLiteral("example.org")); }))
                << "the address typed did not arrive" << in;
            testing::keepScreenshot(onScreen(), QStringLiteral("handback-new-request-%1").arg(tag));

            // Tab past the page's last control: the API debugger's own entry, the list left where
            // it was.
            ASSERT_TRUE(waitUntil([&] { return currentEntryInView(*sidebar()); })) << in;
            const int wrapped = bar->value();
            for (int step = 0; step < 80 && api->isAncestorOf(QApplication::focusWidget()); ++step) {
                QWidget* before = QApplication::focusWidget();
                ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
                ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != before; }))
                    << "Tab went nowhere" << in;
            }
            EXPECT_EQ(focusedRow(), sidebar()->selectedRow())
                << "Tab past the page's last control went to " << focusedName() << in;
            EXPECT_EQ(bar->value(), wrapped) << "Tab past the page scrolled the sidebar" << in;
            EXPECT_TRUE(currentEntryInView(*sidebar())) << in;
            testing::keepScreenshot(onScreen(), QStringLiteral("handback-tab-wrap-%1").arg(tag));

            // A recording stopped with Return on "Stop & Save".
            if (size != window_->minimumSize()) {
                continue;  // once per language: a recording takes its time
            }
            QWidget* recording = showRunning(QStringLiteral("utility.recording"));
            const std::size_t movies = coordinator->history().items().size();
            ASSERT_TRUE(recordTheDisplay(recording, *coordinator, window_));
            auto* stop = recording->findChild<QWidget*>(QStringLiteral("utilitiesStopRecordingButton"));
            ASSERT_TRUE(stop != nullptr && waitUntil([&] { return stop->isVisible(); })) << in;
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            stop->setFocus(Qt::TabFocusReason);
            const int stopping = bar->value();
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil(
                [&] {
                    return coordinator->recorder().phase() == RecordingPhase::idle &&
                           !coordinator->isFinishingRecording() &&
                           coordinator->history().items().size() > movies;
                },
                kPatience))
                << coordinator->messageText().toStdString();
            settle();
            // On a control of the page (the card it was started from draws its own mark).
            EXPECT_TRUE(waitUntil([&] {
                QWidget* focused = QApplication::focusWidget();
                return focused != nullptr && recording->isAncestorOf(focused) && focused->isVisible() &&
                       focused->isEnabled() && qobject_cast<QScrollArea*>(focused) == nullptr &&
                       (ring->target() == focused || qobject_cast<QAbstractButton*>(focused) != nullptr);
            })) << "after Stop & Save the keyboard is on "
                << focusedName() << in;
            EXPECT_EQ(bar->value(), stopping) << "Stop & Save scrolled the sidebar" << in;
            testing::keepScreenshot(onScreen(), QStringLiteral("handback-stop-and-save-%1").arg(tag));
            // The recording's preview card, closed with its own button as a user does, so that
            // no window stands over the next pages.
            if (waitUntil([] { return shownWindow(QStringLiteral("utilityPreviewPanel")) != nullptr; })) {
                ASSERT_EQ(testing::closeShownPreviewCard(std::chrono::seconds(10)).toStdString(), "");
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Return and Enter typed on the pages' main buttons of other kinds than push and tool buttons
// press them, as Space does: the Screenshot and Screen Recording cards open their display
// choice, a card of the Utilities hub opens its tool, the API debugger's start card opens a
// request. Each is reached with Tab, as a user reaches it.
TEST_F(RunningApplication, ReturnAndEnterPressThePagesCards) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    const auto choiceOfDisplays = [this](const QPointer<QWidget>& card) {
        const bool shown = waitUntil(
            [] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; }, kPatience);
        // Left unchosen: the window comes back as it was.
        pressKeys(QStringLiteral("Escape"));
        waitUntil(
            [&] {
                return shownWindow(QStringLiteral("utilityCaptureSelection")) == nullptr &&
                       window_->isVisible();
            },
            kPatience);
        // Left without a choice, the card has the keyboard again.
        EXPECT_TRUE(waitUntil([&] {
            return window_->isActiveWindow() && card != nullptr && QApplication::focusWidget() == card;
        })) << "after the choice left with Escape the keyboard is on "
            << focusedName();
        return shown;
    };
    // The API debugger's tabs: their close buttons.
    const auto requestTabs = [this] {
        QList<QAbstractButton*> shown;
        for (QAbstractButton* close :
             window_->currentPage()->findChildren<QAbstractButton*>(QStringLiteral("apiTabClose"))) {
            if (close->isVisible()) {
                shown << close;
            }
        }
        return shown;
    };
    struct Case {
        const char* section;
        const char* card;
        std::function<void()> before;
        // Whether pressing the card, which had the keyboard, did what it does.
        std::function<bool(const QPointer<QWidget>& card)> pressed;
    };
    const Case cases[] = {
        {"utility.screenshot", "utilitiesCapture.display", [] {}, choiceOfDisplays},
        {"utility.recording", "utilitiesRecord.display", [] {}, choiceOfDisplays},
        {"utilities", "utility.jsonFormatterCard", [] {},
         [this](const QPointer<QWidget>&) {
             return waitUntil(
                 [&] { return window_->content()->model()->selection() == u"utility.jsonFormatter"; });
         }},
        {"utility.apiClient", "apiEmptyNew_http",
         [requestTabs] {
             // The start page shows while no request is open.
             for (int open = 0; open < 20 && !requestTabs().isEmpty(); ++open) {
                 requestTabs().constFirst()->click();
                 settle();
             }
         },
         [requestTabs](const QPointer<QWidget>&) {
             return waitUntil([&] { return requestTabs().size() == 1; });
         }},
    };
    for (const char* key : {"Return", "KP_Enter"}) {
        for (const Case& c : cases) {
            const std::string what = std::string(key) + " on " + c.card;
            showRunning(QString::fromLatin1(c.section));
            c.before();
            settle();
            TolmSidebarRow* row = sidebar()->rowFor(QString::fromLatin1(c.section));
            ASSERT_NE(row, nullptr) << c.section;
            ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
            row->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return focusedRow() == row; })) << what;
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil([&] {
                QWidget* focused = QApplication::focusWidget();
                return focused != nullptr && window_->currentPage()->isAncestorOf(focused);
            })) << what
                << ": Return on the entry left the keyboard on " << focusedName();
            ASSERT_TRUE(tabTo(QString::fromLatin1(c.card))) << what << ": Tab does not reach the card";
            const QPointer<QWidget> card = QApplication::focusWidget();
            ASSERT_TRUE(pressKeys(QString::fromLatin1(key)));
            EXPECT_TRUE(c.pressed(card)) << what << " pressed nothing; the keyboard is on " << focusedName();
            ASSERT_TRUE(waitUntil([&] { return !coordinator->isBusy(); }, kPatience)) << what;
        }
    }
}

// The terminal page's shown shell, clicked so that it has the keyboard; null when none does.
SurfaceContainerView* focusedShell(QWidget* page) {
    SurfaceContainerView* surface = nullptr;
    for (SurfaceContainerView* shown : page->findChildren<SurfaceContainerView*>()) {
        surface = shown->isVisible() ? shown : surface;
    }
    if (surface == nullptr || !clickOn(surface) || !waitUntil([&] { return surface->hasFocus(); })) {
        return nullptr;
    }
    return surface;
}

// Ctrl+, typed in the terminal opens Settings, as from any page, and leaves the shell's line as
// it was: the application's shortcuts come before the terminal's own encoding of a Ctrl key the
// shell reads no control character from.
TEST_F(RunningApplication, CtrlCommaInTheTerminalOpensSettingsAndTypesNothing) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, window_->minimumSize()));
    QWidget* page = showRunning(QStringLiteral("terminal"));
    SurfaceContainerView* surface = focusedShell(page);
    ASSERT_NE(surface, nullptr) << "no shell took the keyboard on the terminal page";
    // Read across the rows a narrow terminal wraps the line onto.
    const auto shown = [surface] { return surface->engine().visibleText().remove(u'\n'); };
    const auto shows = [&shown](const QString& text) {
        return waitUntil([&] { return shown().contains(text); });
    };
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("echo before")}));
    ASSERT_TRUE(shows(QStringLiteral("echo before"))) << shown().toStdString();
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+comma")));
    QWidget* settings = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        return (settings = shownWindow(QStringLiteral("settingsWindow"))) != nullptr;
    })) << "Ctrl+, in the terminal opened no settings window";
    if (settings != nullptr) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
        testing::keepScreenshot(settings->screen()->grabWindow(0).toImage(),
                                QStringLiteral("terminal-ctrl-comma"));
        ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
        ASSERT_TRUE(waitUntil([&] { return !settings->isVisible(); }));
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    ASSERT_TRUE(waitUntil([&] { return surface->hasFocus(); })) << "the keyboard is on " << focusedName();
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral(" after")}));
    EXPECT_TRUE(shows(QStringLiteral("echo before after")))
        << "the shell's line reads: " << shown().toStdString();
    // The line is left unsent.
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+u")));
}

// A status corner written with CSI s and CSI u, and line drawing between ESC 7 and ESC 8, typed
// into the shell of the running page as a person would: the cursor comes back below the listing
// with the text after it, and the shell's next line is plain text again.
TEST_F(RunningApplication, TheShellsSavedCursorComesBackWithItsCharacterSets) {
    ASSERT_TRUE(testing::resizeShownWindow(*window_, QSize(1024, 700)));
    QWidget* page = showRunning(QStringLiteral("terminal"));
    SurfaceContainerView* surface = focusedShell(page);
    ASSERT_NE(surface, nullptr) << "no shell took the keyboard on the terminal page";
    TerminalEngine& engine = surface->engine();
    ASSERT_GE(engine.columns(), 30) << "too narrow a terminal for the clock";
    const auto line = [&engine](int row) { return engine.lineText(row); };
    const auto lines = [&engine] { return engine.visibleText().toStdString(); };
    // The clock ends two columns short of the right edge.
    const int clockColumn = engine.columns() - 11;
    ASSERT_TRUE(xdotool({QStringLiteral("type"),
                         QStringLiteral("clear; printf 'one\\ntwo\\nthree\\n'; printf 'status: "
                                        "\\e[s\\e[1;%1H[12:00:00]\\e[udone\\n'")
                             .arg(clockColumn)}));
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return line(3) == QStringLiteral("status: done"); })) << lines();
    EXPECT_EQ(line(0), QStringLiteral("one") + QString(clockColumn - 4, u' ') + QStringLiteral("[12:00:00]"));
    EXPECT_EQ(line(1), QStringLiteral("two"));
    EXPECT_EQ(line(2), QStringLiteral("three"));
    // The next prompt stands on the line after, over nothing of the listing.
    ASSERT_TRUE(waitUntil([&] { return engine.cursor().row == 4 && !line(4).isEmpty(); })) << lines();
    testing::keepScreenshot(onScreen(), QStringLiteral("terminal-status-corner"));

    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("clear; printf '\\e7\\e(0lqqk\\e8abc|\\n'")}));
    ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
    ASSERT_TRUE(waitUntil([&] { return line(0) == QStringLiteral("abc|"); })) << lines();
    // Typed after it, the shell's line shows letters, not line drawing.
    ASSERT_TRUE(waitUntil([&] { return engine.cursor().row == 1 && !line(1).isEmpty(); })) << lines();
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("echo qqq")}));
    EXPECT_TRUE(waitUntil([&] { return line(1).endsWith(QStringLiteral("echo qqq")); })) << lines();
    testing::keepScreenshot(onScreen(), QStringLiteral("terminal-character-sets-restored"));
    ASSERT_TRUE(pressKeys(QStringLiteral("ctrl+u")));
}

// Return on the "Quit without saving?" question keeps editing, in both languages: the keyboard
// starts on "Keep Editing", the first answer, and never on the destructive one.
TEST_F(RunningApplication, ReturnOnTheQuitQuestionKeepsEditing) {
    for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
        ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
        for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            app_->language().setLanguage(language);
            const std::string in = " in " + AppLanguage(language).rawValue().toStdString() + " at " +
                                   std::to_string(size.width());
            ReturnOnTheQuestion answer([&](QMessageBox& box) {
                testing::keepScreenshot(box.screen()->grabWindow(0).toImage(),
                                        QStringLiteral("quit-question-%1-%2")
                                            .arg(AppLanguage(language).rawValue())
                                            .arg(size.width()));
            });
            const bool quits = app_->delegate().confirmQuitWithoutSaving(
                {CanvasTools::UnsavedEditor{CanvasToolKind::word, QStringLiteral("a test")}});
            answer.stop();
            EXPECT_FALSE(quits) << "Return quit without saving" << in;
            EXPECT_EQ(answer.startsOn.toStdString(), Localizer::tr("Keep Editing").toStdString()) << in;
        }
    }
    app_->language().setLanguage(AppLanguage::english);
}

// "Continue with Google" clicked through the X server while the desktop cannot open a browser
// (its opener, xdg-open, ends with its failure status), at the window's smallest size and at
// 1024 x 700, in English and after a live switch to Chinese: "Could not open your browser…"
// comes whole below the form and nothing of the form moves on the screen as it comes, nor as
// the next click takes it away and brings it back. Then "Sign in with email", clicked, shows
// the address field.
TEST_F(RunningApplication, TheSignInFormStaysWhereItIsClickedAsABrowserFailureIsSaid) {
    QTemporaryDir opener;
    ASSERT_TRUE(opener.isValid());
    QFile failing(opener.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(failing.open(QIODevice::WriteOnly));
    failing.write("#!/bin/sh\nexit 4\n");
    failing.close();
    ASSERT_TRUE(failing.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(opener.path()) + ':' + path);
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });

    runSync(AccountSession::shared().signOut());
    AccountLoginView* login = signInScreenShown();
    ASSERT_NE(login, nullptr) << "the sign-in screen does not show";
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    const QString said =
        QStringLiteral("Could not open your browser. Check your default browser and try again.");
    for (const QSize size : {window_->minimumSize(), QSize(1024, 700)}) {
        ASSERT_TRUE(testing::resizeShownWindow(*window_, size));
        for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
            app_->language().setLanguage(language);
            const QString where =
                QStringLiteral("%1-%2").arg(AppLanguage(language).rawValue()).arg(size.width());
            SCOPED_TRACE(where.toStdString());
            settle();
            auto* google = login->findChild<QPushButton*>(QStringLiteral("account-google"));
            auto* error = login->findChild<QLabel*>(QStringLiteral("account-error"));
            ASSERT_TRUE(google != nullptr && error != nullptr);
            ASSERT_TRUE(waitUntil([&] { return google->isEnabled(); }, kPatience));
            // Drawn as the window now stands, before the places are first read.
            window_->repaint();
            std::vector<QWidget*> form;
            for (const char* name : {"account-logo", "account-subtitle", "account-apple", "account-google",
                                     "account-email-toggle", "account-privacy", "account-terms"}) {
                QWidget* control = login->findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(control, nullptr) << name;
                form.push_back(control);
            }
            const testing::ControlPlaces places(form);
            // A sentence already there goes as the next try begins: that try's own has come once
            // it went and the sentence shows again.
            int gone = 0;
            QObject watching;
            QObject::connect(&AccountSession::shared(), &AccountSession::messageChanged, &watching,
                             [&gone] { gone += AccountSession::shared().message().has_value() ? 0 : 1; });
            for (int click = 0; click < 2; ++click) {
                const bool before = error->isVisible();
                const int goneBefore = gone;
                ASSERT_TRUE(clickOn(google));
                ASSERT_TRUE(waitUntil(
                    [&] {
                        return (!before || gone > goneBefore) && !AccountSession::shared().busy() &&
                               error->isVisible() && google->isEnabled();
                    },
                    kPatience))
                    << "no sentence after click " << click + 1;
            }
            settle();
            window_->repaint();
            EXPECT_EQ(error->text(),
                      localizedStringForLocale(said, QLocale(AppLanguage(language).rawValue())));
            EXPECT_EQ(places.moves().toStdString(), "") << "the form moved on the screen";
            EXPECT_EQ(wholeOrHidden(login, error).toStdString(), "");
            EXPECT_GE(error->height(), error->heightForWidth(error->width())) << "the sentence is cut";
            EXPECT_GT(error->mapTo(window_, QPoint()).y(),
                      google->mapTo(window_, QPoint(0, google->height())).y())
                << "the sentence is not below the form";
            testing::keepScreenshot(onScreen(), QStringLiteral("sign-in-browser-failed-%1").arg(where));
        }
    }

    QWidget* toggle = login->findChild<QWidget*>(QStringLiteral("account-email-toggle"));
    ASSERT_TRUE(clickOn(toggle));
    auto* field = login->findChild<QLineEdit*>(QStringLiteral("account-email"));
    EXPECT_TRUE(waitUntil([&] { return field->isVisible() && field->isEnabled(); }, kPatience))
        << "Sign in with email clicked shows no address field";
    signIn();
    ASSERT_TRUE(waitUntil(
        [&] { return AccountSession::shared().isSignedIn() && window_->content() != nullptr; }, kPatience))
        << AccountSession::shared().messageText().toStdString();
    app_->language().setLanguage(AppLanguage::english);
}

// Signing out and in again by keyboard, as a user does it: the sign-out question answered with
// Tab and Return, the sign-in screen with the keyboard on its first button (not the screen as a
// whole), the address and the code the service sent typed key by key, and then the keyboard on
// the window's first entry, shown (not on the code field of the screen that went). Last of the
// suite: the window's content is made anew.
TEST_F(RunningApplication, SigningOutAndInByKeyboardLeavesTheKeyboardOnAShownFirstControl) {
    const QString email = QStringLiteral("ada@example.com");
    const struct {
        AppLanguage::Value language;
        QSize size;
    } rounds[] = {{AppLanguage::english, window_->minimumSize()},
                  {AppLanguage::simplifiedChinese, window_->minimumSize()},
                  {AppLanguage::english, QSize(1024, 700)},
                  {AppLanguage::simplifiedChinese, QSize(1024, 700)}};
    for (const auto& round : rounds) {
        app_->language().setLanguage(round.language);
        ASSERT_TRUE(testing::resizeShownWindow(*window_, round.size));
        const QString language = AppLanguage(round.language).rawValue();
        const std::string in = " in " + language.toStdString();
        // Settings open behind the main window while the user signs out: it closes, not left
        // blank with a sign-in screen of its own.
        QPointer<QWidget> settings;
        if (&round == &rounds[0]) {
            app_->windows().open(SceneWindows::kSettings);
            settings = app_->windows().window(SceneWindows::kSettings);
            ASSERT_TRUE(settings != nullptr && QTest::qWaitForWindowActive(settings));
            window_->raise();
            window_->activateWindow();
            ASSERT_TRUE(waitUntil([&] { return window_->isActiveWindow() && !settings->isActiveWindow(); }))
                << "the main window did not take the keyboard back from Settings";
        }
        showRunning(QStringLiteral("account"));
        TolmSidebarRow* row = sidebar()->rowFor(QStringLiteral("account"));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        row->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return focusedRow() == row; }));
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        // A Tab typed while the page takes the keyboard waits and is given after that move, so a
        // count of focus changes would run one Tab ahead of the keys typed.
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != row; }))
            << "Return did not enter" << in;
        ASSERT_TRUE(tabTo(QStringLiteral("account-logout"))) << "Tab does not reach Sign out" << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        QMessageBox* question = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return question != nullptr && question->isActiveWindow();
        })) << "Return on Sign out asked nothing"
            << in;
        const auto onSignOut = [] {
            auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            return button != nullptr && button->text() == Localizer::tr("Sign out");
        };
        for (int step = 0; step < 4 && !onSignOut(); ++step) {
            QWidget* before = QApplication::focusWidget();
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            waitUntil([&] { return QApplication::focusWidget() != before; });
        }
        ASSERT_TRUE(onSignOut()) << "Tab does not reach the question's Sign out" << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));

        AccountLoginView* login = signInScreenShown();
        ASSERT_NE(login, nullptr) << "the sign-in screen does not show" << in;
        EXPECT_TRUE(settings == nullptr || waitUntil([&] { return settings == nullptr || !settings->isVisible(); }))
            << "the settings window stayed open after the sign-out";
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
        EXPECT_TRUE(waitUntil([&] {
            QWidget* focused = QApplication::focusWidget();
            return focused != nullptr && focused->objectName() == u"account-apple" &&
                   wholeOrHidden(login, focused).isEmpty();
        })) << "after the sign-out the keyboard is on "
            << focusedName() << in;
        testing::keepScreenshot(
            onScreen(), QStringLiteral("keyboard-signed-out-%1-%2").arg(language).arg(round.size.width()));

        ASSERT_TRUE(tabTo(QStringLiteral("account-email-toggle"))) << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(waitUntil([] {
            return QApplication::focusWidget() != nullptr &&
                   QApplication::focusWidget()->objectName() == u"account-email";
        })) << "Sign in with email leaves the keyboard on "
            << focusedName() << in;
        ASSERT_TRUE(xdotool({QStringLiteral("type"), email}));
        auto* send = login->findChild<QAbstractButton*>(QStringLiteral("account-send-code"));
        ASSERT_NE(send, nullptr);
        ASSERT_TRUE(waitUntil([&] { return send->isEnabled(); }, kPatience))
            << "the verification page gave no token" << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        auto* code = login->findChild<QLineEdit*>(QStringLiteral("account-code"));
        ASSERT_NE(code, nullptr);
        ASSERT_TRUE(waitUntil([&] { return code->isVisible() && code->hasFocus(); }, kPatience))
            << "no code to type; the keyboard is on " << focusedName() << in;
        const std::optional<QString> sent = standIn_->service().lastCode(email);
        ASSERT_TRUE(sent.has_value());
        ASSERT_TRUE(xdotool({QStringLiteral("type"), *sent}));
        ASSERT_TRUE(waitUntil([&] { return code->text() == *sent; }));
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        ASSERT_TRUE(waitUntil(
            [&] { return window_->content() != nullptr && window_->content()->isVisible(); }, kPatience))
            << "the code did not sign in" << in;
        EXPECT_TRUE(waitUntil([&] {
            return focusedRow() != nullptr && focusedRow()->row().id == u"control" &&
                   wholeOrHidden(window_->content(), focusedRow()).isEmpty();
        })) << "after the sign-in the keyboard is on "
            << focusedName() << in;
        testing::keepScreenshot(
            onScreen(), QStringLiteral("keyboard-signed-in-%1-%2").arg(language).arg(round.size.width()));
    }
    app_->language().setLanguage(AppLanguage::english);
}

// Every control the keyboard lands on in `window` from the moment this is made, as a screen
// reader announces each.
class FocusTrail {
public:
    explicit FocusTrail(QWidget* window) {
        connection_ =
            QObject::connect(qApp, &QApplication::focusChanged, [this, window](QWidget*, QWidget* now) {
                if (now != nullptr && now->window() == window) {
                    // What an assistive tool is told then: a control nobody sees is named so.
                    const QString unseen = !now->isVisible()       ? QStringLiteral(" (hidden)")
                                           : now->size().isEmpty() ? QStringLiteral(" (no size)")
                                                                   : QString();
                    stops_.push_back(describeWidget(now) + unseen);
                }
            });
    }
    ~FocusTrail() { QObject::disconnect(connection_); }
    FocusTrail(const FocusTrail&) = delete;
    FocusTrail& operator=(const FocusTrail&) = delete;

    const QStringList& stops() const { return stops_; }

private:
    QMetaObject::Connection connection_;
    QStringList stops_;
};

// Waits until the keyboard has been on one control for a while, and whether it is on one.
bool focusSettles() {
    QPointer<QWidget> seen;
    QElapsedTimer steady;
    return waitUntil(
        [&] {
            QWidget* now = QApplication::focusWidget();
            if (now != seen || now == nullptr) {
                seen = now;
                steady.restart();
                return false;
            }
            return steady.elapsed() >= 3 * kSteady.count();
        },
        kPatience);
}

// The items of the lists and trees in `part` that Qt's accessibility, which the desktop's bridge
// serves to screen readers, reads as focused, by their names: Qt reads a view's current item as
// focused, whether the view has the keyboard or not.
QStringList itemsReadAsFocused(QWidget* part) {
    QStringList focused;
    for (QAbstractItemView* view : part->findChildren<QAbstractItemView*>()) {
        if (const QModelIndex current = view->currentIndex(); current.isValid()) {
            focused.push_back(current.data(Qt::AccessibleTextRole).toString());
        }
    }
    return focused;
}

// While the keys go to the shell, the terminal's surface is what reads as focused, not the
// project list's "Home Folder" (Qt reads a list's current item as focused wherever the keyboard
// is); once the page is left, nothing on it reads as focused. Keys from the X server.
TEST_F(RunningApplication, WhileTheKeysGoToTheShellNothingElseOnTheTerminalPageReadsAsFocused) {
    // Keys one after the other ("F6 Up Return").
    const auto press = [](const QString& keys) {
        for (const QString& key : keys.split(u' ')) {
            if (!pressKeys(key)) {
                return false;
            }
        }
        return true;
    };
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        settle();
        const std::string in = " in " + AppLanguage(language).rawValue().toStdString();
        showRunning(QStringLiteral("utility.jsonFormatter"));
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        QCoreApplication::sendPostedEvents();
        sidebar()->rowFor(QStringLiteral("utility.jsonFormatter"))->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(press(QStringLiteral("Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up")));
        ASSERT_TRUE(waitUntil([] {
            return focusedRow() != nullptr && focusedRow()->row().id == u"terminal";
        })) << "Up does not reach the terminal's entry"
            << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        QWidget* page = nullptr;
        const auto inTheShell = [] {
            for (QWidget* up = QApplication::focusWidget(); up != nullptr; up = up->parentWidget()) {
                if (qobject_cast<SurfaceContainerView*>(up) != nullptr) {
                    return true;
                }
            }
            return false;
        };
        SurfaceContainerView* shell = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                page = window_->currentPage();
                shell = page != nullptr ? page->findChild<SurfaceContainerView*>() : nullptr;
                return shell != nullptr && shell->isVisible();
            },
            kPatience))
            << "no shell" << in;
        ASSERT_TRUE(focusSettles());
        // Entered on its first control ("+"), the shell takes the keys once clicked into.
        if (!inTheShell()) {
            ASSERT_TRUE(clickOn(shell));
        }
        ASSERT_TRUE(waitUntil(inTheShell, kPatience))
            << "the keys do not go to the shell" << in << "; the keyboard is on " << focusedName();
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("echo typed")}));
        ASSERT_TRUE(focusSettles());
        QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(surface->state().focused) << in;
        EXPECT_EQ(itemsReadAsFocused(page).join(u", ").toStdString(), "") << "while typing" << in;
        // Left by its entry for the section above it: out of the shell with Ctrl+Tab (its
        // program has F6), to the entry with F6 unless Ctrl+Tab went round to it.
        ASSERT_TRUE(press(QStringLiteral("ctrl+Tab")));
        ASSERT_TRUE(waitUntil([&] { return !inTheShell(); })) << "Ctrl+Tab stayed in the shell" << in;
        if (focusedRow() == nullptr) {
            ASSERT_TRUE(press(QStringLiteral("F6")));
            ASSERT_TRUE(waitUntil([] { return focusedRow() != nullptr; })) << "F6 did not reach the entry" << in;
        }
        ASSERT_TRUE(press(QStringLiteral("Up Return")));
        ASSERT_TRUE(waitUntil([&] { return !page->isVisible(); })) << "the terminal page stays" << in;
        ASSERT_TRUE(focusSettles());
        EXPECT_EQ(itemsReadAsFocused(page).join(u", ").toStdString(), "") << "after the page was left" << in;
        // And back by Tab into the list: the chosen project, as the list reads it.
        ASSERT_TRUE(press(QStringLiteral("F6 Down Return")));
        ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }))
            << "the terminal page does not come back" << in;
        auto* projects = page->findChild<QListWidget*>();
        ASSERT_NE(projects, nullptr);
        ASSERT_TRUE(focusSettles());
        projects->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return projects->hasFocus(); }));
        EXPECT_EQ(itemsReadAsFocused(page).join(u", ").toStdString(),
                  Localizer::tr("Home Folder").toStdString())
            << "with the keyboard in the list" << in;
    }
}

// A hand-back goes straight to its target: from the key that sets it off until the keyboard has
// settled, the main window's focus changes once, onto the control it stays on, with no stop on a
// hidden control, one of no size or any other on the way (a screen reader announces each; the
// pages' stack holding the keyboard meanwhile reads as a "layered pane"). A hub's card opening
// its section; Add folder answered with Return in its dialog; Commit pressed with Return after a
// commit git refused (its banner goes as the commit is made); a capture and a recording opened
// with Return on their cards, their window hidden meanwhile (the display chosen, the recording's
// settings panel answered with Escape); Stop & Save pressed with Return (the page's stack shows
// its progress card, then the cards it started from); the code typed on the sign-in screen and
// Return. Keys from the X server.
TEST_F(RunningApplication, AHandBackGoesStraightToItsTarget) {
    auto* ring = app_->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    UtilitiesCoordinator* coordinator = ShellUtilities::shared().coordinator();
    ASSERT_NE(coordinator, nullptr);
    // Brings the keyboard to `card` of capture page `id` with Tab from the section's entry.
    const auto tabToCard = [this](const char* id, const char* card) {
        showRunning(QString::fromLatin1(id));
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        QCoreApplication::sendPostedEvents();
        sidebar()->rowFor(QString::fromLatin1(id))->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabTo(QString::fromLatin1(card))) << "Tab does not reach " << card;
    };
    // The display the capture's chooser shows, clicked once it shows.
    const auto chooseTheDisplay = [] {
        ASSERT_TRUE(waitUntil(
            [] { return shownWindow(QStringLiteral("utilityCaptureSelection")) != nullptr; }, kPatience))
            << "no display to choose";
        ASSERT_TRUE(clickOn(shownWindow(QStringLiteral("utilityCaptureSelection"))));
    };
    std::size_t captures = 0;
    // The keyboard on the control named `name` (its ring is off after the chooser's click).
    const auto on = [](const char* name) {
        QWidget* focused = QApplication::focusWidget();
        return focused != nullptr && focused->objectName() == QLatin1String(name)
                   ? QString()
                   : QStringLiteral("the keyboard is on ") + QString::fromStdString(focusedName());
    };
    const QString folder = home_->path() + QStringLiteral("/Projects/handed-back");
    QWidget* gitPage = nullptr;
    QPlainTextEdit* message = nullptr;
    QPushButton* commit = nullptr;
    QWidget* recording = nullptr;
    std::size_t movies = 0;
    const struct Case {
        const char* name;
        // Brings the keyboard to where the key is pressed.
        std::function<void()> prepare;
        // The key.
        const char* key;
        // Whether what the key set off is done, and where the keyboard must be then.
        std::function<bool()> done;
        std::function<QString()> target;
        // What the user does once the key has acted, before the keyboard settles.
        std::function<void()> then = [] {};
    } cases[] = {
        {"a hub's card pressed with Return, which opens its section",
         [&] {
             showRunning(QStringLiteral("utilities"));
             ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
             QCoreApplication::sendPostedEvents();
             sidebar()->rowFor(QStringLiteral("utilities"))->setFocus(Qt::TabFocusReason);
             ASSERT_TRUE(tabTo(QStringLiteral("utility.jsonFormatterCard"))) << "Tab does not reach the card";
         },
         "Return",
         [this] {
             return window_->content()->model()->selection() == u"utility.jsonFormatter" &&
                    QApplication::focusWidget() != nullptr &&
                    window_->currentPage()->isAncestorOf(QApplication::focusWidget());
         },
         [this, ring] {
             QWidget* first = firstControlIn(window_->currentPage());
             return first != nullptr ? onWithRing(first->objectName(), *ring)
                                     : QStringLiteral("the JSON formatter has no control");
         }},
        {"Capture display pressed with Return",
         [&] {
             coordinator->settings().setScreenshotDelay(0);
             captures = coordinator->history().items().size();
             tabToCard("utility.screenshot", "utilitiesCapture.display");
         },
         "Return", [&] { return coordinator->history().items().size() > captures && !coordinator->isBusy(); },
         [&] { return on("utilitiesCapture.display"); }, chooseTheDisplay},
        {"Record display pressed with Return, its settings answered with Escape",
         [&] { tabToCard("utility.recording", "utilitiesRecord.display"); }, "Return",
         [&] { return window_->isVisible() && !coordinator->isBusy(); },
         [&] { return on("utilitiesRecord.display"); },
         [&] {
             chooseTheDisplay();
             QWidget* panel = nullptr;
             ASSERT_TRUE(waitUntil(
                 [&] { return (panel = shownWindow(QStringLiteral("utilityPreparationPanel"))) != nullptr; },
                 kPatience))
                 << "no recording settings";
             ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
             ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
         }},
        {"Add folder answered with Return",
         [&] {
             gitPage = showRunning(QStringLiteral("git"));
             QDir().mkpath(folder);
             ASSERT_TRUE(git(folder, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"),
                                      QStringLiteral("main")}));
             // No name told: the first commit is refused.
             ASSERT_TRUE(git(folder, {QStringLiteral("config"), QStringLiteral("user.useConfigOnly"),
                                      QStringLiteral("true")}));
             ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
             QCoreApplication::sendPostedEvents();
             sidebar()->rowFor(QStringLiteral("git"))->setFocus(Qt::TabFocusReason);
             ASSERT_TRUE(tabTo(QStringLiteral("gitAddFolder"))) << "Tab does not reach Add folder";
             ASSERT_TRUE(pressKeys(QStringLiteral("space")));
             ASSERT_TRUE(waitUntil([] { return shownFileDialog() != nullptr; }, kPatience))
                 << "no folder dialog";
             QFileDialog* dialog = shownFileDialog();
             ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
             auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
             ASSERT_NE(name, nullptr);
             name->setFocus();
             name->setText(folder);
         },
         "Return",
         [&] {
             auto* picker = gitPage->findChild<QAbstractButton*>(QStringLiteral("gitRepositoryPicker"));
             return picker != nullptr && picker->text() == QFileInfo(folder).fileName();
         },
         [&] { return notOnAControl(gitPage, *ring); }},
        {"Commit pressed with Return after a commit git refused",
         [&] {
             QFile page(folder + QStringLiteral("/index.html"));
             ASSERT_TRUE(page.open(QIODevice::WriteOnly));
             page.write("<h1>Handed back</h1>\n");
             page.close();
             ASSERT_TRUE(git(folder, {QStringLiteral("add"), QStringLiteral("index.html")}));
             message = gitPage->findChild<QPlainTextEdit*>(QStringLiteral("gitCommitMessage"));
             commit = gitPage->findChild<QPushButton*>(QStringLiteral("gitCommit"));
             ASSERT_TRUE(message != nullptr && commit != nullptr);
             ASSERT_TRUE(waitUntil(
                 [&] {
                     return shownChild<QWidget>(gitPage, QStringLiteral("gitStagedRow:index.html")) !=
                            nullptr;
                 },
                 kPatience))
                 << "the staged file is not listed";
             ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
             message->setFocus(Qt::TabFocusReason);
             ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("First page")}));
             ASSERT_TRUE(waitUntil([&] { return commit->isEnabled(); })) << "Commit stays off";
             ASSERT_TRUE(tabTo(QStringLiteral("gitCommit"))) << "Tab does not reach Commit";
             ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
             ASSERT_TRUE(waitUntil(
                 [&] { return shownChild<QWidget>(gitPage, QStringLiteral("gitErrorArea")) != nullptr; },
                 kPatience))
                 << "the commit was not refused";
             ASSERT_TRUE(
                 git(folder, {QStringLiteral("config"), QStringLiteral("user.name"), QStringLiteral("Ada")}));
             ASSERT_TRUE(git(folder, {QStringLiteral("config"), QStringLiteral("user.email"),
                                      QStringLiteral("ada@example.com")}));
             ASSERT_TRUE(focusSettles());
             ASSERT_TRUE(waitUntil([&] { return commit->isEnabled(); }))
                 << "Commit stays off after the refusal";
             ASSERT_TRUE(tabTo(QStringLiteral("gitCommit"))) << "Tab does not reach Commit after the refusal";
         },
         "Return", [&] { return message->toPlainText().isEmpty() && !commit->isEnabled(); },
         [&] { return onWithRing(QStringLiteral("gitCommitMessage"), *ring); }},
        {"Stop & Save pressed with Return",
         [&] {
             recording = showRunning(QStringLiteral("utility.recording"));
             movies = coordinator->history().items().size();
             ASSERT_TRUE(recordTheDisplay(recording, *coordinator, window_));
             auto* stop = recording->findChild<QWidget*>(QStringLiteral("utilitiesStopRecordingButton"));
             ASSERT_TRUE(stop != nullptr && waitUntil([&] { return stop->isVisible(); }));
             ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
             stop->setFocus(Qt::TabFocusReason);
             ASSERT_TRUE(focusSettles());
         },
         "Return",
         [&] {
             return coordinator->recorder().phase() == RecordingPhase::idle &&
                    !coordinator->isFinishingRecording() && coordinator->history().items().size() > movies;
         },
         [&] {
             QWidget* focused = QApplication::focusWidget();
             return focused != nullptr && recording->isAncestorOf(focused) && takesKeyboard(focused)
                        ? QString()
                        : QStringLiteral("the keyboard is on ") + QString::fromStdString(focusedName());
         }},
        {"the sign-in code typed and Return",
         [&] {
             runSync(AccountSession::shared().signOut());
             ASSERT_TRUE(waitUntil(
                 [&] {
                     auto* login = window_->findChild<AccountLoginView*>();
                     return !AccountSession::shared().isSignedIn() && login != nullptr && login->isVisible();
                 },
                 kPatience))
                 << "the sign-in screen does not show";
             ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
             ASSERT_TRUE(focusSettles());
             ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
             ASSERT_TRUE(tabTo(QStringLiteral("account-email-toggle")));
             ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
             ASSERT_TRUE(waitUntil([] {
                 return QApplication::focusWidget() != nullptr &&
                        QApplication::focusWidget()->objectName() == u"account-email";
             })) << "Sign in with email leaves the keyboard on "
                 << focusedName();
             const QString email = QStringLiteral("ada@example.com");
             ASSERT_TRUE(xdotool({QStringLiteral("type"), email}));
             auto* login = window_->findChild<AccountLoginView*>();
             auto* send = login->findChild<QAbstractButton*>(QStringLiteral("account-send-code"));
             ASSERT_NE(send, nullptr);
             ASSERT_TRUE(waitUntil([&] { return send->isEnabled(); }, kPatience)) << "no token";
             ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
             auto* code = login->findChild<QLineEdit*>(QStringLiteral("account-code"));
             ASSERT_NE(code, nullptr);
             ASSERT_TRUE(waitUntil([&] { return code->isVisible() && code->hasFocus(); }, kPatience))
                 << "no code to type; the keyboard is on " << focusedName();
             const std::optional<QString> sent = standIn_->service().lastCode(email);
             ASSERT_TRUE(sent.has_value());
             ASSERT_TRUE(xdotool({QStringLiteral("type"), *sent}));
             ASSERT_TRUE(waitUntil([&] { return code->text() == *sent; }));
         },
         "Return", [&] { return window_->content() != nullptr && window_->content()->isVisible(); },
         [&] {
             return focusedRow() != nullptr && focusedRow()->row().id == u"control"
                        ? QString()
                        : QStringLiteral("the keyboard is on ") + QString::fromStdString(focusedName());
         }},
    };
    for (const Case& handBack : cases) {
        SCOPED_TRACE(handBack.name);
        handBack.prepare();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        const FocusTrail trail(window_);
        ASSERT_TRUE(pressKeys(QString::fromLatin1(handBack.key)));
        handBack.then();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(waitUntil(handBack.done, kPatience)) << "the key did nothing";
        ASSERT_TRUE(focusSettles()) << "the keyboard did not settle";
        EXPECT_EQ(handBack.target().toStdString(), "");
        EXPECT_EQ(trail.stops().join(QStringLiteral(" → ")).toStdString(), focusedName())
            << "the keyboard stopped on the way";
        testing::keepScreenshot(onScreen(), QStringLiteral("handback-straight-%1").arg(&handBack - cases));
        // The recording's preview card closed with its own button, as a user does.
        if (recording != nullptr &&
            waitUntil([] { return shownWindow(QStringLiteral("utilityPreviewPanel")) != nullptr; })) {
            recording = nullptr;
            ASSERT_EQ(testing::closeShownPreviewCard(std::chrono::seconds(10)).toStdString(), "");
        }
    }
}

// What a screen reader hears once a sheet's folder dialog is answered: Git Clone's "Choose…"
// pressed with Return (it is off while its dialog shows), the dialog cancelled with Escape and
// answered with a folder and Return, and the keyboard back on "Choose…" is the one thing
// announced; the URL field, which Qt gives a sheet activated again before anything else, is never
// heard. Read over the desktop's accessibility bus, keys from the X server, in both languages.
TEST_F(RunningApplication, AScreenReaderHearsOnlyTheButtonThatOpenedASheetsFolderDialogAfterIt) {
    testing::ScreenReaderLog reader;
    QString failure;
    ASSERT_TRUE(reader.listening(failure)) << failure.toStdString();
    const QString folder = home_->path() + QStringLiteral("/Projects");
    QDir().mkpath(folder);
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        settle();
        const std::string in = " in " + AppLanguage(language).rawValue().toStdString();
        QWidget* page = showRunning(QStringLiteral("git"));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(pressKeys(QStringLiteral("shift")));
        QCoreApplication::sendPostedEvents();
        sidebar()->rowFor(QStringLiteral("git"))->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabTo(QStringLiteral("gitCloneRepository")))
            << "Tab does not reach Clone repository" << in;
        ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
        GitCloneSheet* sheet = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                sheet = page->findChild<GitCloneSheet*>();
                return sheet != nullptr && sheet->isVisible();
            },
            kPatience))
            << "no Clone repository sheet" << in;
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        // The sheet's own first control first: a Tab pressed before it has the keyboard would be
        // one more than counted.
        ASSERT_TRUE(waitUntil([&] { return sheet->isAncestorOf(QApplication::focusWidget()); }))
            << "the sheet did not take the keyboard" << in;
        ASSERT_TRUE(tabTo(QStringLiteral("gitCloneChooseFolder"))) << "Tab does not reach Choose…" << in;
        const QString choose = Localizer::tr("Choose\u2026");
        const struct Answer {
            const char* what;
            const char* key;
            bool typesTheFolder;
        } answers[] = {{"cancelled with Escape", "Escape", false},
                       {"a folder chosen with Return", "Return", true}};
        for (const Answer& answer : answers) {
            SCOPED_TRACE(answer.what + in);
            ASSERT_TRUE(pressKeys(QStringLiteral("Return")));
            ASSERT_TRUE(waitUntil([] { return shownFileDialog() != nullptr; }, kPatience))
                << "no folder dialog";
            QFileDialog* dialog = shownFileDialog();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            if (answer.typesTheFolder) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                // Pasted, as typing would open the name completer's list over the field.
                name->setFocus();
                name->setText(folder);
            }
            ASSERT_TRUE(focusSettles());
            reader.mark();
            ASSERT_TRUE(pressKeys(QString::fromLatin1(answer.key)));
            ASSERT_TRUE(waitUntil([] { return shownFileDialog() == nullptr; }, kPatience))
                << "the dialog stays";
            ASSERT_TRUE(focusSettles());
            EXPECT_EQ(focusedName(),
                      describeWidget(sheet->findChild<QWidget*>(QStringLiteral("gitCloneChooseFolder")))
                          .toStdString());
            ASSERT_TRUE(reader.waitFor(QStringLiteral("push button"), choose))
                << "“" << choose.toStdString() << "” is not announced: " << reader.trail().toStdString();
            EXPECT_EQ(reader.trail().toStdString(), "push button “" + choose.toStdString() + "”");
            if (answer.typesTheFolder) {
                EXPECT_EQ(sheet->parentPath().toStdString(), folder.toStdString());
            }
        }
        testing::keepScreenshot(window_->screen()->grabWindow(0).toImage(),
                                QStringLiteral("clone-choose-announced-%1").arg(int(language)));
        ASSERT_TRUE(pressKeys(QStringLiteral("Escape")));
        ASSERT_TRUE(waitUntil([&] {
            return page->findChild<GitCloneSheet*>() == nullptr || !sheet->isVisible();
        })) << "the sheet stays"
            << in;
        ASSERT_TRUE(focusSettles());
    }
    app_->language().setLanguage(AppLanguage::english);
    settle();
}


// A tab bar's current tab reads as focused to a screen reader only while the bar has the
// keyboard: Git's Changes, History and Files, and the Settings window's tabs, read over the
// desktop's accessibility bus with the keyboard before the bar, in it and after it. Each tab is
// read with its name in the app language, its place on the screen and its selected state; the
// bar taking the keyboard, and Right in it, announce the tab the keyboard is on; a tab pressed
// through the screen reader opens without taking the keyboard into the bar. Keys from the X server,
// in both languages.
TEST_F(RunningApplication, ATabBarsCurrentTabReadsAsFocusedOnlyWhileTheBarHasTheKeyboard) {
    testing::ScreenReaderLog reader;
    QString failure;
    ASSERT_TRUE(reader.listening(failure)) << failure.toStdString();
    // The tabs of `bar` as the screen reader reads them, in their order: "name" with "selected"
    // and "focused" after it, or what is wrong with one.
    const auto readTabsOf = [&](QTabBar* bar) {
        QStringList names;
        for (int index = 0; index < bar->count(); ++index) {
            names << bar->tabText(index).remove(u'&');
        }
        QStringList read;
        for (const testing::ReadTab& tab : reader.tabs()) {
            // A window closed before (a Settings window of an earlier opening) holds tabs of the
            // same names that no screen shows.
            const qsizetype index = names.indexOf(tab.name);
            if (index < 0 || !tab.showing) {
                continue;
            }
            const QRect onScreen(bar->mapToGlobal(bar->tabRect(int(index)).topLeft()), bar->tabRect(int(index)).size());
            if (tab.frame != onScreen) {
                read << tab.name + QStringLiteral(" (not where it shows)");
            } else if (!tab.actions.contains(QStringLiteral("press"), Qt::CaseInsensitive)) {
                read << tab.name + QStringLiteral(" (no press action)");
            }
            read << tab.name + (tab.selected ? QStringLiteral(" selected") : QString()) +
                        (tab.focused ? QStringLiteral(" focused") : QString());
        }
        return read.join(QStringLiteral(", ")).toStdString();
    };
    const auto expected = [](QTabBar* bar, bool focused) {
        QStringList read;
        for (int index = 0; index < bar->count(); ++index) {
            read << bar->tabText(index).remove(u'&') +
                        (index == bar->currentIndex()
                             ? QStringLiteral(" selected") + (focused ? QStringLiteral(" focused") : QString())
                             : QString());
        }
        return read.join(QStringLiteral(", ")).toStdString();
    };
    QPointer<QWidget> settings;
    const struct Bar {
        const char* what;
        // Brings the bar up with the keyboard before it; the bar.
        std::function<QTabBar*()> open;
        // Its first tab's name in the app language.
        const char* firstTab;
    } bars[] = {
        {"Git's tab bar",
         [&]() -> QTabBar* {
             QWidget* page = showRunning(QStringLiteral("git"));
             auto* bar = page != nullptr ? page->findChild<QTabBar*>(QStringLiteral("gitWorkspaceTab")) : nullptr;
             if (bar == nullptr) {
                 return nullptr;
             }
             bar->setCurrentIndex(0);
             pressKeys(QStringLiteral("shift"));
             QCoreApplication::sendPostedEvents();
             sidebar()->rowFor(QStringLiteral("git"))->setFocus(Qt::TabFocusReason);
             return bar;
         },
         "Changes %lld"},
        {"the Settings window's tab bar",
         [&]() -> QTabBar* {
             // Opened again, the window gets back the place its keyboard had, once it is really
             // active (Qt counts it active already while its owner is).
             if (!pressKeys(QStringLiteral("ctrl+comma")) ||
                 !waitUntil([&] { return (settings = shownWindow(QStringLiteral("settingsWindow"))) != nullptr; }) ||
                 !waitUntil([&] { return QApplication::activeWindow() == settings; }) || !focusSettles()) {
                 return nullptr;
             }
             // The page shown: one made before a change of language may not be deleted yet.
             QTabWidget* tabs = nullptr;
             for (QTabWidget* shown : settings->findChildren<QTabWidget*>()) {
                 tabs = shown->isVisible() ? shown : tabs;
             }
             if (tabs == nullptr) {
                 return nullptr;
             }
             tabs->setCurrentIndex(0);
             // Out of the bar into the page, as a person leaves it.
             if (tabs->tabBar()->hasFocus() &&
                 (!pressKeys(QStringLiteral("Tab")) || !waitUntil([&] { return !tabs->tabBar()->hasFocus(); }))) {
                 return nullptr;
             }
             return tabs->tabBar();
         },
         "Storage"},
    };
    for (const AppLanguage::Value language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        app_->language().setLanguage(language);
        settle();
        const std::string in = " in " + AppLanguage(language).rawValue().toStdString();
        for (const Bar& bar : bars) {
            SCOPED_TRACE(bar.what + in);
            QPointer<QTabBar> tabs = bar.open();
            ASSERT_NE(tabs, nullptr);
            ASSERT_TRUE(focusSettles());
            ASSERT_FALSE(tabs->hasFocus());
            const QString first = tabs->tabText(0).remove(u'&');
            EXPECT_TRUE(first.startsWith(Localizer::tr(bar.firstTab).section(u' ', 0, 0))) << first.toStdString();
            EXPECT_EQ(readTabsOf(tabs), expected(tabs, false)) << "with the keyboard before the bar";
            reader.mark();
            ASSERT_TRUE(tabTo(tabs->objectName())) << "Tab does not reach the bar";
            ASSERT_TRUE(focusSettles());
            ASSERT_TRUE(reader.waitFor(QStringLiteral("page tab"), first))
                << "the current tab is not announced: " << reader.trail().toStdString();
            EXPECT_EQ(readTabsOf(tabs), expected(tabs, true)) << "with the keyboard in the bar";
            reader.mark();
            ASSERT_TRUE(pressKeys(QStringLiteral("Right")));
            ASSERT_TRUE(waitUntil([&] { return tabs->currentIndex() == 1; })) << "Right does not move on";
            const QString second = tabs->tabText(1).remove(u'&');
            EXPECT_TRUE(reader.waitFor(QStringLiteral("page tab"), second))
                << "the tab Right moved to is not announced: " << reader.trail().toStdString();
            EXPECT_EQ(readTabsOf(tabs), expected(tabs, true)) << "after Right in the bar";
            ASSERT_TRUE(pressKeys(QStringLiteral("Left")));
            ASSERT_TRUE(waitUntil([&] { return tabs->currentIndex() == 0; }));
            ASSERT_TRUE(pressKeys(QStringLiteral("Tab")));
            ASSERT_TRUE(waitUntil([&] { return !tabs->hasFocus() && QApplication::focusWidget() != nullptr; }))
                << "Tab does not leave the bar";
            ASSERT_TRUE(focusSettles());
            EXPECT_EQ(readTabsOf(tabs), expected(tabs, false)) << "with the keyboard after the bar";
            // Pressed through the screen reader: the tab opens, the keyboard stays out of the bar.
            ASSERT_TRUE(reader.pressTab(second)) << "no tab to press";
            EXPECT_TRUE(waitUntil([&] { return tabs->currentIndex() == 1; })) << "the pressed tab did not open";
            EXPECT_FALSE(tabs->hasFocus()) << "pressing it took the keyboard into the bar";
            tabs->setCurrentIndex(0);
            testing::keepScreenshot(window_->screen()->grabWindow(0).toImage(),
                                    QStringLiteral("tabs-read-%1-%2").arg(&bar - bars).arg(int(language)));
            if (settings != nullptr) {
                settings->close();
                ASSERT_TRUE(waitUntil([&] { return settings == nullptr || !settings->isVisible(); }));
            }
        }
    }
    app_->language().setLanguage(AppLanguage::english);
    settle();
}

}  // namespace
}  // namespace brimvale
