#include "app/menus/main_menu_bar.h"

#include "app/lifetime/remote_client_controller.h"
#include "app/menus/display_relay_menu.h"
#include "app/menus/focused_actions.h"
#include "app/menus/menu_entry.h"
#include "app/menus/menu_mnemonics.h"
#include "app/menus/terminal_menu.h"
#include "displays/display_relay_model.h"
#include "foundation/controls/menu_letters.h"
#include "foundation/keyboard/menu_bar_keyboard_style.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace brimvale {

MainMenuBar::MainMenuBar(QMainWindow& window, RemoteClientController& client, FocusedActions& focused,
                         Actions actions)
    : QObject(&window), window_(window), client_(client), focused_(focused), actions_(std::move(actions)) {
    QMenuBar* bar = window_.menuBar();
    bar_ = bar;
    MenuBarKeyboardStyle::apply(bar);

    file_ = bar->addMenu(QString());
    settings_ = file_->addAction(QString(), this, [this] { actions_.openSettings(); });
    settings_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings_->setMenuRole(QAction::PreferencesRole);
    file_->addSeparator();
    closeWindow_ = file_->addAction(QString(), this, [] {
        if (QWidget* active = QApplication::activeWindow()) {
            active->close();
        }
    });
    closeWindow_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    quit_ = file_->addAction(QString(), this, [this] { actions_.quit(); });
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit_->setMenuRole(QAction::QuitRole);

    connection_ = bar->addMenu(QString());
    files_ = connection_->addAction(QString(), this, &MainMenuBar::openFiles);
    files_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));

    windowMenu_ = bar->addMenu(QString());
    terminal_ = new TerminalMenu(*bar, windowMenu_->menuAction(), focused_, this);
    minimize_ = windowMenu_->addAction(QString(), this, [this] { window_.showMinimized(); });
    minimize_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    zoom_ = windowMenu_->addAction(
        QString(), this, [this] { window_.isMaximized() ? window_.showNormal() : window_.showMaximized(); });
    windowMenu_->addSeparator();
    permissionGuide_ = windowMenu_->addAction(QString(), this, [this] { actions_.focusPermissionGuide(); });

    if (actions_.displayRelay) {
        // The tray's two display submenus, here as menus of their own before Window.
        mirroring_ = new QMenu(bar);
        monitorInputs_ = new QMenu(bar);
        bar->insertMenu(windowMenu_->menuAction(), mirroring_);
        bar->insertMenu(windowMenu_->menuAction(), monitorInputs_);
        DisplayRelayModel& relay = actions_.displayRelay();
        for (auto signal : {&DisplayRelayModel::displaysChanged, &DisplayRelayModel::monitorsChanged,
                            &DisplayRelayModel::currentChanged, &DisplayRelayModel::displayBusyChanged,
                            &DisplayRelayModel::inputBusyChanged, &DisplayRelayModel::displayMessageChanged,
                            &DisplayRelayModel::inputMessageChanged}) {
            connect(&relay, signal, this, &MainMenuBar::rebuildDisplayMenus);
        }
        connect(mirroring_, &QMenu::aboutToShow, this, &MainMenuBar::rebuildDisplayMenus);
        connect(monitorInputs_, &QMenu::aboutToShow, this, &MainMenuBar::rebuildDisplayMenus);
    }

    // F10 takes the keyboard to the menu bar, its first title chosen, as on every desktop (a
    // terminal that has the focus keeps the key for its program). No menu opens: a word typed at
    // once by someone who thought the keyboard was in a field chose items of the open menu.
    auto* openMenus = new QAction(&window_);
    openMenus->setObjectName(QStringLiteral("openMenuBar"));
    openMenus->setShortcut(QKeySequence(Qt::Key_F10));
    connect(openMenus, &QAction::triggered, this, [bar] { takeTheKeyboardToTheMenuBar(bar); });
    window_.addAction(openMenus);

    connect(&client_, &RemoteClientController::connectedChanged, this, &MainMenuBar::refresh);
    connect(&focused_, &FocusedActions::changed, this, &MainMenuBar::refresh);
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainMenuBar::refresh);
    connect(connection_, &QMenu::aboutToShow, this, &MainMenuBar::refresh);
    retranslate();
    refresh();
}

void MainMenuBar::retranslate() {
    const auto text = [](QAction* action, const char* key) {
        setMenuText(action, Localizer::tr(key), QString::fromUtf8(key));
    };
    text(file_->menuAction(), QT_TRANSLATE_NOOP("Localizable", "File"));
    text(settings_, QT_TRANSLATE_NOOP("Localizable", "Settings…"));
    text(closeWindow_, QT_TRANSLATE_NOOP("Localizable", "Close Window"));
    text(quit_, QT_TRANSLATE_NOOP("Localizable", "Quit Brimvale"));
    text(connection_->menuAction(), QT_TRANSLATE_NOOP("Localizable", "Connection"));
    text(files_, QT_TRANSLATE_NOOP("Localizable", "Files…"));
    terminal_->retranslate();
    text(windowMenu_->menuAction(), QT_TRANSLATE_NOOP("Localizable", "Window"));
    text(minimize_, QT_TRANSLATE_NOOP("Localizable", "Minimize"));
    text(zoom_, QT_TRANSLATE_NOOP("Localizable", "Zoom"));
    // In the app's language like the rest of the menu: a menu in two languages reads as a fault.
    text(permissionGuide_, QT_TRANSLATE_NOOP("Localizable", "Permission guide"));
    for (QMenu* menu : {file_, connection_, windowMenu_}) {
        assignMnemonics(menu->actions());
    }
    if (mirroring_ != nullptr) {
        rebuildDisplayMenus();
    }
    // Alt and a title's letter open its menu; F10 opens the first, as on every desktop.
    if (bar_) {
        assignMnemonics(bar_->actions());
    }
}

void MainMenuBar::refresh() {
    // The focused action is looked at only while connected.
    files_->setEnabled(client_.connected() &&
                       static_cast<bool>(focused_.action(FocusedActions::kFileTransfer)));
    permissionGuide_->setEnabled(actions_.permissionGuidePresented());
    if (mirroring_ != nullptr) {
        rebuildDisplayMenus();
    }
}

void MainMenuBar::rebuildDisplayMenus() {
    const bool enabled = !actions_.displayMenusEnabled || actions_.displayMenusEnabled();
    const auto openSettings = actions_.openDisplaySettings ? actions_.openDisplaySettings : [] {};
    const std::vector<MenuEntry> entries = displayRelayMenu(actions_.displayRelay(), openSettings, enabled);
    for (const auto& [menu, key] : {std::pair{mirroring_, QStringLiteral("Display Mirroring")},
                                    std::pair{monitorInputs_, QStringLiteral("Monitor Inputs")}}) {
        if (const MenuEntry* entry = findEntry(entries, key)) {
            if (withoutMnemonic(menu->title()) != entry->title) {
                setMenuText(menu->menuAction(), entry->title, key);
            }
            menu->menuAction()->setEnabled(entry->enabled);
            populateMenu(*menu, entry->children);
        }
    }
    if (bar_) {
        assignMnemonics(bar_->actions());
    }
}

void MainMenuBar::openFiles() {
    if (const auto action = focused_.action(FocusedActions::kFileTransfer)) {
        action();
    }
}

}  // namespace brimvale
