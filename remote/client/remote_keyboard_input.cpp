#include "remote/client/remote_keyboard_input.h"

#include <algorithm>
#include <utility>

namespace brimvale {

RemoteKeyboardPlatform detectRemoteKeyboardPlatform(const std::optional<QString>& platform,
                                                    const std::optional<QStringList>& capabilities) {
    const QStringList names = capabilities.value_or(QStringList());
    if (platform == QStringLiteral("windows") || names.contains(QStringLiteral("windowsHost")) ||
        names.contains(QStringLiteral("windowsInput"))) {
        return RemoteKeyboardPlatform::windows;
    }
    return RemoteKeyboardPlatform::macOS;
}

std::vector<RemoteKeyboardPacket> RemoteKeyboardState::releaseAll() {
    const std::vector<RemoteKeyboardKey> snapshot = pressed;
    std::vector<RemoteKeyboardPacket> packets;
    for (auto key = snapshot.rbegin(); key != snapshot.rend(); ++key) {
        std::erase_if(pressed, [&key](const RemoteKeyboardKey& held) { return held.id == key->id; });
        if (platform == RemoteKeyboardPlatform::windows) {
            packets.emplace_back(WindowsKeyEvent{key->windowsCode, HardwareKeyEvent::Phase::up, key->extended});
            continue;
        }
        std::uint64_t modifiers = capsLock ? kCapsLockBit : 0;
        for (const RemoteKeyboardKey& held : pressed) {
            modifiers |= held.modifier;
        }
        packets.emplace_back(HardwareKeyEvent{key->id, HardwareKeyEvent::Phase::up, modifiers});
    }
    latched.clear();
    used.clear();
    unlatched.clear();
    return packets;
}

void RemoteKeyboardInput::setState(RemoteKeyboardState state) {
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

void RemoteKeyboardInput::reset() {
    RemoteKeyboardState next = state_;
    (void)next.releaseAll();
    setState(std::move(next));
    resetID_ += 1;
    Q_EMIT resetIDChanged();
}

}  // namespace brimvale
