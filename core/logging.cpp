/*
 * Defines the category behind core's own messages; logging rules match its name.
 */
#include "core/logging.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcCore, "brimvale.Core")

}  // namespace brimvale
