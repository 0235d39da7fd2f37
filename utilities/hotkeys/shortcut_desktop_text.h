#pragma once

#include "utilities/model/utility_shortcut.h"

#include <QString>

namespace brimvale {

// A shortcut in this desktop's words: "Not Set" in the app language without a key, otherwise the
// held modifiers in the order control, option, shift, command as "Ctrl", "Alt", "Shift" and
// "Super", then the key, joined by "+" ("Ctrl+Alt+Super+4"). The stored arrow, return and tab
// symbols read as key names ("Ctrl+Enter").
QString shortcutDesktopText(const UtilityShortcut& shortcut);

}  // namespace brimvale
