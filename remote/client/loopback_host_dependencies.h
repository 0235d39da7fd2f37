#pragma once

#include "account/session/memory_data_store.h"
#include "platform/net/psk_network.h"
#include "remote/host_controller/remote_host_controller.h"

#include <QHostAddress>

#include <memory>
#include <optional>

namespace brimvale {

// What every client test's host controller shares: listening on loopback on a port the system
// picks, codes and attempts in memory, a computer named "Studio" with a desktop present. Each test
// adds the features it exercises.
inline RemoteHostController::Dependencies loopbackHostDependencies(AccountSession* account, UserDefaults* defaults,
                                                                  std::shared_ptr<DiagnosticsClock> clock,
                                                                  DesktopAccess* desktop) {
    RemoteHostController::Dependencies d;
    d.account = account;
    d.network = &PskNetwork::system();
    d.listenAddress = QHostAddress::LocalHost;
    d.port = 0;
    d.codeStorage = std::make_shared<MemoryDataStore>();
    d.attemptStorage = std::make_shared<MemoryDataStore>();
    d.defaults = defaults;
    d.clock = std::move(clock);
    d.computerName = [] { return std::optional<QString>(QStringLiteral("Studio")); };
    d.desktopPresent = [] { return true; };
    d.deviceIdentifier = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    d.desktopAccess = desktop;
    return d;
}

}  // namespace brimvale
