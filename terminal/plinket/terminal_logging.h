#pragma once

#include <QLoggingCategory>

namespace brimvale {

Q_DECLARE_LOGGING_CATEGORY(lcTerminal)

// True only when MARROWLANTERN_DEBUG_INPUT is exactly "1": the surface then logs key codes and
// modifiers (never typed text) and mouse buttons.
bool terminalInputDebugging();

}  // namespace brimvale
