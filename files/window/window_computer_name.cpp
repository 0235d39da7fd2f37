/*
 * Looks the name up once per process, on the first call, and reuses that result, so a computer
 * renamed later keeps its old name here until the program restarts.
 */
#include "files/window/window_computer_name.h"

#include "foundation/connections/computer_name.h"

#include "foundation/localization/localizer.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QVariant>

namespace brimvale {

QString fileWindowComputerName() {
    static const QString cached = [] {
        QDBusInterface hostname(QStringLiteral("org.freedesktop.hostname1"), QStringLiteral("/org/freedesktop/hostname1"),
                                QStringLiteral("org.freedesktop.hostname1"), QDBusConnection::systemBus());
        // A missing or slow service must not hold the window up.
        hostname.setTimeout(500);
        if (hostname.isValid()) {
            // A failed read gives an invalid QVariant, which becomes an empty string and falls
            // through to the local name.
            const QString pretty = hostname.property("PrettyHostname").toString().trimmed();
            if (!pretty.isEmpty()) {
                return pretty;
            }
        }
        return localComputerName().value_or(QString());
    }();
    return cached.isEmpty() ? Localizer::tr("Mac") : cached;
}

}  // namespace brimvale
