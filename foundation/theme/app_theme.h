#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace brimvale {

// The setting that holds the raw value of the chosen theme.
inline constexpr QStringView kAppThemeSetting = u"appTheme";

// Whether the app follows the desktop's light or dark mode or is always dark or always light.
// Used like an enumeration: AppTheme::dark, switch (theme). Also home of the shared palette.
class AppTheme {
public:
    // Declaration order is the order of allCases().
    enum Value { system, dark, light };

    constexpr AppTheme(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<AppTheme, 3> allCases() { return {system, dark, light}; }

    // The case whose raw value is exactly `rawValue` (letter case counts); none otherwise.
    static std::optional<AppTheme> fromRawValue(QStringView rawValue);

    // The theme the standard user defaults name now: system when the setting is missing or holds
    // anything but a raw value.
    static AppTheme current();

    // "system", "dark" or "light".
    QString rawValue() const;

    // The shared palette. The first three serve the device, account, file-transfer, host, Git
    // and shared-text screens; the next four are the panel, border, secondary-text and accent
    // colours of the tool pages (see ToolPalette).
    static constexpr AdaptiveColor pageBackground{0xF8FAFD, 0x090A0B};
    static constexpr AdaptiveColor cardBackground{0xFFFFFF, 0x181B1D};
    // Also used at reduced opacity as a tinted fill.
    static constexpr AdaptiveColor accent{0x0152EA, 0x0A84FF};
    static constexpr AdaptiveColor panelBackground{0xFFFFFF, 0x151E23};
    static constexpr AdaptiveColor border{0xD2DEEF, 0x303E47};
    static constexpr AdaptiveColor secondaryText{0x4C5F7D, 0xA5B8C9};
    static constexpr AdaptiveColor toolAccent{0x0152EA, 0x0099FF};
    // Links and commit hashes of the Git folder picker and history.
    static constexpr AdaptiveColor linkColor{0x345B8B, 0xA6C2F0};

private:
    Value value_;
};

}  // namespace brimvale
