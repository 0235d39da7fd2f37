#pragma once

#include <QLoggingCategory>

// Each component declares its own category the standard Qt way, named "brimvale.<Category>":
// in a header of its area `Q_DECLARE_LOGGING_CATEGORY(lcKeychain)` inside namespace brimvale, and
// in one .cpp `Q_LOGGING_CATEGORY(lcKeychain, "brimvale.Keychain")`; then
// `qCWarning(lcKeychain) << ...`. Categories are switched with QT_LOGGING_RULES, for instance
// "brimvale.*.debug=false". Secrets and tokens are never logged.
namespace brimvale {

// Messages of core itself.
Q_DECLARE_LOGGING_CATEGORY(lcCore)

}  // namespace brimvale
