#pragma once

#include <functional>
#include <memory>

class QObject;

namespace brimvale {

class AccountSession;
class LocalApprovalNotifications;
class MacExternalFileRouter;
class MacHostController;
class MacKeepAwakeService;
class MacPermissionGuide;
class MacUtilitiesCoordinator;
class MacWorkspacePresentation;
class RemoteClientController;

// The nine objects that live as long as the process, in the order they are made. All but the
// presentation are shared instances; the presentation is the app's own.
struct LifetimeObjects {
    MacHostController* host = nullptr;
    RemoteClientController* client = nullptr;
    LocalApprovalNotifications* notifications = nullptr;
    MacWorkspacePresentation* presentation = nullptr;
    AccountSession* account = nullptr;
    MacKeepAwakeService* keepAwake = nullptr;
    MacUtilitiesCoordinator* utilities = nullptr;
    MacPermissionGuide* permissionGuide = nullptr;
    MacExternalFileRouter* externalFiles = nullptr;
};

// How each lifetime object is got; `shared()` gives the shared accessors and a new presentation.
struct LifetimeFactories {
    std::function<MacHostController*()> host;
    std::function<RemoteClientController*()> client;
    std::function<LocalApprovalNotifications*()> notifications;
    // The presentation is owned by `parent`.
    std::function<MacWorkspacePresentation*(QObject* parent)> presentation;
    std::function<AccountSession*()> account;
    std::function<MacKeepAwakeService*()> keepAwake;
    std::function<MacUtilitiesCoordinator*()> utilities;
    std::function<MacPermissionGuide*()> permissionGuide;
    std::function<MacExternalFileRouter*()> externalFiles;

    static LifetimeFactories shared();

    // Runs every factory once, in declaration order.
    LifetimeObjects make(QObject* presentationParent) const;
};

}  // namespace brimvale
