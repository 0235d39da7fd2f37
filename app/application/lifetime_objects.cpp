#include "app/application/lifetime_objects.h"

#include "account/session/account_session.h"
#include "app/keepawake/mac_keep_awake_service.h"
#include "app/lifetime/local_approval_notifications.h"
#include "app/lifetime/mac_host_controller.h"
#include "app/lifetime/mac_utilities_coordinator.h"
#include "app/lifetime/mac_workspace_presentation.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/permissions/mac_permission_guide.h"
#include "app/routing/mac_external_file_router.h"

namespace brimvale {

LifetimeFactories LifetimeFactories::shared() {
    return LifetimeFactories{
        .host = [] { return &MacHostController::shared(); },
        .client = [] { return &RemoteClientController::shared(); },
        .notifications = [] { return &LocalApprovalNotifications::shared(); },
        .presentation = [](QObject* parent) { return new MacWorkspacePresentation(parent); },
        .account = [] { return &AccountSession::shared(); },
        .keepAwake = [] { return &MacKeepAwakeService::shared(); },
        .utilities = [] { return &MacUtilitiesCoordinator::shared(); },
        .permissionGuide = [] { return &MacPermissionGuide::shared(); },
        .externalFiles = [] { return &MacExternalFileRouter::shared(); },
    };
}

LifetimeObjects LifetimeFactories::make(QObject* presentationParent) const {
    LifetimeObjects objects;
    objects.host = host();
    objects.client = client();
    objects.notifications = notifications();
    objects.presentation = presentation(presentationParent);
    objects.account = account();
    objects.keepAwake = keepAwake();
    objects.utilities = utilities();
    objects.permissionGuide = permissionGuide();
    objects.externalFiles = externalFiles();
    return objects;
}

}  // namespace brimvale
