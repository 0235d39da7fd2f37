#include "platform/input/local_key_codes.h"

#include "platform/input/virtual_key_table.h"
#include "platform/input/x11_keymap.h"

#include <xcb/xcb.h>

#include <array>

namespace brimvale {

namespace {

class X11LocalKeyCodes : public LocalKeyCodes {
public:
    explicit X11LocalKeyCodes(std::array<std::optional<std::uint16_t>, 256> table) : table_(table) {}

    std::optional<std::uint16_t> virtualKey(std::uint32_t nativeKeyCode) const override {
        if (nativeKeyCode == 0 || nativeKeyCode >= table_.size()) {
            return std::nullopt;
        }
        return table_[nativeKeyCode];
    }

private:
    std::array<std::optional<std::uint16_t>, 256> table_;
};

}  // namespace

std::unique_ptr<LocalKeyCodes> readX11LocalKeyCodes(const QByteArray& displayName) {
    xcb_connection_t* connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::array<std::optional<std::uint16_t>, 256> table{};
    bool read = false;
    if (const auto keymap = X11Keymap::read(connection)) {
        read = true;
        // X key codes start at 8.
        for (std::uint32_t keycode = 8; keycode < table.size(); ++keycode) {
            if (const auto name = keymap->nameForKeycode(static_cast<std::uint8_t>(keycode))) {
                table[keycode] = virtualKeyForXkbName(*name);
            }
        }
    }
    xcb_disconnect(connection);
    if (!read) {
        return nullptr;
    }
    return std::make_unique<X11LocalKeyCodes>(table);
}

std::optional<std::uint16_t> FakeLocalKeyCodes::virtualKey(std::uint32_t nativeKeyCode) const {
    const auto found = table_.find(nativeKeyCode);
    if (found == table_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace brimvale
