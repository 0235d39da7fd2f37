#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace brimvale {

class AccountAppleLogin;
class AccountGoogleLogin;
class AccountSession;
class ContainerProcessRegistry;
class LocalApprovalNotifications;
class CanvasTools;
class ExternalFileRouter;
class HostController;
class LocalNotes;
class NoteDraftRecovery;
class TerminalWorkspace;
class ShellUtilities;
class PDFEditorWindows;
class RemoteClientController;

// The process-wide objects the application delegate works with. `shared()` gives the real ones;
// tests hand in their own. Services of other areas that are concrete classes are reached through
// the functions, so a test sees the order of the calls.
struct ShellServices {
    HostController& host;
    RemoteClientController& client;
    LocalApprovalNotifications& notifications;
    ShellUtilities& utilities;
    TerminalWorkspace& terminal;
    LocalNotes& notes;
    NoteDraftRecovery& drafts;
    CanvasTools& canvasTools;
    PDFEditorWindows& pdfEditors;
    ContainerProcessRegistry& containers;
    ExternalFileRouter& externalFiles;
    AccountAppleLogin& appleLogin;
    AccountGoogleLogin& googleLogin;
    // Called only when needed: the shared session opens the keychain.
    std::function<AccountSession&()> account;
    // Stops the process-wide downloads model for quitting, when its page made one.
    std::function<void()> stopDownloads;
    std::function<void()> applyTheme;
    std::function<void()> startKeepAwake;
    std::function<void()> stopKeepAwake;
    std::function<void()> closePermissionGuide;
    // Keeps the windows' frames for the next start, as the application ends; may be empty.
    std::function<void()> keepWindowFrames;
    // The files whose unsaved text the Git workspace holds in memory only (the open file with
    // unsaved changes, then the drafts it kept of files it could no longer save), gone with the
    // window's content at a quit or a sign-out: one line per file; empty or none when there are none.
    std::function<QStringList()> unsavedGitFiles;
    // Writes again what the stores keep in memory after a failed write (a full disk): the names of
    // those that still cannot be written, one line each; empty or none when everything is on disk.
    std::function<QStringList()> unwrittenStores;
    // Git's file editor while it shows unsaved words: Keep Editing at a quit or a sign-out asked
    // about them gives it the keyboard back, at its caret. Null, or none, when there is none.
    std::function<QWidget*()> unsavedGitEditor;

    static ShellServices shared();
};

}  // namespace brimvale
