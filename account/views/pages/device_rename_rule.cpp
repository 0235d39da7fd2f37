/*
 * Decides when a typed device name may be saved and which line appears under the field, both
 * resting on the same validation so they cannot disagree about a name.
 */
#include "account/views/pages/device_rename_rule.h"

#include "account/models/account_device.h"

namespace brimvale {

std::optional<QString> DeviceRenameRule::validatedDeviceName(const QString& text) {
    return AccountDevice::normalizedName(text);
}

bool DeviceRenameRule::canSave(bool saving, bool busy, const QString& typed, const QString& currentName) {
    if (saving || busy) {
        return false;
    }
    const auto name = validatedDeviceName(typed);
    if (!name) {
        return false;
    }
    // Composes both sides first, so "e" plus a combining accent equals the single accented letter
    // and counts as unchanged.
    return name->normalized(QString::NormalizationForm_C) !=
           currentName.normalized(QString::NormalizationForm_C);
}

DeviceRenameRule::Line DeviceRenameRule::line(const QString& typed, const std::optional<QString>& failure) {
    if (failure) {
        return Line::failure;
    }
    return validatedDeviceName(typed) ? Line::none : Line::hint;
}

}  // namespace brimvale
