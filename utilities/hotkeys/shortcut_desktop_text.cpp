/*
 * Builds the readable text of a shortcut by testing each modifier bit in a fixed order and adding
 * the key last, after stored symbols have been turned into key names.
 */
#include "utilities/hotkeys/shortcut_desktop_text.h"

#include "foundation/localization/localizer.h"

#include <QStringList>

namespace brimvale {

namespace {

QString shortcutDesktopKeyName(const QString& key) {
    static const struct {
        char16_t symbol;
        const char* name;
    } kNames[] = {{u'\u21A9', "Enter"}, {u'\u21E5', "Tab"},  {u'\u2190', "Left"},
                  {u'\u2192', "Right"}, {u'\u2193', "Down"}, {u'\u2191', "Up"}};
    for (const auto& entry : kNames) {
        // The whole key is compared, so a symbol inside a longer name is left alone.
        if (key == QString(QChar(entry.symbol))) {
            return QString::fromLatin1(entry.name);
        }
    }
    // A named key ("Space") keeps its name; a character reads as it is printed on the key.
    return key.size() > 1 ? key : key.toUpper();
}

}  // namespace

QString shortcutDesktopText(const UtilityShortcut& shortcut) {
    // The key decides alone: modifiers without a key also read as not set.
    if (shortcut.key.isEmpty()) {
        return Localizer::tr("Not Set");
    }
    QStringList parts;
    // Other bits are ignored. Modifiers 0x1900 with the key "4" give "Ctrl+Alt+Super+4".
    if ((shortcut.modifiers & UtilityShortcut::kControl) != 0) {
        parts << QStringLiteral("Ctrl");
    }
    if ((shortcut.modifiers & UtilityShortcut::kOption) != 0) {
        parts << QStringLiteral("Alt");
    }
    if ((shortcut.modifiers & UtilityShortcut::kShift) != 0) {
        parts << QStringLiteral("Shift");
    }
    if ((shortcut.modifiers & UtilityShortcut::kCommand) != 0) {
        parts << QStringLiteral("Super");
    }
    parts << shortcutDesktopKeyName(shortcut.key);
    return parts.join(QLatin1Char('+'));
}

}  // namespace brimvale
