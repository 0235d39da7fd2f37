/*
 * Keeps the key combinations that switch control between this computer and the other's displays.
 * Slot 0 uses receiver and slot n uses additionalDisplays[n - 1], and shortcut() is the lookup
 * that set(), match(), mayBegin() and rows() rely on. The list has to be grown with
 * extendAdditionalDisplays() before set() accepts a further display. Stored data passes through
 * decode(), which checks its form, and then isValid(), which checks the rules, before load()
 * returns it.
 */
#include "sharing/input/capture/input_sharing_shortcuts.h"

#include "core/json.h"
#include "foundation/localization/localizer.h"
#include "sharing/input/capture/sharing_input_state.h"

#include <algorithm>
#include <array>
#include <utility>

namespace brimvale {

namespace {

constexpr std::uint16_t kEscape = 53;
constexpr std::uint16_t kCapsLock = 57;

const std::array<std::pair<std::uint16_t, const char*>, 20> kFunctionKeys = {{
    {122, "F1"}, {120, "F2"}, {99, "F3"},  {118, "F4"},  {96, "F5"},   {97, "F6"},  {98, "F7"},
    {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"}, {105, "F13"}, {107, "F14"},
    {113, "F15"}, {106, "F16"}, {64, "F17"}, {79, "F18"}, {80, "F19"},  {90, "F20"},
}};

// These keys may be a shortcut without any modifier, see isAllowed().
bool isFunctionKey(std::uint16_t keyCode) {
    return std::any_of(kFunctionKeys.begin(), kFunctionKeys.end(),
                       [keyCode](const auto& entry) { return entry.first == keyCode; });
}

nlohmann::json toJson(const InputSharingShortcut& shortcut) {
    return {{"keyCode", shortcut.keyCode}, {"flags", shortcut.flags}, {"keyName", shortcut.keyName.toStdString()}};
}

// Checks form and number range only; whether the combination may be used is left to isAllowed().
// Negative and fractional numbers are refused by the unsigned test. The limit on keyCode comes
// before the narrowing, where 65554 would otherwise wrap to 18 and turn into a different key.
std::optional<InputSharingShortcut> shortcutFromJson(const nlohmann::json& object) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto keyCode = object.find("keyCode");
    const auto flags = object.find("flags");
    const auto keyName = object.find("keyName");
    if (keyCode == object.end() || flags == object.end() || keyName == object.end() ||
        !keyCode->is_number_unsigned() || !flags->is_number_unsigned() || !keyName->is_string() ||
        keyCode->get<std::uint64_t>() > 65535) {
        return std::nullopt;
    }
    InputSharingShortcut shortcut;
    shortcut.keyCode = static_cast<std::uint16_t>(keyCode->get<std::uint64_t>());
    shortcut.flags = flags->get<std::uint64_t>();
    shortcut.keyName = QString::fromStdString(keyName->get<std::string>());
    return shortcut;
}

}  // namespace

// The rules for a single shortcut; clashes between shortcuts are checked in isValid() and set().
bool InputSharingShortcut::isAllowed() const {
    if (keyCode > 127 || keyCode == kCapsLock || sharingModifierKey(keyCode) != nullptr) {
        return false;
    }
    // Shift alone is not enough, since Shift with a letter or digit is ordinary typing. Shift+1 is
    // refused, while F5 by itself passes.
    if ((flags & (kControl | kOption | kCommand)) == 0 && !isFunctionKey(keyCode)) {
        return false;
    }
    // match() masks the event's flags down to these four modifiers, so a shortcut with any other
    // bit could never be matched.
    if ((flags & ~kModifierMask) != 0) {
        return false;
    }
    // Escape with control and option always returns control while forwarding.
    if (keyCode == kEscape && (flags & kControl) != 0 && (flags & kOption) != 0) {
        return false;
    }
    // The name comes from stored data too, so its length is limited and control characters such as
    // line breaks are refused.
    if (keyName.isEmpty() || keyName.size() > 12) {
        return false;
    }
    return std::none_of(keyName.begin(), keyName.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The order of the modifiers is fixed, whatever order they were pressed in: command and shift with
// the name A give Ctrl+Shift+A.
QString InputSharingShortcut::displayText() const {
    // The wire's command is this desktop's Ctrl and its control is Super.
    QString text;
    if ((flags & kCommand) != 0) {
        text += QStringLiteral("Ctrl+");
    }
    if ((flags & kOption) != 0) {
        text += QStringLiteral("Alt+");
    }
    if ((flags & kShift) != 0) {
        text += QStringLiteral("Shift+");
    }
    if ((flags & kControl) != 0) {
        text += QStringLiteral("Super+");
    }
    return text + keyName;
}

// Option with the digits 1 to 9 and then 0. The position matters: the first entry is the default
// for this computer, the second for the other's main display, and the rest are handed to further
// displays in order. The key codes do not follow the digits: 5 is 23 and 6 is 22.
const std::vector<InputSharingShortcut>& InputSharingShortcuts::defaultList() {
    static const std::vector<InputSharingShortcut> list = [] {
        const std::array<std::pair<std::uint16_t, const char*>, 10> keys = {
            {{18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {23, "5"}, {22, "6"}, {26, "7"}, {28, "8"}, {25, "9"}, {29, "0"}}};
        std::vector<InputSharingShortcut> result;
        for (const auto& [code, name] : keys) {
            result.push_back({code, InputSharingShortcut::kOption, QString::fromLatin1(name)});
        }
        return result;
    }();
    return list;
}

InputSharingShortcuts::InputSharingShortcuts() : controller(defaultList()[0]), receiver(defaultList()[1]) {}

// Every assigned shortcut must be allowed and no two may share a combination. Names are not
// compared, so the same keys under two names still clash.
bool InputSharingShortcuts::isValid() const {
    if (additionalDisplays.size() > kMaximumAdditional) {
        return false;
    }
    std::vector<InputSharingShortcut> all = {controller, receiver};
    for (const auto& entry : additionalDisplays) {
        // Displays without a shortcut are left out, so several of them do not count as duplicates.
        if (entry) {
            all.push_back(*entry);
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i].isAllowed()) {
            return false;
        }
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (all[i].sameCombination(all[j])) {
                return false;
            }
        }
    }
    return true;
}

// This computer comes first, then the slots from 0: a count of 3 gives four targets, a count of 0
// only this computer.
std::vector<InputSharingTarget> InputSharingShortcuts::targets(int displayCount) {
    std::vector<InputSharingTarget> result = {InputSharingTarget{}};
    for (int slot = 0; slot < displayCount; ++slot) {
        result.push_back(InputSharingTarget::receiverDisplay(slot));
    }
    return result;
}

// A slot beyond the list, a negative slot and a display with no shortcut all give an empty result,
// so callers cannot tell them apart.
std::optional<InputSharingShortcut> InputSharingShortcuts::shortcut(const InputSharingTarget& target) const {
    if (target.controller) {
        return controller;
    }
    if (target.slot == 0) {
        return receiver;
    }
    if (target.slot >= 1 && static_cast<std::size_t>(target.slot) <= additionalDisplays.size()) {
        return additionalDisplays[static_cast<std::size_t>(target.slot) - 1];
    }
    return std::nullopt;
}

// Every check runs before the first write, so a refused shortcut leaves all the others and the old
// one in place.
bool InputSharingShortcuts::set(const InputSharingShortcut& shortcut, const InputSharingTarget& target) {
    if (!shortcut.isAllowed()) {
        return false;
    }
    // One more than the further displays, because slot 0 is the main display. A target outside
    // this range is refused rather than added.
    const auto all = targets(static_cast<int>(additionalDisplays.size()) + 1);
    if (std::find(all.begin(), all.end(), target) == all.end()) {
        return false;
    }
    for (const auto& other : all) {
        // The target's own old shortcut is no clash, so setting the same combination again,
        // perhaps with a new name, succeeds.
        if (other == target) {
            continue;
        }
        const auto used = this->shortcut(other);
        if (used && used->sameCombination(shortcut)) {
            return false;
        }
    }
    if (target.controller) {
        controller = shortcut;
    } else if (target.slot == 0) {
        receiver = shortcut;
    } else {
        additionalDisplays[static_cast<std::size_t>(target.slot) - 1] = shortcut;
    }
    return true;
}

// Only adds entries: existing ones stay, and a smaller count removes nothing. With an empty list
// and a count of 4 it adds three, by default Option with 3, 4 and 5.
void InputSharingShortcuts::extendAdditionalDisplays(int displayCount) {
    const auto& list = defaultList();
    while (static_cast<int>(additionalDisplays.size()) + 1 < displayCount &&
           additionalDisplays.size() < static_cast<std::size_t>(kMaximumAdditional)) {
        std::vector<InputSharingShortcut> used = {controller, receiver};
        for (const auto& entry : additionalDisplays) {
            if (entry) {
                used.push_back(*entry);
            }
        }
        std::optional<InputSharingShortcut> next;
        // Each new display starts at its own place in the defaults and moves on past taken ones.
        // If receiver is Option+3, slot 1 gets 4, and slot 2 starts at 4, finds it taken and gets
        // 5. From the ninth further display on, the start is the end of the list and no default is
        // left.
        for (std::size_t position = std::min(additionalDisplays.size() + 2, list.size()); position < list.size();
             ++position) {
            const auto& candidate = list[position];
            if (std::none_of(used.begin(), used.end(),
                             [&](const InputSharingShortcut& taken) { return taken.sameCombination(candidate); })) {
                next = candidate;
                break;
            }
        }
        // An empty entry is added as well. It keeps index and slot in step, and the loop needs the
        // growth to finish.
        additionalDisplays.push_back(next);
    }
}

std::optional<InputSharingTarget> InputSharingShortcuts::match(const InputEventFields& keyDown,
                                                              const std::set<int>& presentSlots) const {
    // Clamped rather than just cast, so a code out of range cannot wrap round to that of a real
    // shortcut.
    const auto code = static_cast<std::uint16_t>(std::clamp<std::int64_t>(keyDown.keyCode, 0, 65535));
    const std::uint64_t flags = keyDown.flags & InputSharingShortcut::kModifierMask;
    const auto matches = [&](const InputSharingShortcut& shortcut) {
        return shortcut.keyCode == code && shortcut.flags == flags;
    };
    // Returning to this computer is tried first and does not depend on which displays are present.
    if (matches(controller)) {
        return InputSharingTarget{};
    }
    // Shortcuts of absent displays are passed over, so their keys do not switch to a display that
    // is not there.
    for (const int slot : presentSlots) {
        const auto candidate = shortcut(InputSharingTarget::receiverDisplay(slot));
        if (candidate && matches(*candidate)) {
            return InputSharingTarget::receiverDisplay(slot);
        }
    }
    return std::nullopt;
}

// With Option+1 as the shortcut, Option held gives true, but Option and Shift together give false,
// because Shift is not part of it. With no modifier held the answer is false, even if a bare
// function key is a shortcut.
bool InputSharingShortcuts::mayBegin(std::uint64_t flags, const std::set<int>& presentSlots) const {
    const std::uint64_t held = flags & InputSharingShortcut::kModifierMask;
    const auto within = [held](const InputSharingShortcut& shortcut) {
        return held != 0 && (held & ~shortcut.flags) == 0;
    };
    if (within(controller)) {
        return true;
    }
    for (const int slot : presentSlots) {
        const auto candidate = shortcut(InputSharingTarget::receiverDisplay(slot));
        if (candidate && within(*candidate)) {
            return true;
        }
    }
    return false;
}

// No set at all means presence is unknown, and then no row is offline. An empty set is different:
// it marks all rows but this computer's as offline.
std::vector<InputSharingShortcutRow> InputSharingShortcuts::rows(const std::optional<std::set<int>>& presentSlots) const {
    std::vector<InputSharingShortcutRow> result;
    for (const auto& target : targets(static_cast<int>(additionalDisplays.size()) + 1)) {
        const bool offline = !target.controller && presentSlots && presentSlots->count(target.slot) == 0;
        result.push_back({target, offline});
    }
    return result;
}

QString InputSharingShortcuts::title(const InputSharingTarget& target) {
    if (target.controller) {
        return Localizer::tr("This Mac · Main display");
    }
    if (target.slot == 0) {
        return Localizer::tr("Other Mac · Main display");
    }
    // Slots count from 0 and the shown numbers from 1, so slot 1 reads as Display 2.
    return Localizer::tr("Other Mac · Display %d", target.slot + 1);
}

QByteArray InputSharingShortcuts::encoded() const {
    nlohmann::json additional = nlohmann::json::array();
    for (const auto& entry : additionalDisplays) {
        // A display without a shortcut is written as null; leaving it out would move the later
        // shortcuts to other displays.
        additional.push_back(entry ? toJson(*entry) : nlohmann::json(nullptr));
    }
    const nlohmann::json object = {
        {"controller", toJson(controller)}, {"receiver", toJson(receiver)}, {"additionalDisplays", additional}};
    return json::dump(object);
}

// One malformed entry rejects the whole text, so no half-read set is returned. A missing
// additionalDisplays is accepted as an empty list. The result may still break the rules of
// isValid(), which the caller has to check.
std::optional<InputSharingShortcuts> InputSharingShortcuts::decode(const QByteArray& data) {
    try {
        const nlohmann::json object = json::parse(data);
        // Both keys must be known to exist here, because the lookups below on a const object do
        // not allow a missing key.
        if (!object.is_object() || !object.contains("controller") || !object.contains("receiver")) {
            return std::nullopt;
        }
        InputSharingShortcuts shortcuts;
        const auto controllerShortcut = shortcutFromJson(object["controller"]);
        const auto receiverShortcut = shortcutFromJson(object["receiver"]);
        if (!controllerShortcut || !receiverShortcut) {
            return std::nullopt;
        }
        shortcuts.controller = *controllerShortcut;
        shortcuts.receiver = *receiverShortcut;
        if (const auto additional = object.find("additionalDisplays"); additional != object.end()) {
            if (!additional->is_array()) {
                return std::nullopt;
            }
            for (const auto& entry : *additional) {
                if (entry.is_null()) {
                    shortcuts.additionalDisplays.emplace_back();
                    continue;
                }
                const auto shortcut = shortcutFromJson(entry);
                if (!shortcut) {
                    return std::nullopt;
                }
                shortcuts.additionalDisplays.emplace_back(*shortcut);
            }
        }
        return shortcuts;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A stored set that cannot be read or is not valid counts as absent, and the older single shortcut
// is tried next, then the defaults. Nothing is written back here.
InputSharingShortcuts InputSharingShortcuts::load(const UserDefaults& defaults) {
    if (defaults.contains(kKey)) {
        if (auto stored = decode(defaults.dataValue(kKey)); stored && stored->isValid()) {
            return *stored;
        }
    }
    InputSharingShortcuts shortcuts;
    if (defaults.contains(kLegacyKey)) {
        try {
            const auto legacy = shortcutFromJson(json::parse(defaults.dataValue(kLegacyKey)));
            // Ctrl-Option-C was the old built-in default; it gives way to the new defaults.
            const bool oldDefault = legacy && legacy->keyCode == 46 &&
                                    legacy->flags == (InputSharingShortcut::kControl | InputSharingShortcut::kOption);
            if (legacy && legacy->isAllowed() && !oldDefault) {
                // set() refuses a legacy shortcut equal to the default for this computer,
                // Option+1; the other's main display then keeps its default, Option+2.
                shortcuts.set(*legacy, InputSharingTarget::receiverDisplay(0));
            }
        } catch (const std::exception&) {
        }
    }
    return shortcuts;
}

void InputSharingShortcuts::save(UserDefaults& defaults) const {
    defaults.setData(kKey, encoded());
}

}  // namespace brimvale
