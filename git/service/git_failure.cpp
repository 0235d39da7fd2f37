#include "git/service/git_failure.h"

namespace brimvale {

GitFailure::GitFailure(const QString& message)
    : Error(message.isEmpty() ? QStringLiteral("The Git operation failed.") : message) {}

GitFileConflict::GitFileConflict()
    : Error(QStringLiteral("The file or branch changed on disk. Your draft is still available.")) {}

}  // namespace brimvale
