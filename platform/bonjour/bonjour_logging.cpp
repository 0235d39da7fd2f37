/*
 * Defines the logging category for the Bonjour code's messages.
 */
#include "platform/bonjour/bonjour_logging.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcBonjour, "brimvale.Bonjour")

}  // namespace brimvale
