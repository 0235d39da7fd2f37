/*
 * Registers hot keys as key grabs on an X server's root window and reports their presses as
 * signals. A registration turns the key code into this keyboard's keycode, asks the server for one
 * grab per lock-key state, and keeps the result only if all were granted. Events arrive through a
 * socket notifier, but registering also drains them, because waiting for a reply can pull events
 * off the socket. The Num Lock mask is found once, at construction, and grabbing, ungrabbing and
 * matching all depend on that same value.
 */
#include "platform/hotkeys/x11_hot_key_registrar.h"

#include "platform/input/virtual_key_table.h"
#include "platform/input/x11_keymap.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>
// xkb.h names a member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcHotKeys, "brimvale.HotKeys")

constexpr std::uint32_t kNumLockKeysym = 0xff7f;
// The modifier bits of a key event's state; the rest are pointer buttons.
constexpr std::uint16_t kModifierBits = 0xff;

// xcb hands out replies, errors and events as malloc'ed blocks that the caller must release with
// free, not delete.
struct HotKeyReplyFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using HotKeyReply = std::unique_ptr<T, HotKeyReplyFree>;

}  // namespace

std::uint16_t X11HotKeyRegistrar::xModifiersForCarbon(std::uint32_t modifiers) {
    std::uint16_t mask = 0;
    if ((modifiers & carbon_modifiers::kControl) != 0) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    if ((modifiers & carbon_modifiers::kOption) != 0) {
        mask |= XCB_MOD_MASK_1;
    }
    if ((modifiers & carbon_modifiers::kShift) != 0) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    if ((modifiers & carbon_modifiers::kCommand) != 0) {
        mask |= XCB_MOD_MASK_4;
    }
    // Control, option and command together give 0x04 | 0x08 | 0x40 = 0x4c.
    return mask;
}

std::unique_ptr<X11HotKeyRegistrar> X11HotKeyRegistrar::open(const QByteArray& displayName) {
    xcb_connection_t* const connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    // xcb_connect does not return null on failure: it returns a connection in an error state,
    // which still has to be disconnected.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<X11Keymap> keymap = X11Keymap::read(connection);
    if (!keymap) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // From here the registrar owns the connection and closes it; the early returns above must do
    // so themselves. The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<X11HotKeyRegistrar>(new X11HotKeyRegistrar(connection, std::move(keymap)));
}

X11HotKeyRegistrar::X11HotKeyRegistrar(xcb_connection_t* connection, std::unique_ptr<X11Keymap> keymap)
    : connection_(connection), keymap_(std::move(keymap)) {
    // Only the first screen's root window is used for grabs.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Needs connection_ and keymap_, and must come before the first grab, which takes its lock
    // variants from numLock_.
    numLock_ = numLockMask();
    // A held key then sends presses without releases between them, which tells repeats apart.
    const HotKeyReply<xcb_xkb_per_client_flags_reply_t> flags(xcb_xkb_per_client_flags_reply(
        connection_,
        xcb_xkb_per_client_flags(connection_, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                 XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
        nullptr));
    if (!flags) {
        qCInfo(lcHotKeys) << "The X server repeats held keys as separate presses.";
    }
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

X11HotKeyRegistrar::~X11HotKeyRegistrar() {
    // The notifier goes first, so that it never watches a descriptor that xcb_disconnect has
    // closed.
    delete notifier_;
    for (const auto& [reference, grab] : grabs_) {
        ungrab(grab);
    }
    xcb_flush(connection_);
    xcb_disconnect(connection_);
}

// Finds which modifier bit Num Lock sits on, as servers may place it differently. The result is 0
// when the keymap has no such key, the mapping cannot be read or no modifier holds the key.
std::uint16_t X11HotKeyRegistrar::numLockMask() const {
    const std::optional<X11Keymap::Stroke> stroke = keymap_->strokeForKeysym(kNumLockKeysym);
    if (!stroke) {
        return 0;
    }
    const HotKeyReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr));
    if (!mapping) {
        return 0;
    }
    const xcb_keycode_t* const keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            // The table has eight rows of perModifier keycodes. With 4 per row, a match at index
            // 16 is row 4, giving 1 << 4 = 0x10 (Mod2).
            if (keycodes[modifier * perModifier + i] == stroke->keycode) {
                return static_cast<std::uint16_t>(1u << modifier);
            }
        }
    }
    return 0;
}

std::set<std::uint16_t> X11HotKeyRegistrar::lockVariants() const {
    // With Num Lock on 0x10 these are 0, 0x02, 0x10 and 0x12. Without a Num Lock bit the set
    // merges the duplicates and leaves 0 and 0x02.
    return {0, XCB_MOD_MASK_LOCK, numLock_, static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock_)};
}

std::optional<HotKeyReference> X11HotKeyRegistrar::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                                  std::uint32_t id) {
    // Checked before the cast below, which would turn 0x10000 into key code 0, a different key.
    if (keyCode > 0xffff) {
        return std::nullopt;
    }
    const std::optional<std::string_view> name = xkbKeyName(static_cast<std::uint16_t>(keyCode));
    const std::optional<std::uint8_t> keycode = name ? keymap_->keycodeForName(*name) : std::nullopt;
    if (!keycode) {
        qCInfo(lcHotKeys) << "Key code" << keyCode << "has no key on this keyboard.";
        return std::nullopt;
    }
    const Grab grab{*keycode, xModifiersForCarbon(modifiers), id};
    // The server would not refuse this: a client may grab its own combination again. Without the
    // check two ids would share one grab, and unregistering either would release it for both.
    const bool held = std::any_of(grabs_.begin(), grabs_.end(), [&](const auto& entry) {
        return entry.second.keycode == grab.keycode && entry.second.modifiers == grab.modifiers;
    });
    if (held) {
        return std::nullopt;
    }
    // All grabs are sent before any is checked, so the replies are waited for together rather than
    // one by one.
    std::vector<std::pair<std::uint16_t, xcb_void_cookie_t>> cookies;
    for (const std::uint16_t lock : lockVariants()) {
        const auto mask = static_cast<std::uint16_t>(grab.modifiers | lock);
        cookies.emplace_back(mask, xcb_grab_key_checked(connection_, 1, root_, mask, grab.keycode,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool refused = false;
    // No early exit: every cookie is checked, so that no grab's error is left uncollected.
    for (const auto& [mask, cookie] : cookies) {
        if (HotKeyReply<xcb_generic_error_t> error{xcb_request_check(connection_, cookie)}) {
            refused = true;
        }
    }
    if (refused) {
        // Whatever part of the four did take goes again, so nothing half-registered stays.
        ungrab(grab);
        xcb_flush(connection_);
        readEvents();
        return std::nullopt;
    }
    const HotKeyReference reference = next_++;
    grabs_.emplace(reference, grab);
    // Checking the grabs read from the connection; events read with them wait in its queue.
    readEvents();
    return reference;
}

void X11HotKeyRegistrar::unregisterHotKey(HotKeyReference reference) {
    const auto found = grabs_.find(reference);
    // An unknown or already released reference is ignored.
    if (found == grabs_.end()) {
        return;
    }
    ungrab(found->second);
    grabs_.erase(found);
    xcb_flush(connection_);
}

// Must cover the same masks that registerHotKey grabbed. It only queues the requests; callers
// flush.
void X11HotKeyRegistrar::ungrab(const Grab& grab) {
    for (const std::uint16_t lock : lockVariants()) {
        xcb_ungrab_key(connection_, grab.keycode, root_, static_cast<std::uint16_t>(grab.modifiers | lock));
    }
}

void X11HotKeyRegistrar::readEvents() {
    // Polling does not block; null means that no event is waiting or that the connection has
    // failed.
    while (HotKeyReply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
        // The top bit only marks events that another client sent, so it is dropped before
        // comparing types.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_RELEASE) {
            down_.erase(reinterpret_cast<const xcb_key_release_event_t*>(event.get())->detail);
            continue;
        }
        if (type != XCB_KEY_PRESS) {
            continue;
        }
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        // Lock bits are removed so that any grabbed variant matches the stored mask. Control and
        // shift with Num Lock on 0x10 arrive as 0x15, and 0x15 without 0x12 is 0x05.
        const auto modifiers = static_cast<std::uint16_t>(press->state & kModifierBits & ~(XCB_MOD_MASK_LOCK | numLock_));
        // insert reports false when the key is already down, which marks a repeat.
        if (!down_.insert(press->detail).second) {
            continue;
        }
        for (const auto& [reference, grab] : grabs_) {
            if (grab.keycode == press->detail && grab.modifiers == modifiers) {
                Q_EMIT pressed(grab.id);
                // At most one grab can match, as registerHotKey refuses duplicates. Leaving at
                // once also matters if a slot unregisters this hot key: the loop must not step on
                // from an erased entry.
                break;
            }
        }
    }
    if (xcb_connection_has_error(connection_) != 0 && notifier_ != nullptr) {
        qCWarning(lcHotKeys) << "The connection to the X server broke; hot keys stop.";
        // A broken socket stays readable, so an enabled notifier would keep firing with nothing to
        // read.
        notifier_->setEnabled(false);
    }
}

}  // namespace brimvale
