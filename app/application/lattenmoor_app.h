#pragma once

#include "app/application/lifetime_objects.h"
#include "app/application/shell_services.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QSystemTrayIcon;
class QMenu;

namespace brimvale {

class AppLanguageModel;
class AppThemeController;
class ColorSchemeSource;
class InternetService;
class LattenmoorAppDelegate;
class TolmTools;
class PDFEditorWindows;
class SceneWindows;
class TrayMenuModel;
class UserDefaults;

// The application: its delegate, the lifetime objects in their order, the language and theme
// settings, and the scenes (main, settings, remote-desktop and remote-app windows, and the tray
// icon). Made once in main, after the QApplication, on the main thread.
class LattenmoorApp : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The update checks reach the service; tests leave them out.
        bool attachUpdateChecks = true;
        // The lifetime session's sign-in gates the main, settings and remote windows; without
        // it their content shows at once (tests of the shell alone).
        bool signInGate = false;
    };

    LattenmoorApp(const LifetimeFactories& factories, ShellServices services,
                     std::unique_ptr<ColorSchemeSource> desktopColorScheme, Options options,
                     QObject* parent = nullptr);
    ~LattenmoorApp() override;

    // Removes "AppleLanguages" when it holds exactly ["en"]; any other value stays.
    static void removeEnglishOnlyAppleLanguages(UserDefaults& defaults);

    // Launch: wires the lifetime objects, shows the main window, brings the application forward
    // and opens the URLs the process was started with.
    void launch(const QList<QUrl>& openedURLs = {});

    const LifetimeObjects& objects() const { return objects_; }
    LattenmoorAppDelegate& delegate() { return *delegate_; }
    SceneWindows& windows() { return *windows_; }
    TrayMenuModel& trayMenu() { return *trayMenu_; }
    AppLanguageModel& language() { return *language_; }
    AppThemeController& theme() { return *theme_; }
    // The one internet link of the process, over the lifetime account session; off until remote
    // control or a connection across the internet switches it on. None without an account.
    InternetService* internet() { return internet_.get(); }

    // The open-window action: opens or brings forward the window, then activates the
    // application.
    void openWindowAndActivate(const QString& identifier);
    // What a later start of the application handed over: its files and links are opened, and a
    // start without any brings the main window forward.
    void handOverArrived(const QStringList& arguments);

private:
    void declareScenes();
    void attachReactions();
    void showTrayIcon();
    // Says that files no tool takes were not opened: on the main window, else on standard error.
    void showRefusedFiles(const QString& sentence);
    void externalFilesChanged();
    QWidget* makeMainWindow();
    // A window whose content is made by `makeContent` inside the sign-in gate.
    QWidget* gatedWindow(std::function<QWidget*(QWidget*)> makeContent);

    std::unique_ptr<LattenmoorAppDelegate> delegate_;
    LifetimeObjects objects_;
    std::unique_ptr<AppLanguageModel> language_;
    std::unique_ptr<AppThemeController> theme_;
    std::unique_ptr<InternetService> internet_;
    std::unique_ptr<TolmTools> tools_;
    std::unique_ptr<SceneWindows> windows_;
    std::unique_ptr<TrayMenuModel> trayMenu_;
    std::unique_ptr<class UtilitiesMenu> utilitiesMenu_;
    std::unique_ptr<QMenu> trayMenuView_;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    PDFEditorWindows& pdfEditors_;
    Options options_;
};

}  // namespace brimvale
