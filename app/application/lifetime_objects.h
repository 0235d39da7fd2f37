#pragma once

#include <functional>
#include <memory>

class QObject;

namespace brimvale {

class AccountSession;
class LocalApprovalNotifications;
class ExternalFileRouter;
class HostController;
class KeepAwakeService;
class PermissionGuide;
class ShellUtilities;
class WorkspacePresentation;
class RemoteClientController;

// The nine objects that live as long as the process, in the order they are made. All but the
// presentation are shared instances; the presentation is the app's own.
struct LifetimeObjects {
    HostController* host = nullptr;
    RemoteClientController* client = nullptr;
    LocalApprovalNotifications* notifications = nullptr;
    WorkspacePresentation* presentation = nullptr;
    AccountSession* account = nullptr;
    KeepAwakeService* keepAwake = nullptr;
    ShellUtilities* utilities = nullptr;
    PermissionGuide* permissionGuide = nullptr;
    ExternalFileRouter* externalFiles = nullptr;
};

// How each lifetime object is got; `shared()` gives the shared accessors and a new presentation.
struct LifetimeFactories {
    std::function<HostController*()> host;
    std::function<RemoteClientController*()> client;
    std::function<LocalApprovalNotifications*()> notifications;
    // The presentation is owned by `parent`.
    std::function<WorkspacePresentation*(QObject* parent)> presentation;
    std::function<AccountSession*()> account;
    std::function<KeepAwakeService*()> keepAwake;
    std::function<ShellUtilities*()> utilities;
    std::function<PermissionGuide*()> permissionGuide;
    std::function<ExternalFileRouter*()> externalFiles;

    static LifetimeFactories shared();

    // Runs every factory once, in declaration order.
    LifetimeObjects make(QObject* presentationParent) const;
};

}  // namespace brimvale
