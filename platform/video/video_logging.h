/*
 * Declares lcVideo so that several sources can log under it.
 */
#pragma once

#include <QLoggingCategory>

namespace brimvale {

Q_DECLARE_LOGGING_CATEGORY(lcVideo)

}  // namespace brimvale
