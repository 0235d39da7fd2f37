#pragma once

#include <QStringList>

namespace brimvale {

// The capability names the host can announce in a "welcome", in their fixed order. The welcome
// leaves out "fileDeletionV1" while remote deletion is switched off, and the workspace streaming
// names where every workspace cannot be streamed.
const QStringList& hostCapabilities();

// The reason a "welcome" carries when the computer-audio listener could not open `port`.
QString audioUnavailableReason(quint16 port);

}  // namespace brimvale
