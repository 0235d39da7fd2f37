/*
 * Converts the pointer mode to and from its text, matching case exactly; unknown text is no value
 * to the parser but means mouse when the stored setting is read.
 */
#include "remote/client/pointer_control_mode.h"

#include "core/user_defaults.h"

namespace brimvale {

// These texts must stay the ones the parser below accepts, or a mode would not survive the round
// trip.
QString rawValue(PointerControlMode mode) {
    return mode == PointerControlMode::touch ? QStringLiteral("touch") : QStringLiteral("mouse");
}

std::optional<PointerControlMode> pointerControlModeFromRawValue(const QString& raw) {
    if (raw == QStringLiteral("touch")) {
        return PointerControlMode::touch;
    }
    if (raw == QStringLiteral("mouse")) {
        return PointerControlMode::mouse;
    }
    return std::nullopt;
}

PointerControlMode storedPointerControlMode(const UserDefaults& defaults) {
    return defaults.stringValue(kPointerControlModeKey) == QStringLiteral("touch") ? PointerControlMode::touch
                                                                                    : PointerControlMode::mouse;
}

}  // namespace brimvale
