#include "platform/input/x11_input_injector.h"

#include "platform/input/virtual_key_table.h"
#include "platform/input/x11_keymap.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

namespace brimvale {

namespace {

struct MallocFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, MallocFree>;

// One wheel notch of an X pointer moves about as far as this many pixels of a precise scroll.
constexpr int kPixelsPerNotch = 10;
// Bound key codes are taken back once typing has paused this long.
constexpr std::chrono::milliseconds kBindingRestoreDelay(1000);

constexpr std::uint8_t kLeftButton = 1;
constexpr std::uint8_t kRightButton = 3;

// The four X modifiers a controller's flags can ask for, with the key that makes each.
struct ModifierKey {
    std::uint16_t xModifier;
    const char* leftKey;
    const char* rightKey;
};
constexpr std::array<ModifierKey, 4> kModifierKeys{{
    {0x01, "LFSH", "RTSH"},
    {0x04, "LCTL", "RCTL"},
    {0x08, "LALT", "RALT"},
    {0x40, "LWIN", "RWIN"},
}};

}  // namespace

struct X11InputInjector::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    int screenNumber = 0;
    xcb_window_t root = XCB_NONE;
    std::unique_ptr<X11Keymap> keymap;
    std::uint8_t keysymsPerKeycode = 0;
    std::vector<std::uint16_t> xtestDevices;

    // Keys we hold down because the controller pressed them, and modifier keys we hold only so
    // that one event carries the controller's flags.
    std::set<std::uint8_t> heldKeys;
    std::set<std::uint8_t> flagKeys;

    struct Binding {
        std::uint8_t keycode = 0;
        std::uint32_t keysym = 0;
        std::uint64_t lastUse = 0;
    };
    std::vector<Binding> bindings;
    std::uint64_t useCounter = 0;
    std::unique_ptr<QTimer> restoreTimer;

    int verticalRemainder = 0;
    int horizontalRemainder = 0;

    ~Connection() {
        if (ewmhReady) {
            xcb_ewmh_connection_wipe(&ewmh);
        }
        if (xcb != nullptr) {
            xcb_disconnect(xcb);
        }
    }

    bool usable() const { return xcb_connection_has_error(xcb) == 0; }

    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0) const {
        xcb_test_fake_input(xcb, type, detail, XCB_CURRENT_TIME, root, x, y, 0);
    }

    void moveTo(const QPointF& point) const {
        if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
            return;
        }
        const auto clampCoordinate = [](double value) {
            return static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
        };
        fake(XCB_MOTION_NOTIFY, 0, clampCoordinate(point.x()), clampCoordinate(point.y()));
    }

    std::optional<std::uint8_t> keycode(std::string_view name) const {
        return keymap ? keymap->keycodeForName(name) : std::nullopt;
    }

    std::uint16_t modifierOfKeycode(std::uint8_t code) const {
        for (const auto& key : kModifierKeys) {
            if (keycode(key.leftKey) == code || keycode(key.rightKey) == code) {
                return key.xModifier;
            }
        }
        return 0;
    }

    std::uint16_t heldModifiers(const std::set<std::uint8_t>& keys) const {
        std::uint16_t result = 0;
        for (const auto code : keys) {
            result |= modifierOfKeycode(code);
        }
        return result;
    }

    // Presses and lets go of modifier keys so that exactly the flags' modifiers are down, leaving
    // keys the controller holds itself alone.
    void matchFlags(std::uint64_t flags) {
        const std::uint16_t wanted = xModifiersForFlags(flags) & ~std::uint16_t{0x02};
        const std::uint16_t byController = heldModifiers(heldKeys);
        for (const auto& key : kModifierKeys) {
            const auto code = keycode(key.leftKey);
            if (!code) {
                continue;
            }
            const bool want = (wanted & key.xModifier) != 0 && (byController & key.xModifier) == 0;
            const bool have = flagKeys.count(*code) != 0;
            if (want && !have) {
                fake(XCB_KEY_PRESS, *code);
                flagKeys.insert(*code);
            } else if (!want && have) {
                fake(XCB_KEY_RELEASE, *code);
                flagKeys.erase(*code);
            }
        }
    }

    void releaseFlagKeys() {
        for (const auto code : flagKeys) {
            fake(XCB_KEY_RELEASE, code);
        }
        flagKeys.clear();
    }

    void setKeysym(std::uint8_t code, std::uint32_t keysym) const {
        std::vector<xcb_keysym_t> keysyms(keysymsPerKeycode, XCB_NO_SYMBOL);
        if (keysym != XCB_NO_SYMBOL) {
            // Base and Shift level alike, so a held Shift changes nothing.
            std::fill_n(keysyms.begin(), std::min<std::size_t>(2, keysyms.size()), keysym);
        }
        xcb_change_keyboard_mapping(xcb, 1, code, keysymsPerKeycode, keysyms.data());
    }

    std::optional<std::uint8_t> bind(std::uint32_t keysym) {
        ++useCounter;
        for (auto& binding : bindings) {
            if (binding.keysym == keysym) {
                binding.lastUse = useCounter;
                return binding.keycode;
            }
        }
        if (!keymap || keysymsPerKeycode == 0) {
            return std::nullopt;
        }
        for (const auto code : keymap->spareKeycodes()) {
            const bool taken = std::any_of(bindings.begin(), bindings.end(),
                                           [&](const Binding& binding) { return binding.keycode == code; });
            if (!taken) {
                setKeysym(code, keysym);
                bindings.push_back({code, keysym, useCounter});
                return code;
            }
        }
        if (bindings.empty()) {
            return std::nullopt;
        }
        // Every spare key is bound: the one used longest ago, most likely read by every client.
        auto oldest =
            std::min_element(bindings.begin(), bindings.end(),
                             [](const Binding& a, const Binding& b) { return a.lastUse < b.lastUse; });
        setKeysym(oldest->keycode, keysym);
        oldest->keysym = keysym;
        oldest->lastUse = useCounter;
        return oldest->keycode;
    }

    void restoreBindings() {
        if (!usable()) {
            bindings.clear();
            return;
        }
        for (const auto& binding : bindings) {
            setKeysym(binding.keycode, XCB_NO_SYMBOL);
        }
        bindings.clear();
        xcb_flush(xcb);
    }
};

std::unique_ptr<X11InputInjector> X11InputInjector::open(const QByteArray& displayName) {
    auto c = std::make_unique<Connection>();
    c->xcb = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &c->screenNumber);
    if (xcb_connection_has_error(c->xcb) != 0) {
        return nullptr;
    }
    const auto versionCookie = xcb_test_get_version(c->xcb, 2, 2);
    Reply<xcb_test_get_version_reply_t> version(xcb_test_get_version_reply(c->xcb, versionCookie, nullptr));
    if (!version) {
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c->xcb));
    for (int i = 0; i < c->screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return nullptr;
    }
    c->root = screens.data->root;
    c->keymap = X11Keymap::read(c->xcb);

    const xcb_setup_t* setup = xcb_get_setup(c->xcb);
    const auto mappingCookie = xcb_get_keyboard_mapping(c->xcb, setup->min_keycode, 1);
    if (Reply<xcb_get_keyboard_mapping_reply_t> mapping(
            xcb_get_keyboard_mapping_reply(c->xcb, mappingCookie, nullptr));
        mapping) {
        c->keysymsPerKeycode = mapping->keysyms_per_keycode;
    }

    xcb_intern_atom_cookie_t* atomCookies = xcb_ewmh_init_atoms(c->xcb, &c->ewmh);
    c->ewmhReady = xcb_ewmh_init_atoms_replies(&c->ewmh, atomCookies, nullptr) != 0;

    // The server's own devices for XTest input: events from them are ours.
    const auto xiVersion = xcb_input_xi_query_version(c->xcb, 2, 2);
    if (Reply<xcb_input_xi_query_version_reply_t> xi(
            xcb_input_xi_query_version_reply(c->xcb, xiVersion, nullptr));
        xi) {
        const auto devicesCookie = xcb_input_xi_query_device(c->xcb, XCB_INPUT_DEVICE_ALL);
        if (Reply<xcb_input_xi_query_device_reply_t> devices(
                xcb_input_xi_query_device_reply(c->xcb, devicesCookie, nullptr));
            devices) {
            for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem > 0;
                 xcb_input_xi_device_info_next(&it)) {
                const std::string name(
                    xcb_input_xi_device_info_name(it.data),
                    static_cast<std::size_t>(xcb_input_xi_device_info_name_length(it.data)));
                const bool slave = it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER ||
                                   it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD;
                if (slave && name.find("XTEST") != std::string::npos) {
                    c->xtestDevices.push_back(it.data->deviceid);
                }
            }
        }
    }
    std::sort(c->xtestDevices.begin(), c->xtestDevices.end());
    return std::unique_ptr<X11InputInjector>(new X11InputInjector(std::move(c)));
}

X11InputInjector::X11InputInjector(std::unique_ptr<Connection> connection) : c_(std::move(connection)) {
    c_->restoreTimer = std::make_unique<QTimer>();
    c_->restoreTimer->setSingleShot(true);
    c_->restoreTimer->setInterval(kBindingRestoreDelay);
    c_->restoreTimer->callOnTimeout([this] { c_->restoreBindings(); });
}

X11InputInjector::~X11InputInjector() {
    if (c_->usable()) {
        c_->releaseFlagKeys();
        c_->restoreBindings();
    }
}

void X11InputInjector::restoreKeyBindings() {
    c_->restoreTimer->stop();
    c_->restoreBindings();
}

void X11InputInjector::postPointer(const PointerEvent& event) {
    auto& c = *c_;
    if (!c.usable()) {
        return;
    }
    c.moveTo(event.at);
    switch (event.action) {
        case PointerAction::moved:
        case PointerAction::leftDragged:
        case PointerAction::rightDragged:
            break;
        case PointerAction::leftDown:
        case PointerAction::rightDown:
            c.matchFlags(event.flags);
            c.fake(XCB_BUTTON_PRESS, event.action == PointerAction::leftDown ? kLeftButton : kRightButton);
            break;
        case PointerAction::leftUp:
        case PointerAction::rightUp:
            c.fake(XCB_BUTTON_RELEASE, event.action == PointerAction::leftUp ? kLeftButton : kRightButton);
            c.releaseFlagKeys();
            break;
    }
    xcb_flush(c.xcb);
}

void X11InputInjector::postScroll(const ScrollEvent& event) {
    auto& c = *c_;
    if (!c.usable()) {
        return;
    }
    if (event.at) {
        c.moveTo(*event.at);
    }
    // Small precise steps add up to whole notches; what is left waits for the next step.
    const auto notches = [](int& remainder, std::int32_t pixels) {
        remainder += pixels;
        const int whole = remainder / kPixelsPerNotch;
        remainder -= whole * kPixelsPerNotch;
        return whole;
    };
    const auto click = [&](std::uint8_t button, int count) {
        for (int i = 0; i < count; ++i) {
            c.fake(XCB_BUTTON_PRESS, button);
            c.fake(XCB_BUTTON_RELEASE, button);
        }
    };
    const int vertical = notches(c.verticalRemainder, event.vertical);
    const int horizontal = notches(c.horizontalRemainder, event.horizontal);
    click(vertical > 0 ? 4 : 5, std::abs(vertical));
    click(horizontal > 0 ? 6 : 7, std::abs(horizontal));
    xcb_flush(c.xcb);
}

void X11InputInjector::postKey(const KeyEvent& event) {
    auto& c = *c_;
    if (!c.usable()) {
        return;
    }
    if (event.processID && event.down) {
        activateProcess(*event.processID);
    }
    if (!event.text.isEmpty()) {
        if (event.down) {
            typeText(event.text);
        }
        return;
    }
    const auto name = xkbKeyName(event.virtualKey);
    const auto code = name ? c.keycode(*name) : std::nullopt;
    if (!code) {
        return;
    }
    if (event.flagsChanged) {
        // The controller's own modifier key: it replaces any we held for its flags.
        c.flagKeys.erase(*code);
        if (event.down) {
            c.heldKeys.insert(*code);
            c.fake(XCB_KEY_PRESS, *code);
        } else {
            c.heldKeys.erase(*code);
            c.fake(XCB_KEY_RELEASE, *code);
        }
        xcb_flush(c.xcb);
        return;
    }
    if (event.down) {
        c.matchFlags(event.flags);
        c.heldKeys.insert(*code);
        c.fake(XCB_KEY_PRESS, *code);
    } else {
        c.heldKeys.erase(*code);
        c.fake(XCB_KEY_RELEASE, *code);
        c.releaseFlagKeys();
    }
    xcb_flush(c.xcb);
}

void X11InputInjector::typeText(const QString& text) {
    auto& c = *c_;
    const auto shiftKey = c.keycode("LFSH");
    const bool shiftHeld = (c.heldModifiers(c.heldKeys) & 0x01) != 0;
    bool bound = false;
    for (const char32_t codePoint : text.toUcs4()) {
        const std::uint32_t keysym = X11Keymap::keysymForCodePoint(codePoint);
        if (keysym == 0) {
            continue;
        }
        const auto stroke = c.keymap ? c.keymap->strokeForKeysym(keysym) : std::nullopt;
        if (stroke && (!stroke->shift || shiftKey)) {
            const bool pressShift = stroke->shift && !shiftHeld;
            if (pressShift) {
                c.fake(XCB_KEY_PRESS, *shiftKey);
            }
            c.fake(XCB_KEY_PRESS, stroke->keycode);
            c.fake(XCB_KEY_RELEASE, stroke->keycode);
            if (pressShift) {
                c.fake(XCB_KEY_RELEASE, *shiftKey);
            }
            continue;
        }
        if (const auto code = c.bind(keysym)) {
            bound = true;
            c.fake(XCB_KEY_PRESS, *code);
            c.fake(XCB_KEY_RELEASE, *code);
        }
    }
    if (bound || !c.bindings.empty()) {
        c.restoreTimer->start();
    }
    xcb_flush(c.xcb);
}

void X11InputInjector::activateProcess(std::int32_t processID) {
    auto& c = *c_;
    if (!c.ewmhReady) {
        return;
    }
    const auto windowPid = [&](xcb_window_t window) -> std::optional<std::uint32_t> {
        std::uint32_t pid = 0;
        if (xcb_ewmh_get_wm_pid_reply(&c.ewmh, xcb_ewmh_get_wm_pid(&c.ewmh, window), &pid, nullptr) == 0) {
            return std::nullopt;
        }
        return pid;
    };
    xcb_window_t active = XCB_NONE;
    if (xcb_ewmh_get_active_window_reply(&c.ewmh, xcb_ewmh_get_active_window(&c.ewmh, c.screenNumber),
                                         &active, nullptr) != 0 &&
        active != XCB_NONE && windowPid(active) == static_cast<std::uint32_t>(processID)) {
        return;
    }
    xcb_ewmh_get_windows_reply_t stacking{};
    if (xcb_ewmh_get_client_list_stacking_reply(
            &c.ewmh, xcb_ewmh_get_client_list_stacking(&c.ewmh, c.screenNumber), &stacking, nullptr) == 0) {
        return;
    }
    xcb_window_t target = XCB_NONE;
    for (std::uint32_t i = stacking.windows_len; i > 0; --i) {
        if (windowPid(stacking.windows[i - 1]) == static_cast<std::uint32_t>(processID)) {
            target = stacking.windows[i - 1];
            break;
        }
    }
    xcb_ewmh_get_windows_reply_wipe(&stacking);
    if (target != XCB_NONE) {
        xcb_ewmh_request_change_active_window(&c.ewmh, c.screenNumber, target,
                                              XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME, active);
        xcb_flush(c.xcb);
    }
}

std::optional<QPointF> X11InputInjector::cursorLocation() {
    auto& c = *c_;
    if (!c.usable()) {
        return std::nullopt;
    }
    Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c.xcb, xcb_query_pointer(c.xcb, c.root), nullptr));
    if (!pointer) {
        return std::nullopt;
    }
    return QPointF(pointer->root_x, pointer->root_y);
}

std::vector<std::uint16_t> X11InputInjector::sessionInputTag() const {
    return c_->xtestDevices;
}

}  // namespace brimvale
