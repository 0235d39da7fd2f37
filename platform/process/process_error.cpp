/*
 * Builds the message for a program that could not be started.
 */
#include "platform/process/process_error.h"

namespace brimvale {

ProcessError ProcessError::couldNotStart(const QString& program) {
    return ProcessError(QStringLiteral("Could not start %1.").arg(program));
}

}  // namespace brimvale
