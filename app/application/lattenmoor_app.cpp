#include "app/application/lattenmoor_app.h"

#include "app/application/main_window_frame.h"

#include "app/instance/single_instance.h"

#include "account/session/account_session.h"
#include "account/views/pages/account_rows.h"
#include "account/views/signin/account_gate.h"
#include "app/application/application_icon.h"
#include "app/application/lattenmoor_app_delegate.h"
#include "app/application/scene_windows.h"
#include "app/application/session_window_page.h"
#include "app/application/settings_window_frame.h"
#include "app/application/tray_menu_model.h"
#include "app/keepawake/keep_awake_service.h"
#include "app/lifetime/host_controller.h"
#include "app/lifetime/live_host_controller.h"
#include "app/lifetime/live_remote_client_controller.h"
#include "app/lifetime/pdf_editor_windows.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/lifetime/shell_utilities.h"
#include "app/menus/focused_actions.h"
#include "app/menus/main_menu_bar.h"
#include "app/permissions/permission_guide.h"
#include "app/routing/external_file_router.h"
#include "app/shell/main_window.h"
#include "app/shell/tolm_model.h"
#include "app/shell/tolm_tools.h"
#include "app/shell/tolm_view.h"
#include "app/updates/update_installer.h"
#include "app/updates/update_main_window_hook.h"
#include "core/path_bytes.h"
#include "core/user_defaults.h"
#include "foundation/controls/accessible_combo_box.h"
#include "foundation/controls/accessible_page_stack.h"
#include "foundation/controls/accessible_panel.h"
#include "foundation/controls/file_dialog_completer.h"
#include "foundation/controls/file_dialog_language.h"
#include "foundation/controls/work_area_fit.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/keyboard/closed_choice_keeps_its_value.h"
#include "foundation/keyboard/current_item_with_keyboard.h"
#include "foundation/keyboard/current_tab_with_keyboard.h"
#include "foundation/keyboard/editor_focus_escape.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/keyboard/keys_while_a_dialog_opens.h"
#include "foundation/keyboard/keys_while_a_popover_opens.h"
#include "foundation/keyboard/modal_keeps_the_keyboard.h"
#include "foundation/keyboard/paste_of_an_empty_clipboard.h"
#include "foundation/keyboard/return_presses_buttons.h"
#include "foundation/keyboard/scroll_area_tab_stops.h"
#include "foundation/keyboard/table_tab_through_cells.h"
#include "foundation/keyboard/text_box_tab_moves_on.h"
#include "foundation/keyboard/window_focus_hand_back.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme_controller.h"
#include "git/views/git_file_editor_surface.h"
#include "git/views/git_files_view.h"
#include "git/workspace/git_file_editor_model.h"
#include "git/workspace/git_workspace_model.h"
#include "link/internet/internet_service.h"
#include "link/internet/webrtc_session.h"
#include "pdf/editor/window/pdf_editor_window_controller.h"
#include "platform/appearance/color_scheme_source.h"
#include "sharing/assistant/local_approval_notifications.h"
#include "tasks/store/tasks_store.h"
#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/hub/utilities_menu.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include <cstdio>

namespace brimvale {

namespace {

// Every gate brings the tasks board in line with the account it restored.
AccountGate::Options gateOptions() {
    AccountGate::Options options;
    options.afterSignedInRestore = [] { TasksStore::shared().reload(); };
    return options;
}

}  // namespace

LattenmoorApp::LattenmoorApp(const LifetimeFactories& factories, ShellServices services,
                             std::unique_ptr<ColorSchemeSource> desktopColorScheme, Options options,
                             QObject* parent)
    : QObject(parent), pdfEditors_(services.pdfEditors), options_(options) {
    if (QCoreApplication::instance() != nullptr) {
        // The window's keyboard rules: each takes its place in KeyboardRules' order as it is made.
        new ModalKeepsTheKeyboard(this);    // a window a dialog blocks hands the keyboard to it
        new CurrentTabWithKeyboard(this);   // a tab bar's current tab focused only while it has it
        new CurrentItemWithKeyboard(this);  // a list's current item only while it has the keyboard
        new ScrollAreaTabStops(this);       // a scrolling area with controls is no stop of its own
        new TableTabThroughCells(this);     // Tab goes through a table's cells and on out of it
        new TextBoxTabMovesOn(this);        // Tab moves on from a text box that is no code editor
        new ClosedChoiceKeepsItsValue(this);  // a closed choice changes only once it is opened
        new WindowFocusHandBack(this);      // a closed dialog gives the keyboard back
        new FocusRing(this);
        new KeysWhileADialogOpens(this);   // keys typed as a dialog opens reach its field
        new KeysWhileAPopoverOpens(this);  // keys typed as a popover opens reach its field
        new ReturnPressesButtons(this);  // Return presses a page's focused button
        new EditorFocusEscape(this);     // Ctrl+Tab leaves a text editor, whose Tab is a character
        // A paste of a clipboard nobody owns ends the process in Qt's editors: it does nothing.
        new PasteOfAnEmptyClipboard(this);
        new WorkAreaFit(this);  // installs itself: every sheet over its window, within the work area
        new FileDialogLanguage(
            this);  // and this: file dialogs list sizes, kinds and dates in the app language
        new FileDialogCompleter(this);  // and this: a file dialog's completer list closes with it
        // A plain widget with keys of its own reads as a panel named by its heading.
        readKeyboardPanelsByTheirHeading();
        // A combo box reads by its name, its current choice as its value.
        readComboBoxesByTheirNames();
        // A stack of pages holds the page it shows alone, as a reader walks it.
        readPageStacksByTheirShownPage();
    }
    // The theme is applied again just before the first window, from the same setting.
    services.applyTheme = [this] { theme_->refresh(); };
    services.unsavedGitFiles = [this] {
        QStringList files;
        auto* window = qobject_cast<MainWindow*>(windows_ ? windows_->window(SceneWindows::kMain) : nullptr);
        TolmView* content = window != nullptr ? window->content() : nullptr;
        GitWorkspaceModel* git = content != nullptr ? content->model()->gitWorkspaceIfMade() : nullptr;
        if (git != nullptr) {
            for (const QString& location : git->fileEditor().unsavedLocations()) {
                files.append(visiblePath(location));
            }
        }
        return files;
    };
    services.unsavedGitEditor = [this]() -> QWidget* {
        auto* window = qobject_cast<MainWindow*>(windows_ ? windows_->window(SceneWindows::kMain) : nullptr);
        TolmView* content = window != nullptr ? window->content() : nullptr;
        GitWorkspaceModel* git = content != nullptr ? content->model()->gitWorkspaceIfMade() : nullptr;
        if (git == nullptr || !git->fileEditor().dirty()) {
            return nullptr;
        }
        // One editor for the open file, in the Files tab or a window of its own.
        for (GitFilesView* files : content->findChildren<GitFilesView*>()) {
            if (GitFileEditorSurface* editor = files->surface(); editor != nullptr && editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    };
    // Only a quit keeps the main window's frame: a window torn down otherwise (a test's) leaves
    // the settings as they were.
    services.keepWindowFrames = [this] {
        if (QWidget* window = windows_ ? windows_->window(SceneWindows::kMain) : nullptr) {
            if (const std::optional<MainWindowFrame> frame = MainWindowFrame::of(*window)) {
                frame->write(UserDefaults::standard());
            }
        }
    };
    delegate_ = std::make_unique<LattenmoorAppDelegate>(std::move(services));
    // Installing an update quits the way the Quit command does: unsaved work and running tasks
    // are asked about first.
    UpdateInstaller::setTerminationRequest([delegate = QPointer(delegate_.get())] {
        if (delegate != nullptr) {
            delegate->requestQuit("an update's install");
        }
    });
    // So does Ctrl+Q in a PDF editor window, which has no menu bar of its own.
    PDFEditorWindowController::setQuitRequest([delegate = QPointer(delegate_.get())] {
        if (delegate != nullptr) {
            delegate->requestQuit("Ctrl+Q in a PDF editor window");
        }
    });
    objects_ = factories.make(this);
    if (objects_.account != nullptr) {
        internet_ = std::make_unique<InternetService>(InternetService::standardDependencies(
            *objects_.account, WebRTCSession::factory(ConnectionDiagnostics::shared(), {}),
            WebRTCSession::addressCheck({})));
        // The host takes the link's incoming sessions while remote control is on.
        if (auto* host = qobject_cast<LiveHostController*>(objects_.host)) {
            host->attach(*objects_.account, internet_.get());
        }
        // The controlling side switches the link on for an internet attempt; neither side
        // switches it off under the other.
        if (auto* client = qobject_cast<LiveRemoteClientController*>(objects_.client)) {
            client->attach(*objects_.account, internet_.get());
        }
    }
    language_ = std::make_unique<AppLanguageModel>();
    theme_ = std::make_unique<AppThemeController>(std::move(desktopColorScheme));
    // The account section's language and theme rows write the settings; these apply them at once.
    AccountSettingsAppliers::installed() = {[this] { language_->refresh(); }, [this] { theme_->refresh(); }};
    removeEnglishOnlyAppleLanguages(UserDefaults::standard());
    QGuiApplication::setQuitOnLastWindowClosed(
        LattenmoorAppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    tools_ = std::make_unique<SharedTolmTools>();
    windows_ = std::make_unique<SceneWindows>();
    declareScenes();
    attachReactions();
}

LattenmoorApp::~LattenmoorApp() {
    AccountSettingsAppliers::installed() = {};
    UpdateInstaller::setTerminationRequest({});
    // Its sessions end while the account and the recorder they report to are still there.
    if (auto* host = qobject_cast<LiveHostController*>(objects_.host)) {
        host->detachInternet();
    }
    if (auto* client = qobject_cast<LiveRemoteClientController*>(objects_.client)) {
        client->detachInternet();
    }
    internet_.reset();
    trayIcon_.reset();
    trayMenuView_.reset();
    windows_.reset();
    delegate_->releaseWebPages();
}

void LattenmoorApp::removeEnglishOnlyAppleLanguages(UserDefaults& defaults) {
    static const QString key = QStringLiteral("AppleLanguages");
    if (defaults.contains(key) && defaults.stringListValue(key) == QStringList{QStringLiteral("en")}) {
        defaults.remove(key);
    }
}

void LattenmoorApp::launch(const QList<QUrl>& openedURLs) {
    delegate_->applicationWillFinishLaunching();
    // Every window and the tray show the application's icon.
    QApplication::setWindowIcon(applicationIcon());
    windows_->open(SceneWindows::kMain);
    showTrayIcon();
    delegate_->applicationDidFinishLaunching();
    if (!openedURLs.isEmpty()) {
        delegate_->openURLs(openedURLs);
    }
}

void LattenmoorApp::openWindowAndActivate(const QString& identifier) {
    windows_->open(identifier);
    windows_->activate();
}

QWidget* LattenmoorApp::makeMainWindow() {
    MainWindow::ContentGate gate;
    if (options_.signInGate && objects_.account != nullptr) {
        gate = [account = objects_.account](MainWindow::ContentFactory makeContent,
                                            QWidget* parent) -> QWidget* {
            return new AccountGate(
                *account,
                [makeContent](QWidget* contentParent) -> QWidget* { return makeContent(contentParent); },
                gateOptions(), parent);
        };
    }
    auto* window = new MainWindow(
        TolmServices{*objects_.host, *objects_.client, *objects_.utilities, *objects_.externalFiles, *tools_,
                     [this] {
                         if (internet_ != nullptr) {
                             internet_->recordStatus();
                         }
                     }},
        [this](const QString& identifier) { openWindowAndActivate(identifier); }, std::move(gate));
    window->setWindowTitle(Localizer::tr("Brimvale"));
    window->setMinimumSize(MainWindow::kMinimumSize);
    // Where the user left it at the last quit; else the first size, its whole frame on the work
    // area, centred there, where a smaller screen's window manager put its title bar above the top
    // edge.
    if (!MainWindowFrame::restore(*window, UserDefaults::standard())) {
        window->resize(1080, 760);
        WorkAreaFit::keepWithin(window, WorkAreaFit::Placement::centred);
    }
    MainWindowFrame::follow(*window);
    MainMenuBar::Actions actions{
        .openSettings = [this] { openWindowAndActivate(SceneWindows::kSettings); },
        .quit = [this] { delegate_->requestQuit("the menu bar's Quit"); },
        .permissionGuidePresented =
            [this] { return objects_.permissionGuide != nullptr && objects_.permissionGuide->isPresented(); },
        .focusPermissionGuide =
            [this] {
                if (objects_.permissionGuide != nullptr) {
                    objects_.permissionGuide->focus();
                }
            },
        .displayRelay = [this]() -> DisplayRelayModel& { return objects_.utilities->displayRelay(); },
        .displayMenusEnabled = [this] { return objects_.utilities->account().isSignedIn(); },
        .openDisplaySettings =
            [this] {
                objects_.utilities->setNavigationRequest(UtilityTool::displayRelay);
                openWindowAndActivate(SceneWindows::kMain);
            },
    };
    auto* menus = new MainMenuBar(*window, *objects_.client, FocusedActions::shared(), std::move(actions));
    if (objects_.permissionGuide != nullptr) {
        connect(objects_.permissionGuide, &PermissionGuide::isPresentedChanged, menus, &MainMenuBar::refresh);
    }
    if (objects_.account != nullptr) {
        connect(objects_.account, &AccountSession::isSignedInChanged, menus, &MainMenuBar::refresh);
    }
    connect(language_.get(), &AppLanguageModel::languageChanged, menus, &MainMenuBar::retranslate);
    if (options_.attachUpdateChecks) {
        updates::attachToMainWindow(*window);
    }
    return window;
}

QWidget* LattenmoorApp::gatedWindow(std::function<QWidget*(QWidget*)> makeContent) {
    if (!options_.signInGate || objects_.account == nullptr) {
        return makeContent(nullptr);
    }
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AccountGate(*objects_.account, std::move(makeContent), gateOptions(), window));
    return window;
}

void LattenmoorApp::declareScenes() {
    windows_->setFactory(SceneWindows::kMain, [this](const QString&) { return makeMainWindow(); });

    windows_->setFactory(SceneWindows::kSettings, [this](const QString&) -> QWidget* {
        QWidget* window = gatedWindow([this](QWidget* parent) -> QWidget* {
            auto* frame = new SettingsWindowFrame(
                [this](QWidget* frameParent) { return objects_.utilities->makeSettingsPage(frameParent); },
                parent);
            connect(language_.get(), &AppLanguageModel::languageChanged, frame,
                    &SettingsWindowFrame::rebuild);
            return frame;
        });
        window->setObjectName(QStringLiteral("settingsWindow"));
        window->setWindowTitle(Localizer::tr("Settings"));
        // Its settings are a signed-in user's: signing out closes it, rather than leaving a
        // window of that size with a sign-in screen in it (the main window has that).
        if (options_.signInGate && objects_.account != nullptr) {
            connect(objects_.account, &AccountSession::isSignedInChanged, window, [window](bool signedIn) {
                if (!signedIn) {
                    window->close();
                }
            });
        }
        connect(language_.get(), &AppLanguageModel::languageChanged, window,
                [window] { window->setWindowTitle(Localizer::tr("Settings")); });
        window->setFixedSize(650, 560);
        // Over the window it is opened from, each time, as a dialog opens; the window manager
        // would put it wherever it finds room.
        WorkAreaFit::keepWithin(window, WorkAreaFit::Placement::overItsWindow);
        // Escape and Ctrl+W close it, as they close a preferences window on the desktop; a key
        // recorder that is listening takes the keys first.
        auto* close = new QAction(window);
        close->setObjectName(QStringLiteral("closeSettings"));
        close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
        connect(close, &QAction::triggered, window, &QWidget::close);
        window->addAction(close);
        return window;
    });

    const auto openAppWindow = [this](const QString& streamID) {
        windows_->open(SceneWindows::kRemoteApp, streamID);
        windows_->activate();
    };
    windows_->setFactory(SceneWindows::kRemoteDesktop, [this, openAppWindow](const QString&) -> QWidget* {
        QWidget* window = gatedWindow([this, openAppWindow](QWidget* parent) {
            return makeSessionWindowPage(parent, objects_.client, objects_.presentation, std::nullopt,
                                         openAppWindow);
        });
        RemoteClientController* client = objects_.client;
        // The computer's name as it is, never looked up as a text key.
        window->setWindowTitle(client->computerName());
        connect(client, &RemoteClientController::computerNameChanged, window, &QWidget::setWindowTitle);
        window->setMinimumSize(640, 420);
        window->resize(1080, 760);
        return window;
    });

    windows_->setFactory(SceneWindows::kRemoteApp,
                         [this, openAppWindow](const QString& streamID) -> QWidget* {
                             QWidget* window = gatedWindow([this, openAppWindow, streamID](QWidget* parent) {
                                 return makeSessionWindowPage(parent, objects_.client, objects_.presentation,
                                                              streamID, openAppWindow);
                             });
                             window->setObjectName(QStringLiteral("remote-app:") + streamID);
                             window->setWindowTitle(Localizer::tr("Remote app"));
                             window->setMinimumSize(360, 280);
                             window->resize(900, 650);
                             return window;
                         });

    TrayMenuModel::Sources sources{
        .permissionGuidePresented =
            [this] { return objects_.permissionGuide != nullptr && objects_.permissionGuide->isPresented(); },
        .focusPermissionGuide = [this] { objects_.permissionGuide->focus(); },
        .closePermissionGuide = [this] { objects_.permissionGuide->close(); },
        .keepAwakeEnabled = [this] { return objects_.keepAwake != nullptr && objects_.keepAwake->enabled(); },
        .keepAwakeFailed =
            [this] {
                return objects_.keepAwake != nullptr &&
                       objects_.keepAwake->status() == KeepAwakeService::Status::failed;
            },
        .setKeepAwakeEnabled =
            [this](bool on) {
                if (objects_.keepAwake != nullptr) {
                    objects_.keepAwake->setEnabled(on);
                }
            },
        .retryKeepAwake =
            [this] {
                if (objects_.keepAwake != nullptr) {
                    objects_.keepAwake->apply();
                }
            },
        .openWindow = [this](const QString& identifier) { openWindowAndActivate(identifier); },
        .quit = [this] { delegate_->requestQuit("the tray menu's Quit"); },
        .utilitiesEntries =
            [this] {
                std::vector<MenuEntry> entries;
                if (utilitiesMenu_ == nullptr) {
                    return entries;
                }
                for (UtilitiesMenu::Item& item : utilitiesMenu_->items()) {
                    entries.push_back(
                        MenuEntry::button(item.key, item.title, std::move(item.action), item.enabled));
                }
                return entries;
            },
    };
    trayMenu_ = std::make_unique<TrayMenuModel>(*objects_.host, *objects_.client, *objects_.utilities,
                                                std::move(sources));
    if (objects_.keepAwake != nullptr) {
        connect(objects_.keepAwake, &KeepAwakeService::enabledChanged, trayMenu_.get(),
                &TrayMenuModel::changed);
        connect(objects_.keepAwake, &KeepAwakeService::statusChanged, trayMenu_.get(),
                &TrayMenuModel::changed);
    }
    if (objects_.permissionGuide != nullptr) {
        connect(objects_.permissionGuide, &PermissionGuide::isPresentedChanged, trayMenu_.get(),
                &TrayMenuModel::changed);
    }
    if (objects_.account != nullptr) {
        connect(objects_.account, &AccountSession::isSignedInChanged, trayMenu_.get(),
                &TrayMenuModel::changed);
    }
    connect(language_.get(), &AppLanguageModel::languageChanged, trayMenu_.get(), &TrayMenuModel::changed);
    // The coordinator is made here, at launch, so its shortcuts are live from the start.
    objects_.utilities->setActivation([this] { openWindowAndActivate(SceneWindows::kMain); });
    if (UtilitiesCoordinator* coordinator = objects_.utilities->coordinator()) {
        utilitiesMenu_ = std::make_unique<UtilitiesMenu>(
            *coordinator, [this] { openWindowAndActivate(SceneWindows::kSettings); });
        connect(utilitiesMenu_.get(), &UtilitiesMenu::changed, trayMenu_.get(), &TrayMenuModel::changed);
    }
}

void LattenmoorApp::showTrayIcon() {
    if (trayIcon_ != nullptr || !QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    trayMenuView_ = std::make_unique<QMenu>();
    const auto rebuild = [this] { populateMenu(*trayMenuView_, trayMenu_->entries()); };
    connect(trayMenu_.get(), &TrayMenuModel::changed, trayMenuView_.get(), rebuild);
    connect(trayMenuView_.get(), &QMenu::aboutToShow, trayMenuView_.get(), rebuild);
    rebuild();
    trayIcon_ = std::make_unique<QSystemTrayIcon>(applicationIcon());
    trayIcon_->setToolTip(Localizer::tr("Brimvale"));
    trayIcon_->setContextMenu(trayMenuView_.get());
    trayIcon_->show();
}

void LattenmoorApp::attachReactions() {
    connect(delegate_.get(), &LattenmoorAppDelegate::activationRequested, windows_.get(),
            &SceneWindows::activate);
    connect(delegate_.get(), &LattenmoorAppDelegate::filesRefused, this, &LattenmoorApp::showRefusedFiles);

    connect(objects_.notifications, &LocalApprovalNotifications::openRequestChanged, this, [this] {
        openWindowAndActivate(objects_.client->isSessionVisible() ? SceneWindows::kRemoteDesktop
                                                                  : SceneWindows::kMain);
    });

    connect(objects_.externalFiles, &ExternalFileRouter::pendingRevisionChanged, this,
            &LattenmoorApp::externalFilesChanged);

    connect(objects_.client, &RemoteClientController::isSessionVisibleChanged, this, [this](bool visible) {
        if (visible) {
            windows_->open(SceneWindows::kRemoteDesktop);
        }
    });
}

void LattenmoorApp::handOverArrived(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        openWindowAndActivate(SceneWindows::kMain);
        return;
    }
    delegate_->openURLs(SingleInstance::urlsFromArguments(arguments));
}

void LattenmoorApp::showRefusedFiles(const QString& sentence) {
    QWidget* window = windows_->window(SceneWindows::kMain);
    if (window == nullptr) {
        std::fprintf(stderr, "brimvale: %s\n", sentence.toLocal8Bit().constData());
        return;
    }
    openWindowAndActivate(SceneWindows::kMain);
    auto* box = new QMessageBox(QMessageBox::Information, Localizer::tr("Brimvale"), sentence,
                                QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("refusedFilesMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void LattenmoorApp::externalFilesChanged() {
    ExternalFileRouter& router = *objects_.externalFiles;
    if (router.pending().empty()) {
        return;
    }
    if (objects_.account != nullptr && objects_.account->isSignedIn()) {
        if (const auto pdfs = router.takePDFRequests()) {
            pdfEditors_.open(*pdfs);
            return;
        }
    }
    openWindowAndActivate(SceneWindows::kMain);
}

}  // namespace brimvale
