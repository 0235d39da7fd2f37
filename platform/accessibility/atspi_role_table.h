#pragma once

#include <QString>

#include <optional>

#include <atspi/atspi-constants.h>

namespace brimvale {

// The role names the features compare ("AXButton", "AXTextArea", ...) for AT-SPI roles; a role
// with no counterpart is "AXUnknown". Included by the AT-SPI backend only.
QString atspiRoleName(AtspiRole role, bool multiLine, bool editable);
// "AXSecureTextField" for password text, "AXToggleButton" for toggle buttons, "AXDialog" for
// dialogs; nothing otherwise.
std::optional<QString> atspiSubroleName(AtspiRole role);

}  // namespace brimvale
