/*
 * Fills a table of callables for the app's long-lived objects and runs such a table to get them.
 * `shared()` reaches none of the objects itself: that waits until `make()` calls the entries, so a
 * caller can replace one in between. The result holds plain pointers and frees nothing.
 */
#include "app/application/lifetime_objects.h"

#include "account/session/account_session.h"
#include "app/keepawake/keep_awake_service.h"
#include "sharing/assistant/local_approval_notifications.h"
#include "app/lifetime/host_controller.h"
#include "app/lifetime/shell_utilities.h"
#include "app/lifetime/workspace_presentation.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/permissions/permission_guide.h"
#include "app/routing/external_file_router.h"

namespace brimvale {

LifetimeFactories LifetimeFactories::shared() {
    // These initialisers must keep the struct's declaration order, or C++ rejects them.
    return LifetimeFactories{
        .host = [] { return &HostController::shared(); },
        .client = [] { return &RemoteClientController::shared(); },
        .notifications = [] { return &LocalApprovalNotifications::shared(); },
        .presentation = [](QObject* parent) { return new WorkspacePresentation(parent); },
        .account = [] { return &AccountSession::shared(); },
        .keepAwake = [] { return &KeepAwakeService::shared(); },
        .utilities = [] { return &ShellUtilities::shared(); },
        .permissionGuide = [] { return &PermissionGuide::shared(); },
        .externalFiles = [] { return &ExternalFileRouter::shared(); },
    };
}

// An empty entry throws `std::bad_function_call` here, before the later ones run. Calling this
// twice on the `shared()` table makes two presentations.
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
