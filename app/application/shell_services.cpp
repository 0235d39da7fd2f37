#include "app/application/shell_services.h"

#include "account/session/account_session.h"
#include "app/keepawake/mac_keep_awake_service.h"
#include "app/lifetime/account_sign_in_handlers.h"
#include "app/lifetime/container_process_registry.h"
#include "app/lifetime/local_approval_notifications.h"
#include "app/lifetime/mac_canvas_tools.h"
#include "app/lifetime/mac_downloads_model.h"
#include "app/lifetime/mac_host_controller.h"
#include "app/lifetime/mac_local_notes.h"
#include "app/lifetime/mac_terminal_workspace.h"
#include "app/lifetime/mac_utilities_coordinator.h"
#include "app/lifetime/pdf_editor_window_controller.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/permissions/mac_permission_guide.h"
#include "app/routing/mac_external_file_router.h"

namespace brimvale {

ShellServices ShellServices::shared() {
    return ShellServices{
        .host = MacHostController::shared(),
        .client = RemoteClientController::shared(),
        .notifications = LocalApprovalNotifications::shared(),
        .utilities = MacUtilitiesCoordinator::shared(),
        .terminal = MacTerminalWorkspace::shared(),
        .notes = MacLocalNotes::shared(),
        .drafts = MacNoteDraftRecovery::shared(),
        .canvasTools = MacCanvasTools::shared(),
        .pdfEditors = PDFEditorWindowController::shared(),
        .containers = ContainerProcessRegistry::shared(),
        .externalFiles = MacExternalFileRouter::shared(),
        .appleLogin = AccountAppleLogin::shared(),
        .googleLogin = AccountGoogleLogin::shared(),
        .account = []() -> AccountSession& { return AccountSession::shared(); },
        .downloads = [] { return MacDownloadsModel::instance(); },
        .applyTheme = [] {},
        .startKeepAwake = [] { MacKeepAwakeService::shared().startMonitoring(); },
        .stopKeepAwake = [] { MacKeepAwakeService::shared().shutdown(); },
        .closePermissionGuide = [] { MacPermissionGuide::shared().close(); },
    };
}

}  // namespace brimvale
