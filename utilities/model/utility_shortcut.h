#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace brimvale {

// The actions of the capture utilities that can have a global shortcut.
enum class UtilityShortcutAction { screenshotArea, screenshotDisplay, recordingToggle, screenshotWindow, recordingPauseResume };

inline constexpr std::array<UtilityShortcutAction, 5> kUtilityShortcutActions = {
    UtilityShortcutAction::screenshotArea, UtilityShortcutAction::screenshotDisplay,
    UtilityShortcutAction::recordingToggle, UtilityShortcutAction::screenshotWindow,
    UtilityShortcutAction::recordingPauseResume};

QString rawValueOf(UtilityShortcutAction action);
std::optional<UtilityShortcutAction> utilityShortcutActionFromRawValue(const QString& raw);

// One global shortcut as it is stored: the key code and modifier mask keep the stored form's
// numbering (the hot-key layer translates them to X key symbols), `key` is what the user reads.
struct UtilityShortcut {
    static constexpr std::uint32_t kCommand = 0x100;
    static constexpr std::uint32_t kShift = 0x200;
    static constexpr std::uint32_t kOption = 0x800;
    static constexpr std::uint32_t kControl = 0x1000;

    std::uint32_t keyCode = 0;
    QString key;  // empty: no key set
    std::uint32_t modifiers = 0;
    bool enabled = false;

    // The label wherever a shortcut is shown, in this desktop's words: "Not Set" in the app
    // language without a key, otherwise "Ctrl+Alt+Super+4" (see shortcutDesktopText).
    QString displayText() const;

    friend bool operator==(const UtilityShortcut&, const UtilityShortcut&) = default;
};

UtilityShortcut defaultShortcut(UtilityShortcutAction action);

void to_json(nlohmann::json& json, const UtilityShortcut& shortcut);
// Throws JsonError when a key is missing or has the wrong type.
void from_json(const nlohmann::json& json, UtilityShortcut& shortcut);

}  // namespace brimvale
