/*
 * Derives a saved computer's text id from its connection, so that two spellings of one IP address
 * give the same id.
 */
#include "link/discovery/saved_computer.h"

#include "link/discovery/local_network_address.h"

namespace brimvale {

QString SavedComputer::identifier(const SavedMacConnection& connection) {
    if (const SavedMacEndpoint::Service* service = connection.endpoint.asService()) {
        return QStringLiteral("service:") + service->name + QLatin1Char('|') + service->type + QLatin1Char('|') +
               service->domain;
    }
    // Relies on an endpoint that is not a service being an address.
    const QString host = connection.endpoint.asAddress()->host;
    return QStringLiteral("ip:") + normalizedIPAddress(host).value_or(host.toLower());
}

}  // namespace brimvale
