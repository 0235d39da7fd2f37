#pragma once

#include <QString>

namespace brimvale {

// Rules that read candidate lines for the peer session.
namespace peer_connection_events {

// "host", "srflx", "prflx" or "relay" from the piece after the first "typ" of a candidate
// line (split at blanks, exact case); "unknown" for anything else.
QString candidateType(const QString& line);

// "Encrypted relay" when either line contains " typ relay", else "Direct P2P".
QString routeText(const QString& localLine, const QString& remoteLine);

}  // namespace peer_connection_events
}  // namespace brimvale
