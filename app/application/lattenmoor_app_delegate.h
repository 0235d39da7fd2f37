#pragma once

#include "app/application/shell_services.h"
#include "app/lifetime/canvas_tools.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class QuitSavingNotice;
class TerminalAccountBinding;

// Answers the application's launch, open and quit events: wires the lifetime objects together
// before the first window, routes opened URLs, decides whether quitting may happen now, later or
// not at all, and shuts the services down in order at the end. Main thread only.
//
// Qt cannot defer a quit, so every way of quitting (menus, tray, signals, the session manager)
// calls requestQuit(), never QCoreApplication::quit(); the application ends through terminate().
class LattenmoorAppDelegate : public QObject {
    Q_OBJECT

public:
    enum class TerminateReply { now, cancel, later };

    // The modal question of editors that could not finish saving: message and informative
    // text; true when the user chose to quit without saving.
    using QuitAlert = std::function<bool(const QString& message, const QString& informative)>;
    // Says (true) or stops saying (false) that the quit waits for the editors to save.
    using QuitNotice = std::function<void(bool showing)>;

    explicit LattenmoorAppDelegate(ShellServices services, QObject* parent = nullptr);
    ~LattenmoorAppDelegate() override;

    // ---- Launch ----
    void applicationWillFinishLaunching();
    // Brings the application forward (activationRequested).
    void applicationDidFinishLaunching();

    // ---- Opened URLs ----
    // Sign-in callbacks first, then files to the router; anything else is dropped.
    void openURLs(const QList<QUrl>& urls);

    // ---- Quitting ----
    TerminateReply applicationShouldTerminate();
    // Runs the quit check and ends the application when it allows. Every quit path calls it.
    // `by` names what asked, for the log: a quit nobody meant is found by it.
    void requestQuit(const char* by = "a caller");
    // The shutdown steps, once; later calls do nothing.
    void applicationWillTerminate();
    // The last step, once the windows are gone: the web tools' and the notes' pages, which live as
    // long as the process, go before the application object, whose end takes the web engine down.
    void releaseWebPages();
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    bool checkingTermination() const { return checkingTermination_; }
    bool hasTerminated() const { return terminated_; }

    // Asks whether to quit although these editors could not finish saving. Names are given in
    // the order passed.
    bool confirmQuitWithoutSaving(const std::vector<CanvasTools::UnsavedEditor>& editors);
    // "Brimvale could not finish saving changes in these editors.", a blank line, then the names.
    static QString quitWithoutSavingText(const std::vector<CanvasTools::UnsavedEditor>& editors);
    // "Unsaved changes in Git are lost when Brimvale quits.", a blank line, then the files.
    static QString unsavedGitFilesText(const QStringList& files);
    // "Brimvale could not write the changes of these to the disk.", what to do, a blank line, then
    // the stores.
    static QString unwrittenStoresText(const QStringList& stores);
    // The same said of a sign-out.
    static QString unsavedGitFilesSignOutText(const QStringList& files);
    // What a sign-out does first: asks about Git's unsaved files (CancellationError when the user
    // keeps editing), then lets the notes save.
    QCoro::Task<> prepareLocalEditsForSignOut();

    // For tests: the question shown, and what ending the application does (normally
    // QCoreApplication::exit(0)).
    void setQuitAlert(QuitAlert alert) { quitAlert_ = std::move(alert); }
    // For tests: the question before a sign-out that would lose work; true signs out.
    void setSignOutAlert(QuitAlert alert) { signOutAlert_ = std::move(alert); }
    void setExit(std::function<void()> exit) { exit_ = std::move(exit); }
    // For tests: what says that the quit is waiting for saves.
    void setQuitNotice(QuitNotice notice) { quitNotice_ = std::move(notice); }

    static constexpr std::chrono::seconds kCanvasSaveTimeout{30};
    // A quit whose check has not answered by then says that it is saving: at once to the user,
    // yet no flash for checks that answer within a moment.
    static constexpr std::chrono::milliseconds kQuitNoticeDelay{250};

Q_SIGNALS:
    // Bring the application's windows forward, ignoring other applications.
    void activationRequested();
    // Files were opened that no tool takes; `sentence` says so to the user.
    void filesRefused(const QString& sentence);
    // The late answer to applicationShouldTerminate() after it returned `later`.
    void terminationReplied(bool terminate);

private:
    QCoro::Task<> runGuardedQuitTask();
    QCoro::Task<> runQuitTask();
    void failQuit(bool canvasAnswered);
    void terminate();
    void hideQuitNotice();
    QStringList unsavedGitFiles() const;
    // `alert` asked about Git's unsaved files: Keep Editing gives the keyboard back to its editor.
    bool askAboutUnsavedGitFiles(const QuitAlert& alert, const QString& message, const QString& informative);
    QStringList unwrittenStores() const;

    ShellServices services_;
    std::unique_ptr<TerminalAccountBinding> terminalAccountObservation_;
    bool checkingTermination_ = false;
    bool launched_ = false;
    bool terminated_ = false;
    QuitAlert quitAlert_;
    QuitAlert signOutAlert_;
    // Where Keep Editing gives the keyboard back, while the question it answers is asked.
    QPointer<QWidget> keepEditingIn_;
    QuitNotice quitNotice_;
    std::function<void()> exit_;
    QTimer* quitNoticeTimer_ = nullptr;
    bool quitNoticeShown_ = false;
    std::unique_ptr<QuitSavingNotice> savingNotice_;
};

}  // namespace brimvale
