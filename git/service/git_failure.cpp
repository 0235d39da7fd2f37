#include "git/service/git_failure.h"

namespace brimvale {

GitFailure::GitFailure(const QString& message)
    : Error(message.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The Git operation failed."))
                              : message) {}

GitFileConflict::GitFileConflict()
    : Error(QStringLiteral(QT_TRANSLATE_NOOP(
          "Localizable", "The file or branch changed on disk. Your draft is still available."))) {}

}  // namespace brimvale
