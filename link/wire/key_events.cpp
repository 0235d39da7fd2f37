/*
 * Converts key events and named keys to and from JSON, and answers what a macOS host does with
 * them. The enumerations pass through the two raw-value tables in both directions, so a word is
 * spelled in one place for writing, reading and the string helpers. Each event has one encode
 * template that serves both JSON types, while reading goes through json::required member by
 * member. Nothing here keeps state between calls.
 */
#include "link/wire/key_events.h"

#include "core/json_reader.h"

namespace brimvale {
namespace {

QString latin1(std::string_view raw) {
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

// The order of the assignments is the order on the wire for ordered_json; nlohmann::json sorts its
// keys regardless. The phase goes through the to_json overload for Phase. Without that overload
// the library would write the enumerator as a number.
template <typename Json>
Json encode(const HardwareKeyEvent& event) {
    Json value = Json::object();
    value["keyCode"] = event.keyCode;
    value["phase"] = event.phase;
    value["modifiers"] = event.modifiers;
    return value;
}

template <typename Json>
Json encode(const WindowsKeyEvent& event) {
    Json value = Json::object();
    value["virtualKey"] = event.virtualKey;
    value["phase"] = event.phase;
    value["extended"] = event.extended;
    return value;
}

}  // namespace

QString rawValue(HardwareKeyEvent::Phase phase) {
    return latin1(raw_values::rawValueIn(kKeyPhaseRawValues, phase));
}

std::optional<HardwareKeyEvent::Phase> keyPhaseFromRawValue(std::string_view raw) {
    return raw_values::caseIn(kKeyPhaseRawValues, raw);
}

QString rawValue(RemoteKey key) {
    return latin1(raw_values::rawValueIn(kRemoteKeyRawValues, key));
}

std::optional<RemoteKey> remoteKeyFromRawValue(std::string_view raw) {
    return raw_values::caseIn(kRemoteKeyRawValues, raw);
}

RemoteKeyPress macKeyPress(RemoteKey key) {
    switch (key) {
        case RemoteKey::enter:
            return {36, 0};
        case RemoteKey::tab:
            return {48, 0};
        case RemoteKey::escape:
            return {53, 0};
        case RemoteKey::backspace:
            return {51, 0};
        case RemoteKey::left:
            return {123, 0};
        case RemoteKey::right:
            return {124, 0};
        case RemoteKey::up:
            return {126, 0};
        case RemoteKey::down:
            return {125, 0};
        case RemoteKey::copy:
            return {8, quartz_flags::kCommand};
        case RemoteKey::paste:
            return {9, quartz_flags::kCommand};
        case RemoteKey::selectAll:
            return {0, quartz_flags::kCommand};
        case RemoteKey::undo:
            return {6, quartz_flags::kCommand};
    }
    // Reached only by a value outside the enumeration. The result is key code 0 without flags,
    // which is the A key and not an empty press.
    return {};
}

bool isModifierKeyCode(std::uint16_t keyCode) {
    return keyCode >= 54 && keyCode <= 63;
}

// One stray bit refuses the whole event; it is not masked away. Command with Shift, 0x120000,
// leaves 0 after the mask and passes, while 0x200000 survives it and fails.
bool isAcceptedByMacHost(const HardwareKeyEvent& event) {
    return event.keyCode <= 127 && (event.modifiers & ~quartz_flags::kAccepted) == 0;
}

void to_json(nlohmann::json& value, HardwareKeyEvent::Phase phase) {
    value = std::string(raw_values::rawValueIn(kKeyPhaseRawValues, phase));
}

void to_json(nlohmann::ordered_json& value, HardwareKeyEvent::Phase phase) {
    value = std::string(raw_values::rawValueIn(kKeyPhaseRawValues, phase));
}

void from_json(const nlohmann::json& value, HardwareKeyEvent::Phase& phase) {
    phase = raw_values::readCase(kKeyPhaseRawValues, value);
}

void to_json(nlohmann::json& value, RemoteKey key) {
    value = std::string(raw_values::rawValueIn(kRemoteKeyRawValues, key));
}

void to_json(nlohmann::ordered_json& value, RemoteKey key) {
    value = std::string(raw_values::rawValueIn(kRemoteKeyRawValues, key));
}

void from_json(const nlohmann::json& value, RemoteKey& key) {
    key = raw_values::readCase(kRemoteKeyRawValues, value);
}

void to_json(nlohmann::json& value, const HardwareKeyEvent& event) {
    value = encode<nlohmann::json>(event);
}

void to_json(nlohmann::ordered_json& value, const HardwareKeyEvent& event) {
    value = encode<nlohmann::ordered_json>(event);
}

// Members are assigned as they are read, so a failure part way leaves the earlier ones changed: a
// bad "modifiers" throws after keyCode and phase are already set. Use the event only if the call
// returns.
void from_json(const nlohmann::json& value, HardwareKeyEvent& event) {
    event.keyCode = json::required<std::uint16_t>(value, "keyCode");
    event.phase = json::required<HardwareKeyEvent::Phase>(value, "phase");
    event.modifiers = json::required<std::uint64_t>(value, "modifiers");
}

void to_json(nlohmann::json& value, const WindowsKeyEvent& event) {
    value = encode<nlohmann::json>(event);
}

void to_json(nlohmann::ordered_json& value, const WindowsKeyEvent& event) {
    value = encode<nlohmann::ordered_json>(event);
}

void from_json(const nlohmann::json& value, WindowsKeyEvent& event) {
    event.virtualKey = json::required<std::uint16_t>(value, "virtualKey");
    event.phase = json::required<HardwareKeyEvent::Phase>(value, "phase");
    event.extended = json::required<bool>(value, "extended");
}

}  // namespace brimvale
