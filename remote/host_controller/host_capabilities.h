#pragma once

#include <QStringList>

namespace brimvale {

// The capability names the host announces in every "welcome", in their fixed order. The list is
// the same for every controller.
const QStringList& hostCapabilities();

// The reason a "welcome" carries when the computer-audio listener could not open `port`.
QString audioUnavailableReason(quint16 port);

}  // namespace brimvale
