#include "utilities/model/utility_shortcut.h"

#include "core/json_reader.h"
#include "utilities/hotkeys/shortcut_desktop_text.h"

#include <nlohmann/json.hpp>

namespace brimvale {

namespace {

constexpr std::uint32_t kDefaultModifiers = UtilityShortcut::kControl | UtilityShortcut::kOption | UtilityShortcut::kCommand;

}  // namespace

QString rawValueOf(UtilityShortcutAction action) {
    switch (action) {
        case UtilityShortcutAction::screenshotArea:
            return QStringLiteral("screenshotArea");
        case UtilityShortcutAction::screenshotDisplay:
            return QStringLiteral("screenshotDisplay");
        case UtilityShortcutAction::recordingToggle:
            return QStringLiteral("recordingToggle");
        case UtilityShortcutAction::screenshotWindow:
            return QStringLiteral("screenshotWindow");
        case UtilityShortcutAction::recordingPauseResume:
            return QStringLiteral("recordingPauseResume");
    }
    return {};
}

std::optional<UtilityShortcutAction> utilityShortcutActionFromRawValue(const QString& raw) {
    for (const UtilityShortcutAction action : kUtilityShortcutActions) {
        if (rawValueOf(action) == raw) {
            return action;
        }
    }
    return std::nullopt;
}

UtilityShortcut defaultShortcut(UtilityShortcutAction action) {
    switch (action) {
        case UtilityShortcutAction::screenshotArea:
            return {21, QStringLiteral("4"), kDefaultModifiers, true};
        case UtilityShortcutAction::screenshotDisplay:
            return {20, QStringLiteral("3"), kDefaultModifiers, true};
        case UtilityShortcutAction::recordingToggle:
            return {23, QStringLiteral("5"), kDefaultModifiers, true};
        case UtilityShortcutAction::screenshotWindow:
            return {22, QStringLiteral("6"), kDefaultModifiers, true};
        case UtilityShortcutAction::recordingPauseResume:
            return {0, QString(), kDefaultModifiers, false};
    }
    return {};
}

QString UtilityShortcut::displayText() const {
    return shortcutDesktopText(*this);
}

void to_json(nlohmann::json& json, const UtilityShortcut& shortcut) {
    json = nlohmann::json{{"keyCode", shortcut.keyCode},
                          {"key", shortcut.key.toStdString()},
                          {"modifiers", shortcut.modifiers},
                          {"enabled", shortcut.enabled}};
}

void from_json(const nlohmann::json& json, UtilityShortcut& shortcut) {
    json::requireObject(json, "");
    shortcut.keyCode = json::required<std::uint32_t>(json, "keyCode");
    shortcut.key = json::required<QString>(json, "key");
    shortcut.modifiers = json::required<std::uint32_t>(json, "modifiers");
    shortcut.enabled = json::required<bool>(json, "enabled");
}

}  // namespace brimvale
