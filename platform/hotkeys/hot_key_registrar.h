#pragma once

#include <QObject>

#include <cstdint>
#include <optional>

namespace brimvale {

// Carbon's modifier bits, which stored shortcuts keep; each backend maps them at its edge.
namespace carbon_modifiers {
inline constexpr std::uint32_t kCommand = 0x100;
inline constexpr std::uint32_t kShift = 0x200;
inline constexpr std::uint32_t kOption = 0x800;
inline constexpr std::uint32_t kControl = 0x1000;
}  // namespace carbon_modifiers

// Names one registration, for unregistering it.
using HotKeyReference = std::uint64_t;

// System-wide key combinations that reach this application whichever one is in front. A
// combination is a macOS virtual key code (a key position, see platform/input's table) and
// Carbon modifier bits; `id` is handed back with every press. Main thread.
class HotKeyRegistrar : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Nothing when the system refuses: another program holds the combination, this registrar
    // holds it already, or the key has no place on this keyboard.
    virtual std::optional<HotKeyReference> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                          std::uint32_t id) = 0;
    // Unknown references are ignored.
    virtual void unregisterHotKey(HotKeyReference reference) = 0;

Q_SIGNALS:
    // Once per press; a held key does not repeat it.
    void pressed(std::uint32_t id);
};

}  // namespace brimvale
