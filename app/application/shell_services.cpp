/*
 * Gathers the process-wide singletons into one ShellServices for the running application. Objects
 * are bound as references at once, while the functions look up their singleton when they are
 * called, so building the struct does not itself fetch the account session, the keep-awake service
 * or the permission guide.
 */
#include "app/application/shell_services.h"

#include "account/session/account_session.h"
#include "app/keepawake/keep_awake_service.h"
#include "app/lifetime/account_sign_in_handlers.h"
#include "app/lifetime/canvas_tools.h"
#include "app/lifetime/host_controller.h"
#include "app/lifetime/pdf_editor_windows.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/lifetime/shell_utilities.h"
#include "app/lifetime/terminal_workspace.h"
#include "app/permissions/permission_guide.h"
#include "app/routing/external_file_router.h"
#include "containers/tool/container_process_registry.h"
#include "downloads/views/shared_downloads_model.h"
#include "foundation/stores/unwritten_settings.h"
#include "foundation/stores/unwritten_stores.h"
#include "notes/drafts/note_draft_recovery.h"
#include "notes/host/local_notes.h"
#include "sharing/assistant/local_approval_notifications.h"

namespace brimvale {

ShellServices ShellServices::shared() {
    // Stands before the initialiser so that it has run by the time the first shared() object is
    // fetched.
    askAboutUnwrittenSettings();
    // Braced initialisers run in written order, so the host is fetched first and the Google login
    // last. `applyTheme` can be called and does nothing, but `keepWindowFrames`, `unsavedGitFiles`
    // and `unsavedGitEditor` are empty: calling an empty std::function throws
    // std::bad_function_call, so test or assign them first.
    return ShellServices{
        .host = HostController::shared(),
        .client = RemoteClientController::shared(),
        .notifications = LocalApprovalNotifications::shared(),
        .utilities = ShellUtilities::shared(),
        .terminal = TerminalWorkspace::shared(),
        .notes = LocalNotes::shared(),
        .drafts = NoteDraftRecovery::shared(),
        .canvasTools = CanvasTools::shared(),
        .pdfEditors = PDFEditorWindows::shared(),
        .containers = ContainerProcessRegistry::shared(),
        .externalFiles = ExternalFileRouter::shared(),
        .appleLogin = AccountAppleLogin::shared(),
        .googleLogin = AccountGoogleLogin::shared(),
        .account = []() -> AccountSession& { return AccountSession::shared(); },
        .stopDownloads = [] { stopSharedDownloadsModel(); },
        .applyTheme = [] {},
        .startKeepAwake = [] { KeepAwakeService::shared().startMonitoring(); },
        .stopKeepAwake = [] { KeepAwakeService::shared().shutdown(); },
        .closePermissionGuide = [] { PermissionGuide::shared().close(); },
        .keepWindowFrames = {},
        .unsavedGitFiles = {},
        .unwrittenStores = [] { return UnwrittenStores::shared().writeAgain(); },
        .unsavedGitEditor = {},
    };
}

}  // namespace brimvale
