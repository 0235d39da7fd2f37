#pragma once

#include <QLoggingCategory>

namespace brimvale {

// Failures the capture history lives with: folders it could not prepare or list, legacy indexes
// it could not import.
Q_DECLARE_LOGGING_CATEGORY(lcCaptureMigration)

}  // namespace brimvale
