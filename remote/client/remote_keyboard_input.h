#pragma once

#include "link/wire/key_events.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace brimvale {

// The keyboard convention of the remote computer.
enum class RemoteKeyboardPlatform { macOS, windows };

// From a "welcome": windows for the platform text "windows" exactly, or a list announcing
// "windowsHost" or "windowsInput"; macOS otherwise.
RemoteKeyboardPlatform detectRemoteKeyboardPlatform(const std::optional<QString>& platform,
                                                    const std::optional<QStringList>& capabilities);

// One key of a soft keyboard; `id` is its macOS virtual key code.
struct RemoteKeyboardKey {
    std::uint16_t id = 0;
    QString title;
    std::optional<QString> shifted;
    double width = 1;
    std::uint16_t windowsCode = 0;
    bool extended = false;
    std::uint64_t modifier = 0;  // the modifier bits it holds down; 0 for an ordinary key

    bool operator==(const RemoteKeyboardKey&) const = default;
};

// One key event for the session, in the remote computer's convention.
using RemoteKeyboardPacket = std::variant<HardwareKeyEvent, WindowsKeyEvent>;

// The keys held down on a soft keyboard and its latched modifiers.
struct RemoteKeyboardState {
    static constexpr std::uint64_t kCapsLockBit = 0x10000;

    RemoteKeyboardPlatform platform = RemoteKeyboardPlatform::macOS;
    std::vector<RemoteKeyboardKey> pressed;
    bool capsLock = false;
    std::set<std::uint16_t> latched;
    std::set<std::uint16_t> used;
    std::set<std::uint16_t> unlatched;

    // Lets go of every pressed key, the last pressed first, and forgets the latches; caps lock
    // stays. The key-up packets, in that order: on a Mac each carries the modifiers still held.
    std::vector<RemoteKeyboardPacket> releaseAll();

    bool operator==(const RemoteKeyboardState&) const = default;
};

// The soft keyboard's model for the controller's life. Its reset lets go of everything and
// tells nobody: the controller decides what the host is told.
class RemoteKeyboardInput : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const RemoteKeyboardState& state() const { return state_; }
    void setState(RemoteKeyboardState state);
    // Grows by one at every reset, so a view drops its own passing state.
    std::uint64_t resetID() const { return resetID_; }
    void reset();

Q_SIGNALS:
    void stateChanged();
    void resetIDChanged();

private:
    RemoteKeyboardState state_;
    std::uint64_t resetID_ = 0;
};

}  // namespace brimvale
