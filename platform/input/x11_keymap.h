#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct xcb_connection_t;

namespace brimvale {

// The keyboard map of an X server's core keyboard, read once through XKB: which key code a key
// name has, and which key (with or without Shift) types a keysym. Used by the X11 input
// injector only; same thread as its connection.
class X11Keymap {
public:
    struct Stroke {
        std::uint8_t keycode = 0;
        bool shift = false;
    };

    // Nothing when the server has no XKB.
    static std::unique_ptr<X11Keymap> read(xcb_connection_t* connection);
    ~X11Keymap();

    std::optional<std::uint8_t> keycodeForName(std::string_view name) const;
    std::optional<std::string> nameForKeycode(std::uint8_t keycode) const;
    // The first key of the first layout that types `keysym` at its base or Shift level.
    std::optional<Stroke> strokeForKeysym(std::uint32_t keysym) const;
    // Key codes with no symbols at all: free to bind a keysym to for a moment.
    const std::vector<std::uint8_t>& spareKeycodes() const { return spare_; }

    static std::uint32_t keysymForCodePoint(char32_t codePoint);

private:
    struct State;
    explicit X11Keymap(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
    std::vector<std::uint8_t> spare_;
};

}  // namespace brimvale
