#include "app/menus/main_menu_bar.h"

#include "app/lifetime/remote_client_controller.h"
#include "app/menus/focused_actions.h"
#include "app/menus/terminal_menu.h"
#include "foundation/localization/localized_string.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace brimvale {

namespace {

QString text(const char* key) {
    return localizedStringForAppLanguage(QString::fromUtf8(key));
}

}  // namespace

MainMenuBar::MainMenuBar(QMainWindow& window, RemoteClientController& client, FocusedActions& focused,
                         Actions actions)
    : QObject(&window), window_(window), client_(client), focused_(focused), actions_(std::move(actions)) {
    QMenuBar* bar = window_.menuBar();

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

    connect(&client_, &RemoteClientController::connectedChanged, this, &MainMenuBar::refresh);
    connect(&focused_, &FocusedActions::changed, this, &MainMenuBar::refresh);
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainMenuBar::refresh);
    connect(connection_, &QMenu::aboutToShow, this, &MainMenuBar::refresh);
    retranslate();
    refresh();
}

void MainMenuBar::retranslate() {
    file_->setTitle(text("File"));
    settings_->setText(text("Settings…"));
    closeWindow_->setText(text("Close Window"));
    quit_->setText(text("Quit Brimvale"));
    connection_->setTitle(text("Connection"));
    files_->setText(text("Files…"));
    terminal_->retranslate();
    windowMenu_->setTitle(text("Window"));
    minimize_->setText(text("Minimize"));
    zoom_->setText(text("Zoom"));
    // This title follows the desktop's language rather than the app's.
    permissionGuide_->setText(
        localizedStringForLocale(QStringLiteral("Permission guide"), QLocale::system()));
}

void MainMenuBar::refresh() {
    // The focused action is looked at only while connected.
    files_->setEnabled(client_.connected() &&
                       static_cast<bool>(focused_.action(FocusedActions::kFileTransfer)));
    permissionGuide_->setEnabled(actions_.permissionGuidePresented());
}

void MainMenuBar::openFiles() {
    if (const auto action = focused_.action(FocusedActions::kFileTransfer)) {
        action();
    }
}

}  // namespace brimvale
