/*
 * Defines the terminal's logging category and reads the input-debugging variable afresh on each
 * call.
 */
#include "terminal/plinket/terminal_logging.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcTerminal, "brimvale.Terminal")

bool terminalInputDebugging() {
    return qgetenv("MARROWLANTERN_DEBUG_INPUT") == "1";
}

}  // namespace brimvale
