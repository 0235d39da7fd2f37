/*
 * ShellWorld owns one string list and the doubles that write to it, and gives them out as a
 * ShellServices. Answers come from plain public fields, which a test sets before the call that
 * reads them. Logging a call does not as a rule change those answers: after client.disconnect(),
 * connected() still gives what the test set. The quit steps of the notes and the canvas tools stop
 * at a Gate, so a test can look at the log halfway and then let them run on; the other logging
 * coroutines finish without suspending.
 */
#pragma once

// Stand-ins for the lifetime objects in the shell's tests: each records what was asked of it in
// one shared log, so a test reads the order of calls across objects.

#include "account/session/account_session.h"
#include "app/application/shell_services.h"
#include "app/lifetime/account_sign_in_handlers.h"
#include "app/lifetime/canvas_tools.h"
#include "app/lifetime/host_controller.h"
#include "app/lifetime/shell_utilities.h"
#include "app/lifetime/terminal_workspace.h"
#include "containers/tool/container_process_registry.h"
#include "core/user_defaults.h"
#include "displays/display_relay_model.h"
#include "notes/drafts/note_draft_recovery.h"
#include "notes/host/local_notes.h"
#include "platform/display/display_services.h"
#include "platform/i2c/i2c_bus.h"

#include <QTemporaryDir>
#include "app/lifetime/pdf_editor_windows.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/routing/external_file_router.h"
#include "core/user_defaults.h"
#include "platform/notifications/fake_desktop_notifications.h"
#include "sharing/assistant/local_approval_notifications.h"

#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <utility>
#include <vector>

namespace brimvale::shell_test {

using Log = QStringList;

// Something a test lets go of later: a coroutine waits on it until release(), which resumes
// the waiters at once, as a direct signal would.
class Gate {
public:
    // Open from the start, so wait() holds nothing up until a test sets this to false.
    bool open = true;
    void release() {
        open = true;
        // The list is emptied before anyone is resumed: a waiter may run on into another wait()
        // and add itself to `waiting_`, which would break a loop over that same vector.
        for (const auto waiter : std::exchange(waiting_, {})) {
            waiter.resume();
        }
    }
    QCoro::Task<> wait() {
        if (!open) {
            Opened opened{this};
            co_await opened;
        }
    }

private:
    // The awaiter that wait() suspends on. It stores a bare handle, which does not own the
    // coroutine, so a held coroutine must still exist when release() is called; nothing else here
    // resumes it.
    struct Opened {
        Gate* gate;
        bool await_ready() const noexcept { return gate->open; }
        void await_suspend(std::coroutine_handle<> waiter) { gate->waiting_.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    std::vector<std::coroutine_handle<>> waiting_;
};

class FakeHost : public NullMacHostController {
public:
    explicit FakeHost(Log& log) : log_(log) {}
    bool hasPeer() const override { return peer; }
    void cancelPeer() override { log_ << QStringLiteral("host.cancelPeer"); }
    std::optional<QString> deviceName() const override { return name; }
    void resetSession(const std::optional<QString>& status) override {
        log_ << QStringLiteral("host.resetSession:") + status.value_or(QStringLiteral("none"));
    }
    void stop() override { log_ << QStringLiteral("host.stop"); }

    bool peer = false;
    std::optional<QString> name;

private:
    Log& log_;
};

// disconnect() and shutdown() log and change nothing, so a test that wants the connection gone
// calls setConnected(false) itself.
class FakeClient : public NullRemoteClientController {
public:
    explicit FakeClient(Log& log) : log_(log) {}
    bool connected() const override { return isConnected; }
    bool isSessionVisible() const override { return sessionVisible; }
    QString computerName() const override { return name; }
    AppActionsClient& appActions() override { return actions_; }
    void disconnect() override { log_ << QStringLiteral("client.disconnect"); }
    void shutdown() override { log_ << QStringLiteral("client.shutdown"); }

    void setConnected(bool value) {
        // Set before the signal, so a slot that asks connected() gets the new value. Writing the
        // field directly tells no one.
        isConnected = value;
        Q_EMIT connectedChanged(value);
    }
    void setSessionVisible(bool value) {
        sessionVisible = value;
        Q_EMIT isSessionVisibleChanged(value);
    }

    // Runs the app actions as a session would, every request going to the log.
    void startAppActions() {
        actions_.start([this](const TolmMessage& message) {
            log_ << QStringLiteral("client.") + (message.appActions ? message.appActions->op : message.type);
        });
    }

    bool isConnected = false;
    bool sessionVisible = false;
    QString name;
    // The app actions' clock, in seconds.
    double now = 0;

private:
    Log& log_;
    // The clock reads `now` afresh at each call, so a test moves time on by assigning to it.
    AppActionsClient actions_{[this] { return now; }};
};

// What the approval notifications stand on in the tests: the fake desktop and settings of their own.
struct FakeNotificationParts {
    // Declared first because `defaults` takes its path from it, and destroyed last, after the
    // settings that live in it.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.ini"))};
    FakeDesktopNotifications desktop;
};

// Bases are built in the order written, so the parts come first: LocalApprovalNotifications is
// given the desktop and the settings in its constructor, and both must exist by then.
class FakeNotifications : private FakeNotificationParts, public LocalApprovalNotifications {
public:
    // The log is taken but not written to, so nothing this double does shows in the order of
    // calls.
    explicit FakeNotifications(Log&) : LocalApprovalNotifications(desktop, defaults) {}

    // As when the user opens one of its notifications.
    void userOpened() { desktop.click(1); }
};

class FakeUtilities : public NullShellUtilities {
public:
    // Holds the session by reference, so the session has to outlive this object.
    FakeUtilities(Log& log, AccountSession& account) : log_(log), account_(account) {}
    bool isBusy() const override { return busy; }
    RecordingPhase recordingPhase() const override { return phase; }
    bool isFinishingRecording() const override { return finishing; }
    AccountSession& account() override { return account_; }
    QCoro::Task<> finishPendingWork() override {
        // QCoro tasks start at once, so this line is in the log as soon as the method is called,
        // awaited or not.
        log_ << QStringLiteral("utilities.finishPendingWork");
        co_return;
    }
    void shutdown() override { log_ << QStringLiteral("utilities.shutdown"); }
    DisplayRelayModel& displayRelay() override { return relay; }
    QWidget* makeSettingsPage(QWidget* parent) override {
        return settingsPage ? settingsPage(parent) : nullptr;
    }

    // The utilities settings page; none leaves the window its placeholder.
    std::function<QWidget*(QWidget*)> settingsPage;
    bool busy = false;
    bool finishing = false;
    RecordingPhase phase = RecordingPhase::idle;
    // The display relay over displays and monitor adapters from tables.
    std::shared_ptr<FakeDisplayServices> displays = std::make_shared<FakeDisplayServices>();
    std::shared_ptr<FakeI2cBuses> monitorBuses = std::make_shared<FakeI2cBuses>();
    QTemporaryDir relayFolder;
    UserDefaults relayDefaults{relayFolder.filePath(QStringLiteral("relay.conf"))};
    // Built from the members above, so it stays below them. The two functions taking a duration do
    // nothing, so what the model runs through them costs a test no time.
    DisplayRelayModel relay{DisplayRelayServices{displays, monitorBuses, [](std::chrono::milliseconds) {},
                                                 [](std::chrono::milliseconds) {}, &relayDefaults, nullptr}};

private:
    Log& log_;
    AccountSession& account_;
};

class FakeHistory : public TerminalCommandHistory {
public:
    explicit FakeHistory(Log& log) : log_(log) {}
    bool hasPendingSave() const override { return pending; }
    void cancelPendingSave() override {
        // Cancelling clears the pending save, while save() below leaves it set.
        pending = false;
        log_ << QStringLiteral("history.cancel");
    }
    void save() override { log_ << QStringLiteral("history.save"); }

    bool pending = false;

private:
    Log& log_;
};

class FakeTerminal : public NullMacTerminalWorkspace {
public:
    explicit FakeTerminal(Log& log) : history_(log), log_(log) {}
    void setOwner(const std::optional<QString>& owner) override {
        // Logged before the base class acts, so lines caused by the change of owner would follow
        // this one.
        log_ << QStringLiteral("terminal.setOwner:") + owner.value_or(QStringLiteral("none"));
        NullMacTerminalWorkspace::setOwner(owner);
    }
    bool hasSessions() const override { return sessions; }
    bool hasStoppingSessions() const override { return stopping; }
    TerminalCommandHistory& history() override { return history_; }
    QCoro::Task<> prepareForQuit() override {
        log_ << QStringLiteral("terminal.prepareForQuit");
        co_return;
    }

    bool sessions = false;
    bool stopping = false;
    FakeHistory history_;

private:
    Log& log_;
};

class FakeNotes : public LocalNotes {
public:
    explicit FakeNotes(Log& log) : LocalNotes(Dependencies{}), log_(log) {}
    bool hasUnsavedWork() const override { return pendingWork; }
    QCoro::Task<> prepareForSignOut() override {
        log_ << QStringLiteral("notes.prepareForSignOut");
        co_return;
    }
    QCoro::Task<QuitReadiness> quitReadiness() override {
        // The log name differs from the method's. With the gate closed the log stops at this line,
        // and "notes.ready" appears after release().
        log_ << QStringLiteral("notes.prepareForQuit");
        co_await gate.wait();
        log_ << QStringLiteral("notes.ready");
        // Read after the gate, so a test may still change the answer while the call is held.
        co_return readiness;
    }
    bool confirmQuitWithoutSaving() override {
        log_ << QStringLiteral("notes.confirmDiscarding");
        return discard;
    }
    QCoro::Task<bool> finishQuit(QuitReadiness) override {
        log_ << QStringLiteral("notes.finishQuit");
        co_return finishes;
    }
    void resumeAfterCancel() override {
        // Gives a line just when an editor is set; currentEditor() returns null either way.
        if (hasEditor) {
            log_ << QStringLiteral("note.resumeEditing");
        }
    }
    NoteHost* currentEditor() override { return nullptr; }

    bool pendingWork = false;
    bool hasEditor = false;
    QuitReadiness readiness = QuitReadiness::saved;
    bool discard = false;
    bool finishes = true;
    Gate gate;

private:
    Log& log_;
};

// The folder is made before the drafts that live in it.
struct FakeDraftsFolder {
    QTemporaryDir folder;
};

// Drafts in a folder of their own that nothing is written to unless a test captures.
class FakeDrafts : private FakeDraftsFolder, public NoteDraftRecovery {
public:
    explicit FakeDrafts(Log& log)
        : NoteDraftRecovery(folder.path() + QStringLiteral("/Note Recovery")), log_(log) {}
    bool isCapturing() const override { return pendingWrite; }
    QCoro::Task<> waitForCaptures() override {
        log_ << QStringLiteral("drafts.wait");
        co_return;
    }
    bool persistUnpersisted() override {
        log_ << QStringLiteral("drafts.persistAll");
        return false;  // the outcome of the quit does not depend on it
    }

    bool pendingWrite = false;

private:
    Log& log_;
};

class FakeCanvasHost : public CanvasToolHost {
public:
    FakeCanvasHost(Log& log, QString name, bool isLoaded)
        : log_(log), name_(std::move(name)), loaded_(isLoaded) {}
    bool loaded() const override { return loaded_; }
    void addPendingExternalFile(const QUrl&) override {}
    void evaluateScript(const QString& script) override {
        // The host's name leads the line, so scripts sent to several tools can be told apart in
        // one log.
        log_ << name_ + QStringLiteral(".script:") + script;
    }

private:
    Log& log_;
    QString name_;
    bool loaded_;
};

class FakeCanvasTools : public CanvasTools {
public:
    explicit FakeCanvasTools(Log& log) : log_(log) {}
    // The pointers stay owned by `hosts_`: adding a host of the same kind again destroys the
    // earlier one and leaves its pointer dangling.
    std::map<CanvasToolKind, CanvasToolHost*> hosts() const override {
        std::map<CanvasToolKind, CanvasToolHost*> result;
        for (const auto& [kind, host] : hosts_) {
            result[kind] = host.get();
        }
        return result;
    }
    // Throws std::out_of_range for a kind that addHost() was not given.
    CanvasToolHost& host(CanvasToolKind kind) override { return *hosts_.at(kind); }
    QCoro::Task<bool> prepareToQuit(std::chrono::milliseconds timeout) override {
        // The timeout is logged in milliseconds and not acted on: a call with two seconds gives
        // "canvas.prepareToQuit:2000" and then waits for as long as the gate is closed.
        log_ << QStringLiteral("canvas.prepareToQuit:%1").arg(timeout.count());
        co_await gate.wait();
        if (!unsaved.empty()) {
            std::vector<UnsavedEditor> editors;
            for (const CanvasToolKind kind : unsaved) {
                editors.push_back({kind, QStringLiteral("The page could not save.")});
            }
            // The confirmation decides the result when pages are unsaved, so setQuitConfirmation()
            // has to come first if `unsaved` is filled.
            co_return confirmation(editors);
        }
        co_return true;
    }
    void setQuitConfirmation(QuitConfirmation value) override { confirmation = std::move(value); }

    void addHost(CanvasToolKind kind, bool loaded) {
        hosts_[kind] = std::make_unique<FakeCanvasHost>(log_, canvasToolKindName(kind), loaded);
    }

    // Kinds whose pages do not finish saving.
    std::vector<CanvasToolKind> unsaved;
    QuitConfirmation confirmation;
    Gate gate;

private:
    Log& log_;
    std::map<CanvasToolKind, std::unique_ptr<FakeCanvasHost>> hosts_;
};

class FakePDFEditors : public PDFEditorWindows {
public:
    explicit FakePDFEditors(Log& log) : log_(log) {}
    void open(const QList<QUrl>& files) override {
        // One line per file, with the file name alone; an empty list logs nothing.
        for (const auto& file : files) {
            log_ << QStringLiteral("pdf.open:") + file.fileName();
        }
    }
    bool canTerminate() override {
        log_ << QStringLiteral("pdf.review");
        return allowsQuit;
    }

    bool allowsQuit = true;

private:
    Log& log_;
};

// Takes the sign-in callback of its own flow ("/apple" or "/google").
template <typename Login>
class FakeLogin : public Login {
public:
    FakeLogin(Log& log, QString path) : log_(log), path_(std::move(path)) {}
    bool handleOpenURL(const QUrl& url) override {
        // Both scheme and path must match. The "/apple" double turns down a "/google" callback
        // with false and no log line, which leaves it for the other flow.
        if (url.scheme() == QStringLiteral("com.brimvale.brimvale.auth") && url.path() == path_) {
            log_ << QStringLiteral("signIn:") + url.toString();
            return true;
        }
        return false;
    }

private:
    Log& log_;
    QString path_;
};

// An account session with its items in memory and no service behind it: signed out.
std::unique_ptr<AccountSession> makeSignedOutSession();

// Every object the delegate works with, as doubles sharing one log.
struct ShellWorld {
    ShellWorld();
    ~ShellWorld();

    // ShellServices holds references, so the world has to outlive whatever is built from the
    // result.
    ShellServices services();

    // First member, so it is made before the doubles that bind to it and destroyed after them.
    Log log;
    // Has to be made before `utilities`, which keeps a reference to it; being declared earlier, it
    // is also destroyed later.
    std::unique_ptr<AccountSession> account;
    FakeHost host{log};
    FakeClient client{log};
    FakeNotifications notifications{log};
    std::unique_ptr<FakeUtilities> utilities;
    FakeTerminal terminal{log};
    FakeNotes notes{log};
    FakeDrafts drafts{log};
    FakeCanvasTools canvasTools{log};
    FakePDFEditors pdfEditors{log};
    ContainerProcessRegistry containers;
    ExternalFileRouter externalFiles;
    FakeLogin<AccountAppleLogin> apple{log, QStringLiteral("/apple")};
    FakeLogin<AccountGoogleLogin> google{log, QStringLiteral("/google")};
    bool downloadsShown = false;
    // The files whose unsaved text the Git workspace holds.
    QStringList unsavedGitFiles;
    // The stores that cannot write what they keep in memory.
    QStringList unwrittenStores;
};

}  // namespace brimvale::shell_test
