#pragma once

#include "platform/net/network_path_monitor.h"

#include <QMetaObject>

namespace brimvale {

// Reachability from QNetworkInformation (NetworkManager's D-Bus service, else the kernel's
// netlink routes). The backend is process-wide; this object only listens to it.
class QtNetworkPathMonitor final : public NetworkPathMonitor {
public:
    QtNetworkPathMonitor() = default;
    ~QtNetworkPathMonitor() override;
    void start(std::function<void()> onSatisfied) override;

private:
    QMetaObject::Connection connection_;
};

}  // namespace brimvale
