/*
 * Declares the logging categories so that several source files can share them.
 */
#pragma once

#include <QLoggingCategory>

namespace brimvale {

Q_DECLARE_LOGGING_CATEGORY(lcAppActions)
Q_DECLARE_LOGGING_CATEGORY(lcAppSplit)
Q_DECLARE_LOGGING_CATEGORY(lcScreenshotPaste)

}  // namespace brimvale
