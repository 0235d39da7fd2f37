#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;

namespace brimvale {

class FocusedActions;
class RemoteClientController;
class TerminalMenu;

// The main window's menu bar: File (no New Window), "Connection" with "Files…", "Terminal", Window with
// "Permission guide". Command keys are Ctrl keys. The shortcuts belong to the main window, so
// the remote session windows and a terminal keep their own Ctrl keys.
class MainMenuBar : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openSettings;
        std::function<void()> quit;
        std::function<bool()> permissionGuidePresented;
        std::function<void()> focusPermissionGuide;
    };

    MainMenuBar(QMainWindow& window, RemoteClientController& client, FocusedActions& focused,
                Actions actions);

    QAction* filesAction() const { return files_; }
    QAction* permissionGuideAction() const { return permissionGuide_; }
    QAction* settingsAction() const { return settings_; }
    QAction* quitAction() const { return quit_; }
    QMenu* connectionMenu() const { return connection_; }
    TerminalMenu* terminalMenu() const { return terminal_; }

    // Enables "Files…" and "Permission guide" from the current state.
    void refresh();
    // Sets the titles again in the app language.
    void retranslate();

private:
    void openFiles();

    QMainWindow& window_;
    RemoteClientController& client_;
    FocusedActions& focused_;
    Actions actions_;
    QMenu* file_ = nullptr;
    QMenu* connection_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    TerminalMenu* terminal_ = nullptr;
    QAction* settings_ = nullptr;
    QAction* closeWindow_ = nullptr;
    QAction* quit_ = nullptr;
    QAction* files_ = nullptr;
    QAction* minimize_ = nullptr;
    QAction* zoom_ = nullptr;
    QAction* permissionGuide_ = nullptr;
};

}  // namespace brimvale
