#pragma once

#include "app/menus/menu_entry.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace brimvale {

class DisplayRelayModel;
class HostController;
class ShellUtilities;
class RemoteClientController;

// The items of the tray menu, built from the state of the lifetime objects each time they are
// asked for. The tray view shows them; `changed` says when to ask again.
class TrayMenuModel : public QObject {
    Q_OBJECT

public:
    // What the menu reads and calls besides the host, client and utilities objects.
    struct Sources {
        std::function<bool()> permissionGuidePresented;
        std::function<void()> focusPermissionGuide;
        std::function<void()> closePermissionGuide;
        std::function<bool()> keepAwakeEnabled;
        std::function<bool()> keepAwakeFailed;
        std::function<void(bool)> setKeepAwakeEnabled;
        std::function<void()> retryKeepAwake;
        // Opens the window with this identifier and activates the application.
        std::function<void(const QString&)> openWindow;
        // Asks the application to quit; the quit check decides.
        std::function<void()> quit;
        // The utilities' own items; none until the utilities subsystem gives them.
        std::function<std::vector<MenuEntry>()> utilitiesEntries;
    };

    TrayMenuModel(HostController& host, RemoteClientController& client, ShellUtilities& utilities,
                  Sources sources, QObject* parent = nullptr);

    std::vector<MenuEntry> entries() const;

    // For state the model cannot watch itself (keep-awake, the permission guide).
    void notifyChanged() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    // The relay model is made on first use, so the menu starts following it when it first shows.
    void followDisplayRelay(DisplayRelayModel& relay) const;

    HostController& host_;
    RemoteClientController& client_;
    ShellUtilities& utilities_;
    Sources sources_;
    mutable bool followsDisplayRelay_ = false;
};

}  // namespace brimvale
