#include "platform/display/display_configuration.h"

#include <algorithm>

namespace brimvale {

std::vector<Monitor> FakeDisplayConfiguration::monitors() {
    if (unreadable) {
        throw DisplayError(QStringLiteral("the fake display cannot be read"));
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->pollsLeft-- <= 0) {
            shown.push_back(it->monitor);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    return shown;
}

bool FakeDisplayConfiguration::ensureRootCovers(QSize size) {
    if (onRequest) {
        onRequest();
    }
    const QSize wanted = root.expandedTo(size);
    if (wanted.width() > maximumRoot.width() || wanted.height() > maximumRoot.height()) {
        return false;
    }
    root = wanted;
    return true;
}

bool FakeDisplayConfiguration::setRootSize(QSize size) {
    if (onRequest) {
        onRequest();
    }
    if (size.width() > maximumRoot.width() || size.height() > maximumRoot.height()) {
        return false;
    }
    root = size;
    return true;
}

void FakeDisplayConfiguration::setMonitor(const QString& name, const QRect& geometry) {
    if (onRequest) {
        onRequest();
    }
    if (refuse) {
        throw DisplayError(QStringLiteral("the fake display refused the monitor"));
    }
    deleteMonitor(name);
    pending_.push_back({Monitor{nextId_++, name, geometry, false, false}, pollsBeforeShown});
}

void FakeDisplayConfiguration::deleteMonitor(const QString& name) {
    std::erase_if(shown, [&name](const Monitor& m) { return m.name == name; });
    std::erase_if(pending_, [&name](const Pending& p) { return p.monitor.name == name; });
}

}  // namespace brimvale
