#pragma once

#include <QLoggingCategory>

namespace brimvale {
// "brimvale.Net": pre-shared-key TLS connections and listeners. Keys are never logged.
Q_DECLARE_LOGGING_CATEGORY(lcNet)
}  // namespace brimvale
