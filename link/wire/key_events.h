#pragma once

#include "link/wire/raw_value_table.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brimvale {

// A physical key event for a macOS host: macOS virtual key codes and Quartz modifier flags on the
// wire, whatever keyboard the controller has.
struct HardwareKeyEvent {
    enum class Phase { down, up };

    std::uint16_t keyCode = 0;  // 0 is the A key, not "none"
    Phase phase = Phase::down;
    std::uint64_t modifiers = 0;

    friend bool operator==(const HardwareKeyEvent&, const HardwareKeyEvent&) = default;
};

inline constexpr RawValueTable<HardwareKeyEvent::Phase, 2> kKeyPhaseRawValues{{
    {HardwareKeyEvent::Phase::down, "down"},
    {HardwareKeyEvent::Phase::up, "up"},
}};

QString rawValue(HardwareKeyEvent::Phase phase);
std::optional<HardwareKeyEvent::Phase> keyPhaseFromRawValue(std::string_view raw);

// A physical key event for a Windows host, in Windows virtual-key codes.
struct WindowsKeyEvent {
    std::uint16_t virtualKey = 0;
    HardwareKeyEvent::Phase phase = HardwareKeyEvent::Phase::down;
    bool extended = false;  // the extended-key flag of the Windows key event

    friend bool operator==(const WindowsKeyEvent&, const WindowsKeyEvent&) = default;
};

// A named special key of a "key" message; its raw value is the case name.
enum class RemoteKey { enter, tab, escape, backspace, left, right, up, down, copy, paste, selectAll, undo };

inline constexpr RawValueTable<RemoteKey, 12> kRemoteKeyRawValues{{
    {RemoteKey::enter, "enter"},
    {RemoteKey::tab, "tab"},
    {RemoteKey::escape, "escape"},
    {RemoteKey::backspace, "backspace"},
    {RemoteKey::left, "left"},
    {RemoteKey::right, "right"},
    {RemoteKey::up, "up"},
    {RemoteKey::down, "down"},
    {RemoteKey::copy, "copy"},
    {RemoteKey::paste, "paste"},
    {RemoteKey::selectAll, "selectAll"},
    {RemoteKey::undo, "undo"},
}};

inline constexpr std::array<RemoteKey, 12> kAllRemoteKeys{
    RemoteKey::enter, RemoteKey::tab,   RemoteKey::escape,    RemoteKey::backspace,
    RemoteKey::left,  RemoteKey::right, RemoteKey::up,        RemoteKey::down,
    RemoteKey::copy,  RemoteKey::paste, RemoteKey::selectAll, RemoteKey::undo};

QString rawValue(RemoteKey key);
std::optional<RemoteKey> remoteKeyFromRawValue(std::string_view raw);

// Quartz event-flag bits as they travel in "modifiers".
namespace quartz_flags {
inline constexpr std::uint64_t kCapsLock = 0x10000;
inline constexpr std::uint64_t kShift = 0x20000;
inline constexpr std::uint64_t kControl = 0x40000;
inline constexpr std::uint64_t kOption = 0x80000;
inline constexpr std::uint64_t kCommand = 0x100000;
inline constexpr std::uint64_t kFunction = 0x800000;
// Every flag above together: what a macOS host accepts, and all a controller sends.
inline constexpr std::uint64_t kAccepted = 0x9F0000;
}  // namespace quartz_flags

// The one key press a macOS host makes for a named key: its key code and flags.
struct RemoteKeyPress {
    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0;

    friend bool operator==(const RemoteKeyPress&, const RemoteKeyPress&) = default;
};
RemoteKeyPress macKeyPress(RemoteKey key);

// Whether a key code is one of the ten modifier keys, 54 to 63 (Command, Shift, Option and
// Control on both sides, Caps Lock, Function): its events change the held modifiers.
bool isModifierKeyCode(std::uint16_t keyCode);

// Whether a macOS host injects this event at all: key codes above 127 and flags outside the
// accepted set are ignored.
bool isAcceptedByMacHost(const HardwareKeyEvent& event);

// Both event objects: all three keys written, in field order, and required when read (a missing
// or null "extended" fails too). Phases and named keys are their raw strings, case-sensitive.
void to_json(nlohmann::json& value, HardwareKeyEvent::Phase phase);
void to_json(nlohmann::ordered_json& value, HardwareKeyEvent::Phase phase);
void from_json(const nlohmann::json& value, HardwareKeyEvent::Phase& phase);

void to_json(nlohmann::json& value, RemoteKey key);
void to_json(nlohmann::ordered_json& value, RemoteKey key);
void from_json(const nlohmann::json& value, RemoteKey& key);

void to_json(nlohmann::json& value, const HardwareKeyEvent& event);
void to_json(nlohmann::ordered_json& value, const HardwareKeyEvent& event);
void from_json(const nlohmann::json& value, HardwareKeyEvent& event);

void to_json(nlohmann::json& value, const WindowsKeyEvent& event);
void to_json(nlohmann::ordered_json& value, const WindowsKeyEvent& event);
void from_json(const nlohmann::json& value, WindowsKeyEvent& event);

}  // namespace brimvale
