/*
 * Sorts candidate lines by plain text tests, without keeping state; routeText searches the whole
 * line itself and does not build on candidateType.
 */
#include "link/internet/peer_connection_events.h"

#include <QStringList>

namespace brimvale::peer_connection_events {

QString candidateType(const QString& line) {
    const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qsizetype at = pieces.indexOf(QStringLiteral("typ"));
    // A line that ends in "typ" has no piece to read, and this check keeps at(at + 1) in range.
    if (at < 0 || at + 1 >= pieces.size()) {
        return QStringLiteral("unknown");
    }
    const QString& type = pieces.at(at + 1);
    for (const char* known : {"host", "srflx", "prflx", "relay"}) {
        if (type == QLatin1String(known)) {
            return type;
        }
    }
    return QStringLiteral("unknown");
}

QString routeText(const QString& localLine, const QString& remoteLine) {
    // The leading blank keeps longer words that end in "typ" from matching.
    const QLatin1String relay(" typ relay");
    if (localLine.contains(relay) || remoteLine.contains(relay)) {
        return QStringLiteral("Encrypted relay");
    }
    return QStringLiteral("Direct P2P");
}

}  // namespace brimvale::peer_connection_events
