#pragma once

#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;

namespace brimvale {

class DisplayRelayModel;
class FocusedActions;
class RemoteClientController;
class TerminalMenu;

// The main window's menu bar: File (no New Window), "Connection" with "Files…", "Terminal", the
// two display menus when given a relay model, Window with "Permission guide". Command keys are
// Ctrl keys. The shortcuts belong to the main window, so the remote session windows and a
// terminal keep their own Ctrl keys.
class MainMenuBar : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openSettings;
        std::function<void()> quit;
        std::function<bool()> permissionGuidePresented;
        std::function<void()> focusPermissionGuide;
        // The relay model behind the "Display Mirroring" and "Monitor Inputs" menus, whether
        // someone is signed in (the menus are greyed out otherwise) and how the display settings
        // page is shown. Without a model the menu bar has no display menus.
        std::function<DisplayRelayModel&()> displayRelay;
        std::function<bool()> displayMenusEnabled;
        std::function<void()> openDisplaySettings;
    };

    MainMenuBar(QMainWindow& window, RemoteClientController& client, FocusedActions& focused,
                Actions actions);

    QAction* filesAction() const { return files_; }
    QAction* permissionGuideAction() const { return permissionGuide_; }
    QAction* settingsAction() const { return settings_; }
    QAction* quitAction() const { return quit_; }
    QMenu* connectionMenu() const { return connection_; }
    TerminalMenu* terminalMenu() const { return terminal_; }
    // The display menus; null without a relay model.
    QMenu* displayMirroringMenu() const { return mirroring_; }
    QMenu* monitorInputsMenu() const { return monitorInputs_; }

    // Enables "Files…", "Permission guide" and the display menus from the current state.
    void refresh();
    // Sets the titles again in the app language.
    void retranslate();

private:
    void openFiles();
    // Fills the display menus from the relay model, as the tray's submenus are.
    void rebuildDisplayMenus();

    QMainWindow& window_;
    RemoteClientController& client_;
    FocusedActions& focused_;
    Actions actions_;
    QMenu* file_ = nullptr;
    QMenu* connection_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    TerminalMenu* terminal_ = nullptr;
    // The window's bar, which its window deletes before this object goes.
    QPointer<QMenuBar> bar_;
    QMenu* mirroring_ = nullptr;
    QMenu* monitorInputs_ = nullptr;
    QAction* settings_ = nullptr;
    QAction* closeWindow_ = nullptr;
    QAction* quit_ = nullptr;
    QAction* files_ = nullptr;
    QAction* minimize_ = nullptr;
    QAction* zoom_ = nullptr;
    QAction* permissionGuide_ = nullptr;
};

}  // namespace brimvale
