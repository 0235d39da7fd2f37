#pragma once

#include "core/cancellation_token.h"

class QNetworkReply;

namespace brimvale {

// Aborts `reply` when `cancellation` fires. The token may fire on any thread, so the abort is
// queued to the reply's own thread, and a reply already gone is left alone.
[[nodiscard]] CancellationRegistration abortReplyOnCancel(const CancellationToken& cancellation,
                                                          QNetworkReply* reply);

}  // namespace brimvale
