#pragma once

#include <QString>

#include <optional>

namespace brimvale {

// When the rename sheet may send a name, and what it says under the field.
struct DeviceRenameRule {
    // The name as it would be sent (trimmed), or none when it breaks the device-name rule: a
    // control character anywhere, nothing left after trimming, more than 80 UTF-16 units.
    static std::optional<QString> validatedDeviceName(const QString& text);

    // Not saving, the session not busy, a valid name, and one that differs from the current
    // name (canonically equivalent texts count as the same).
    static bool canSave(bool saving, bool busy, const QString& typed, const QString& currentName);

    // The line under the field: the failure when there is one (as a localisation key), else the
    // rule's hint when the typed name is invalid, else nothing.
    enum class Line { none, hint, failure };
    static Line line(const QString& typed, const std::optional<QString>& failure);
};

}  // namespace brimvale
