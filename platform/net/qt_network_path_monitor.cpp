/*
 * Calls back whenever Qt's process-wide reachability changes to online, or never where no backend
 * loads. The factory loads the backend before it makes a monitor, because start() without an
 * instance returns having connected nothing.
 */
#include "platform/net/qt_network_path_monitor.h"

#include "platform/net/net_logging.h"

#include <QNetworkInformation>

namespace brimvale {

QtNetworkPathMonitor::~QtNetworkPathMonitor() {
    QObject::disconnect(connection_);
}

void QtNetworkPathMonitor::start(std::function<void()> onSatisfied) {
    // A second start() replaces the earlier callback instead of adding one; on the first call the
    // handle is empty and this does nothing.
    QObject::disconnect(connection_);
    QNetworkInformation* information = QNetworkInformation::instance();
    if (information == nullptr) {
        return;
    }
    // The context object is the process-wide instance, not this monitor, so the callback stays
    // connected until connection_ is cut.
    connection_ = QObject::connect(information, &QNetworkInformation::reachabilityChanged, information,
                                   [onSatisfied = std::move(onSatisfied)](QNetworkInformation::Reachability value) {
                                       if (value == QNetworkInformation::Reachability::Online && onSatisfied) {
                                           onSatisfied();
                                       }
                                   });
}

namespace {

class SilentNetworkPathMonitor final : public NetworkPathMonitor {
public:
    void start(std::function<void()>) override {}
};

}  // namespace

std::unique_ptr<NetworkPathMonitor> makeNetworkPathMonitor() {
    if (QNetworkInformation::instance() != nullptr ||
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return std::make_unique<QtNetworkPathMonitor>();
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        qCInfo(lcNet) << "no network information backend; uploads are not retried when the network returns";
    }
    return std::make_unique<SilentNetworkPathMonitor>();
}

}  // namespace brimvale
