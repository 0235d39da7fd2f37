#pragma once

#include <QString>

namespace brimvale {

// The name prefix of the monitors the application makes for remote desktops. Display mirroring
// tells the application's own displays by it, so both sides use this one constant.
inline QString virtualMonitorNamePrefix() {
    return QStringLiteral("Brimvale-");
}

inline bool isOwnVirtualMonitorName(const QString& name) {
    return name.startsWith(virtualMonitorNamePrefix());
}

}  // namespace brimvale
