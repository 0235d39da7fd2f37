#pragma once

#include "core/user_defaults.h"
#include "sharing/input/protocol/input_sharing_message.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace brimvale {

// A switching shortcut target: this computer, or a display slot of the other.
struct InputSharingTarget {
    bool controller = true;
    int slot = 0;

    static InputSharingTarget receiverDisplay(int slot) { return {false, slot}; }
    friend bool operator==(const InputSharingTarget&, const InputSharingTarget&) = default;
};

// One key combination: a wire key code, the wire's modifier flags (shift, control, option,
// command only) and the key's name as shown.
struct InputSharingShortcut {
    static constexpr std::uint64_t kShift = 0x20000;
    static constexpr std::uint64_t kControl = 0x40000;
    static constexpr std::uint64_t kOption = 0x80000;
    static constexpr std::uint64_t kCommand = 0x100000;
    static constexpr std::uint64_t kModifierMask = kShift | kControl | kOption | kCommand;

    std::uint16_t keyCode = 0;
    std::uint64_t flags = 0;
    QString keyName;

    friend bool operator==(const InputSharingShortcut&, const InputSharingShortcut&) = default;

    bool isAllowed() const;
    bool sameCombination(const InputSharingShortcut& other) const {
        return keyCode == other.keyCode && flags == other.flags;
    }
    // The modifiers by this desktop's names (the wire's command is Ctrl here), then the key.
    QString displayText() const;
};

struct InputSharingShortcutRow {
    InputSharingTarget target;
    bool isOffline = false;

    friend bool operator==(const InputSharingShortcutRow&, const InputSharingShortcutRow&) = default;
};

// The switching shortcuts: back to this computer, to the other's main display and to each of its
// further displays. A plain value.
class InputSharingShortcuts {
public:
    static constexpr int kMaximumAdditional = 63;
    static inline const QString kKey = QStringLiteral("inputSharingScreenShortcuts");
    static inline const QString kLegacyKey = QStringLiteral("inputSharingSwitchShortcut");

    InputSharingShortcut controller;
    InputSharingShortcut receiver;
    std::vector<std::optional<InputSharingShortcut>> additionalDisplays;

    InputSharingShortcuts();
    friend bool operator==(const InputSharingShortcuts&, const InputSharingShortcuts&) = default;

    static const std::vector<InputSharingShortcut>& defaultList();

    bool isValid() const;
    static std::vector<InputSharingTarget> targets(int displayCount);
    std::optional<InputSharingShortcut> shortcut(const InputSharingTarget& target) const;
    bool set(const InputSharingShortcut& shortcut, const InputSharingTarget& target);
    void extendAdditionalDisplays(int displayCount);
    std::optional<InputSharingTarget> match(const InputEventFields& keyDown, const std::set<int>& presentSlots) const;
    // Whether the modifiers `flags` holds down (the wire's flags) could still become one of the
    // shortcuts: they are all among some shortcut's modifiers.
    bool mayBegin(std::uint64_t flags, const std::set<int>& presentSlots) const;
    std::vector<InputSharingShortcutRow> rows(const std::optional<std::set<int>>& presentSlots) const;
    static QString title(const InputSharingTarget& target);

    QByteArray encoded() const;
    static std::optional<InputSharingShortcuts> decode(const QByteArray& data);
    static InputSharingShortcuts load(const UserDefaults& defaults);
    void save(UserDefaults& defaults) const;
};

}  // namespace brimvale
