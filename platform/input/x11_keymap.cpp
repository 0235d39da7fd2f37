#include "platform/input/x11_keymap.h"

#include "platform/input/virtual_key_table.h"

#include <unordered_map>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace brimvale {

struct X11Keymap::State {
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    std::unordered_map<std::uint32_t, Stroke> strokes;

    ~State() {
        if (keymap != nullptr) {
            xkb_keymap_unref(keymap);
        }
        if (context != nullptr) {
            xkb_context_unref(context);
        }
    }
};

X11Keymap::X11Keymap(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Keymap::~X11Keymap() = default;

std::unique_ptr<X11Keymap> X11Keymap::read(xcb_connection_t* connection) {
    if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                    nullptr) == 0) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (state->context == nullptr || device < 0) {
        return nullptr;
    }
    state->keymap =
        xkb_x11_keymap_new_from_device(state->context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (state->keymap == nullptr) {
        return nullptr;
    }
    xkb_keymap* keymap = state->keymap;
    const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    const xkb_mod_mask_t shiftMask = shiftIndex == XKB_MOD_INVALID ? 0 : (1u << shiftIndex);
    std::vector<std::uint8_t> spare;
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap);
         key <= xkb_keymap_max_keycode(keymap) && key <= 255; ++key) {
        if (key < 8) {
            continue;
        }
        if (xkb_keymap_num_layouts_for_key(keymap, key) == 0) {
            // A key of our table may have no symbols today; a controller may still press it.
            const char* name = xkb_keymap_key_get_name(keymap, key);
            if (name == nullptr || !virtualKeyForXkbName(name)) {
                spare.push_back(static_cast<std::uint8_t>(key));
            }
            continue;
        }
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, 0);
        for (xkb_level_index_t level = 0; level < levels && level < 2; ++level) {
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(keymap, key, 0, level, &syms) != 1) {
                continue;
            }
            xkb_mod_mask_t masks[4] = {};
            const std::size_t count = xkb_keymap_key_get_mods_for_level(keymap, key, 0, level, masks, 4);
            bool shift = false;
            bool usable = false;
            for (std::size_t i = 0; i < count; ++i) {
                if (masks[i] == 0 || masks[i] == shiftMask) {
                    shift = masks[i] == shiftMask && shiftMask != 0;
                    usable = true;
                    break;
                }
            }
            if (usable) {
                state->strokes.try_emplace(syms[0], Stroke{static_cast<std::uint8_t>(key), shift});
            }
        }
    }
    auto result = std::unique_ptr<X11Keymap>(new X11Keymap(std::move(state)));
    result->spare_ = std::move(spare);
    return result;
}

std::optional<std::uint8_t> X11Keymap::keycodeForName(std::string_view name) const {
    const std::string text(name);
    const xkb_keycode_t key = xkb_keymap_key_by_name(state_->keymap, text.c_str());
    if (key == XKB_KEYCODE_INVALID || key < 8 || key > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(key);
}

std::optional<std::string> X11Keymap::nameForKeycode(std::uint8_t keycode) const {
    const char* name = xkb_keymap_key_get_name(state_->keymap, keycode);
    if (name == nullptr) {
        return std::nullopt;
    }
    return std::string(name);
}

std::optional<X11Keymap::Stroke> X11Keymap::strokeForKeysym(std::uint32_t keysym) const {
    const auto found = state_->strokes.find(keysym);
    if (found == state_->strokes.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::uint32_t X11Keymap::keysymForCodePoint(char32_t codePoint) {
    switch (codePoint) {
        case U'\n':
        case U'\r':
            return XKB_KEY_Return;
        case U'\t':
            return XKB_KEY_Tab;
        default:
            return xkb_utf32_to_keysym(codePoint);
    }
}

}  // namespace brimvale
