/*
 * Stores the text twice, as a QString and as UTF-8 that what() points into.
 */
#include "core/error.h"

#include <utility>

namespace brimvale {

Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

CancellationError::CancellationError() : Error(QStringLiteral("The operation was cancelled.")) {}

}  // namespace brimvale
