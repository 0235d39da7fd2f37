/*
 * Defines the logging category that the header only declares.
 */
#include "platform/net/net_logging.h"

namespace brimvale {
Q_LOGGING_CATEGORY(lcNet, "brimvale.Net")
}  // namespace brimvale
