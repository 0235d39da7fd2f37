/*
 * Defines the three logging categories, which can be filtered at run time by name.
 */
#include "sharing/assistant/assistant_logging.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcAppActions, "brimvale.AppActions")
Q_LOGGING_CATEGORY(lcAppSplit, "brimvale.AppSplit")
Q_LOGGING_CATEGORY(lcScreenshotPaste, "brimvale.ScreenshotPaste")

}  // namespace brimvale
