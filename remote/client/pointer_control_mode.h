#pragma once

#include <QString>

#include <optional>

namespace brimvale {

class UserDefaults;

// How the user drives the remote pointer. Read once at start; nothing here changes it.
enum class PointerControlMode { touch, mouse };

inline const QString kPointerControlModeKey = QStringLiteral("pointerControlMode");

QString rawValue(PointerControlMode mode);
// Exactly "touch" or "mouse".
std::optional<PointerControlMode> pointerControlModeFromRawValue(const QString& raw);
// The setting: "touch" selects touch; anything else, or nothing, selects mouse.
PointerControlMode storedPointerControlMode(const UserDefaults& defaults);

}  // namespace brimvale
