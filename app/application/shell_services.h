#pragma once

#include <functional>

namespace brimvale {

class AccountAppleLogin;
class AccountGoogleLogin;
class AccountSession;
class ContainerProcessRegistry;
class LocalApprovalNotifications;
class MacCanvasTools;
class MacDownloadsModel;
class MacExternalFileRouter;
class MacHostController;
class MacLocalNotes;
class MacNoteDraftRecovery;
class MacTerminalWorkspace;
class MacUtilitiesCoordinator;
class PDFEditorWindowController;
class RemoteClientController;

// The process-wide objects the application delegate works with. `shared()` gives the real ones;
// tests hand in their own. Services of other areas that are concrete classes are reached through
// the functions, so a test sees the order of the calls.
struct ShellServices {
    MacHostController& host;
    RemoteClientController& client;
    LocalApprovalNotifications& notifications;
    MacUtilitiesCoordinator& utilities;
    MacTerminalWorkspace& terminal;
    MacLocalNotes& notes;
    MacNoteDraftRecovery& drafts;
    MacCanvasTools& canvasTools;
    PDFEditorWindowController& pdfEditors;
    ContainerProcessRegistry& containers;
    MacExternalFileRouter& externalFiles;
    AccountAppleLogin& appleLogin;
    AccountGoogleLogin& googleLogin;
    // Called only when needed: the shared session opens the keychain.
    std::function<AccountSession&()> account;
    // The downloads model, if its page was ever shown.
    std::function<MacDownloadsModel*()> downloads;
    std::function<void()> applyTheme;
    std::function<void()> startKeepAwake;
    std::function<void()> stopKeepAwake;
    std::function<void()> closePermissionGuide;

    static ShellServices shared();
};

}  // namespace brimvale
