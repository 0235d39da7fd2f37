/*
 * Watches the keys, buttons, wheel and motion of an X display through XInput raw events and hands
 * them on as SharingTapEvent. One connection watches and a second one grabs; install() subscribes
 * the first and has readEvents() run when its socket turns readable. readEvents() translates X
 * codes to the wire's, keeps track of held keys and buttons, and passes the result to onEvent.
 * While swallowing, the grabs keep input from other programs, but the raw events still arrive
 * here. Losing the watching connection is final: onDisabled is called and install() refuses from
 * then on.
 */
#include "sharing/input/capture/x11_sharing_event_tap.h"

#include "platform/input/local_key_codes.h"
#include "platform/input/virtual_key_table.h"
#include "sharing/input/capture/sharing_input_state.h"

#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <bit>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

namespace brimvale {

namespace {

using Type = InputSharingMessage::EventType;

// xcb allocates replies and events with malloc, so they must go back through free() and not
// delete.
struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};
// Empty when the request failed, so callers test it before reading a field.
template <typename T>
using Reply = std::unique_ptr<T, Free>;

// Wheel clicks are buttons 4 to 7: up, down, left, right.
constexpr std::uint32_t kWheelFirst = 4;
constexpr std::uint32_t kWheelLast = 7;
constexpr std::int64_t kPixelsPerLine = 10;
// Half a second, measured from one press to the next.
constexpr std::uint64_t kDoubleClickNanoseconds = 500'000'000;

// Event times and the cursor's timestamp operation both come from here, so they can be compared
// with each other.
std::uint64_t steadyNanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// The whole part is signed and the fraction always adds to it: -0.5 arrives as integral -1 with
// frac 0x80000000, which gives -1 + 0.5.
double fixed3232(const xcb_input_fp3232_t& value) {
    return static_cast<double>(value.integral) + static_cast<double>(value.frac) / 4294967296.0;
}

// The wire's button number of an X button: left 0, right 1, middle 2, then the side buttons.
std::optional<std::uint32_t> wireButton(std::uint32_t xButton) {
    // Side buttons follow on from the middle one: 8 becomes 3 and 9 becomes 4. The wheel's 4 to 7
    // have no button number, and readEvents() handles them before it asks here.
    switch (xButton) {
    case 1:
        return 0;
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        return xButton >= 8 ? std::optional<std::uint32_t>(xButton - 5) : std::nullopt;
    }
}

}  // namespace

// What the tap shares with the callbacks it hands out: both connections, the key tables and the
// input held now. It lives on the heap, so a pointer to it stays good as long as the tap does.
struct X11SharingEventTap::Connection {
    xcb_connection_t* c = nullptr;
    // Holds the grabs while forwarding: the server gives a client that holds a grab only the raw
    // events its grab asks for, so the grabs come from a second client.
    xcb_connection_t* grabber = nullptr;
    xcb_window_t root = 0;
    std::uint8_t xiOpcode = 0;
    std::unique_ptr<LocalKeyCodes> keyCodes;
    // The reverse of keyCodes, for asking the server about a key by its virtual code.
    std::map<std::uint16_t, std::uint8_t> nativeForVirtual;
    std::unique_ptr<QSocketNotifier> notifier;
    // The grabbing connection's own events (the keys its grab receives) are read and dropped,
    // so they never pile up while forwarding.
    std::unique_ptr<QSocketNotifier> grabberNotifier;
    // installed means subscribed with a notifier running; enabled can be turned off on its own,
    // and then events are still read but dropped.
    bool installed = false;
    bool enabled = false;
    bool swallowing = false;
    // Set once the watching connection is lost and never cleared.
    bool failed = false;
    // Devices whose first axis reports positions rather than motion (tablets, touch screens).
    std::map<std::uint16_t, bool> absoluteDevices;
    // Virtual key codes, kept from the raw events; they tell a repeat from a first press and give
    // the flags of held modifiers.
    std::set<std::uint16_t> keysDown;
    std::set<std::uint32_t> buttonsDown;
    // Where the pointer was after the last motion. Key events take it as their location, and
    // absolute devices measure their movement from it.
    std::optional<QPointF> lastPosition;
    std::uint32_t lastClickButton = 0;
    std::uint64_t lastClickAt = 0;
    std::int64_t clickCount = 0;
    // A reply takes the events that came before it off the socket into xcb's queue, where the
    // notifier no longer sees them: read outside readEvents, it has them read in the loop's next
    // turn, or they would wait for the next input (a key left held on the other computer).
    bool readingEvents = false;
    bool readPosted = false;
    std::function<void()> readQueued;
    // The posted read's receiver: it goes with the connection, taking the posted call with it,
    // while a dropped notifier lives on until its deferred deletion.
    QObject readContext;

    void replyRead() {
        // No extra read is needed while readEvents() is looping, as its next poll finds the queued
        // events, and one posted read serves any number of replies.
        if (readingEvents || readPosted || !notifier || !readQueued) {
            return;
        }
        readPosted = true;
        QTimer::singleShot(0, &readContext, readQueued);
    }

    // The notifier may be what called us: it goes once its signal has returned.
    void dropNotifier() {
        if (notifier) {
            // Disabled at once, so it cannot fire again between now and its deletion.
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
    }

    ~Connection() {
        // The notifier watches the grabber's socket, which xcb_disconnect() closes, so it has to
        // go first.
        grabberNotifier.reset();
        if (grabber != nullptr) {
            xcb_disconnect(grabber);
        }
        if (c != nullptr) {
            xcb_disconnect(c);
        }
    }

    std::optional<QPointF> pointer() {
        Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
        replyRead();
        if (!reply) {
            return std::nullopt;
        }
        return QPointF(reply->root_x, reply->root_y);
    }

    // The modifier and button bits as the server sees them. Without an answer it is 0, which reads
    // as nothing held.
    std::uint16_t pointerMask() {
        Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
        replyRead();
        return reply ? reply->mask : 0;
    }

    // Asks the server about a device once and remembers the answer, since a round trip for each
    // motion event would be costly. Without a reply the device counts as relative.
    bool isAbsolute(std::uint16_t device) {
        if (const auto found = absoluteDevices.find(device); found != absoluteDevices.end()) {
            return found->second;
        }
        bool absolute = false;
        Reply<xcb_input_xi_query_device_reply_t> reply(
            xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, device), nullptr));
        replyRead();
        if (reply) {
            for (auto it = xcb_input_xi_query_device_infos_iterator(reply.get()); it.rem > 0;
                 xcb_input_xi_device_info_next(&it)) {
                for (auto cls = xcb_input_xi_device_info_classes_iterator(it.data); cls.rem > 0;
                     xcb_input_device_class_next(&cls)) {
                    // A device lists keys, buttons and axes as separate classes, and only axes
                    // have a mode. The first axis, number 0, decides for the whole device.
                    if (cls.data->type != XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR) {
                        continue;
                    }
                    const auto* valuator = reinterpret_cast<const xcb_input_valuator_class_t*>(cls.data);
                    if (valuator->number == 0) {
                        absolute = valuator->mode == XCB_INPUT_VALUATOR_MODE_ABSOLUTE;
                    }
                }
            }
        }
        absoluteDevices[device] = absolute;
        return absolute;
    }

    // The wire's modifier flags of the modifier keys held now, by device and by family.
    std::uint64_t heldFlags() const {
        std::uint64_t flags = 0;
        for (const std::uint16_t key : keysDown) {
            if (const auto* modifier = sharingModifierKey(key)) {
                flags |= modifier->deviceBit | modifier->familyBit;
            }
        }
        return flags;
    }

    // Subscribes to raw events on the root window, or ends the subscription with an empty mask.
    void select(bool on) {
        // The request expects the mask words directly behind the header, so the two lie together
        // in one struct; mask_len counts words of four bytes.
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t mask;
        } mask{};
        // Asking the master devices covers the physical ones attached to them without delivering
        // the same input twice.
        mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
        mask.head.mask_len = 1;
        mask.mask = on ? (XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                          XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE |
                          XCB_INPUT_XI_EVENT_MASK_RAW_MOTION)
                       : 0;
        xcb_input_xi_select_events(c, root, 1, &mask.head);
        xcb_flush(c);
    }
};

// Returns null when something the tap depends on is missing: a connection, XInput or XFixes in a
// sufficient version, the screen, or the key table. The early returns need no cleanup, because
// Connection's destructor closes what was opened. Nothing is subscribed or grabbed yet.
std::unique_ptr<X11SharingEventTap> X11SharingEventTap::open(const QByteArray& displayName) {
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    connection->c = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    xcb_connection_t* c = connection->c;
    // xcb_connect() returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(c) != 0) {
        return nullptr;
    }
    const xcb_query_extension_reply_t* xi = xcb_get_extension_data(c, &xcb_input_id);
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (xi == nullptr || xi->present == 0 || xfixes == nullptr || xfixes->present == 0) {
        return nullptr;
    }
    // Extension events carry this number, and readEvents() uses it to pick out XInput's.
    connection->xiOpcode = xi->major_opcode;
    // Raw events reach a client during grabs only from version 2.1 on; the server goes by the
    // version the client announces.
    Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    Reply<xcb_xfixes_query_version_reply_t> fixesVersion(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    if (!version || (version->major_version == 2 && version->minor_version < 2) || version->major_version < 2 ||
        !fixesVersion || fixesVersion->major_version < 4) {
        return nullptr;
    }
    // The display name chooses a screen by number; walk to that one, as the list can only be
    // stepped through.
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return nullptr;
    }
    connection->root = screens.data->root;
    // Same display, so the grabs act on the same keyboard and pointer that the first connection
    // watches.
    connection->grabber = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    if (xcb_connection_has_error(connection->grabber) != 0) {
        return nullptr;
    }
    xcb_connection_t* grabber = connection->grabber;
    connection->grabberNotifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(grabber), QSocketNotifier::Read);
    QObject::connect(connection->grabberNotifier.get(), &QSocketNotifier::activated, [grabber] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(grabber)) {
            std::free(event);
        }
    });
    connection->keyCodes = readX11LocalKeyCodes(displayName);
    if (!connection->keyCodes) {
        return nullptr;
    }
    // X key codes run from 8 to 255. Where several give the same virtual key, emplace() keeps the
    // lowest.
    for (std::uint32_t native = 8; native < 256; ++native) {
        if (const auto key = connection->keyCodes->virtualKey(native)) {
            connection->nativeForVirtual.emplace(*key, static_cast<std::uint8_t>(native));
        }
    }
    return std::unique_ptr<X11SharingEventTap>(new X11SharingEventTap(std::move(connection)));
}

X11SharingEventTap::X11SharingEventTap(std::unique_ptr<Connection> connection) : c_(std::move(connection)) {}

// The grabs are given up first, so the keyboard and pointer return to local programs even if
// forwarding was still on.
X11SharingEventTap::~X11SharingEventTap() {
    setSwallowing(false);
    remove();
}

// May be called again: an installed tap is then merely enabled once more. It fails only after the
// connection was lost.
bool X11SharingEventTap::install() {
    if (c_->failed) {
        return false;
    }
    if (!c_->installed) {
        c_->select(true);
        c_->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c_->c), QSocketNotifier::Read);
        QObject::connect(c_->notifier.get(), &QSocketNotifier::activated, [this] { readEvents(); });
        // The tap may have been removed between posting this read and its turn in the loop.
        c_->readQueued = [this] {
            if (c_->installed) {
                readEvents();
            }
        };
        c_->installed = true;
        // Asked for last, because the reply can bring raw events with it, and replyRead() needs
        // the notifier and readQueued in place to have them read.
        c_->lastPosition = c_->pointer();
    }
    c_->enabled = true;
    return true;
}

// Ends the watching but leaves the grabs alone; those belong to setSwallowing().
void X11SharingEventTap::remove() {
    if (!c_->installed) {
        return;
    }
    c_->dropNotifier();
    if (!c_->failed) {
        c_->select(false);
    }
    c_->installed = false;
    c_->enabled = false;
}

bool X11SharingEventTap::isInstalled() const {
    return c_->installed;
}

bool X11SharingEventTap::isEnabled() const {
    return c_->installed && c_->enabled;
}

void X11SharingEventTap::setEnabled(bool enabled) {
    // Cannot enable a tap that is not installed or has lost its connection.
    c_->enabled = enabled && c_->installed && !c_->failed;
}

// Grabs or releases pointer and keyboard together. A call that changes nothing returns early, so a
// grab is not requested twice.
void X11SharingEventTap::setSwallowing(bool swallowing) {
    if (swallowing == c_->swallowing || c_->failed) {
        return;
    }
    c_->swallowing = swallowing;
    if (swallowing) {
        // No pointer events for the grab itself: the raw events of the watching connection tell
        // everything.
        const std::uint16_t events = 0;
        xcb_connection_t* g = c_->grabber;
        // Waiting for the replies means the server has dealt with both requests before this
        // returns.
        Reply<xcb_grab_pointer_reply_t> pointer(xcb_grab_pointer_reply(
            g,
            xcb_grab_pointer(g, 0, c_->root, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                             XCB_CURRENT_TIME),
            nullptr));
        Reply<xcb_grab_keyboard_reply_t> keyboard(xcb_grab_keyboard_reply(
            g, xcb_grab_keyboard(g, 0, c_->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr));
    } else {
        xcb_ungrab_pointer(c_->grabber, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(c_->grabber, XCB_CURRENT_TIME);
        // Ungrabbing has no reply to wait for, so without the flush the requests could stay in the
        // buffer and local input would remain blocked.
        xcb_flush(c_->grabber);
    }
}

// Tries to grab the keyboard and lets go at once if that works.
bool X11SharingEventTap::secureInput() {
    // While swallowing, the keyboard is grabbed by this very connection: the trial would succeed,
    // and undoing it would end the forwarding grab.
    if (c_->swallowing || c_->failed) {
        return false;
    }
    // X11 has no query for it: a keyboard someone else has grabbed is the sign.
    xcb_connection_t* g = c_->grabber;
    Reply<xcb_grab_keyboard_reply_t> reply(xcb_grab_keyboard_reply(
        g, xcb_grab_keyboard(g, 0, c_->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr));
    if (!reply) {
        return false;
    }
    if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(g, XCB_CURRENT_TIME);
        xcb_flush(g);
        return false;
    }
    return reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED || reply->status == XCB_GRAB_STATUS_FROZEN;
}

bool X11SharingEventTap::keyIsDown(std::uint16_t virtualKey) {
    const auto native = c_->nativeForVirtual.find(virtualKey);
    if (native == c_->nativeForVirtual.end() || c_->failed) {
        return false;
    }
    Reply<xcb_query_keymap_reply_t> reply(xcb_query_keymap_reply(c_->c, xcb_query_keymap(c_->c), nullptr));
    c_->replyRead();
    if (!reply) {
        return false;
    }
    // The keymap is one bit per X key code, eight to a byte: code 38 is bit 6 of byte 4.
    return (reply->keys[native->second / 8] & (1u << (native->second % 8))) != 0;
}

bool X11SharingEventTap::buttonIsDown(std::uint32_t button) {
    // In the wire's order of left, right, middle, hence X's buttons 1, 3, 2. Higher buttons are
    // reported as up.
    static constexpr std::array<std::uint16_t, 3> kMasks = {XCB_BUTTON_MASK_1, XCB_BUTTON_MASK_3, XCB_BUTTON_MASK_2};
    if (button >= kMasks.size() || c_->failed) {
        return false;
    }
    return (c_->pointerMask() & kMasks[button]) != 0;
}

std::uint64_t X11SharingEventTap::currentFlags() {
    // The low byte of the mask holds the modifiers and the buttons start above it. The server's
    // view adds modifiers that keysDown does not know of, while keysDown tells left from right.
    return c_->heldFlags() | flagsForXModifiers(static_cast<std::uint16_t>(c_->pointerMask() & 0xFF));
}

// The operations hold a plain pointer to the connection, so they must not be called after the tap
// is gone. Those that return a number give 0 for success.
SystemSharingCursor::Operations X11SharingEventTap::cursorOperations() {
    Connection* c = c_.get();
    SystemSharingCursor::Operations operations;
    operations.position = [c] { return c->pointer(); };
    operations.timestamp = [] { return steadyNanoseconds(); };
    operations.warp = [c](QPointF to) {
        // With no source window the move is unconditional, and the target is in root coordinates.
        // Fractions of a pixel are cut off.
        xcb_warp_pointer(c->c, XCB_NONE, c->root, 0, 0, 0, 0, static_cast<std::int16_t>(to.x()),
                         static_cast<std::int16_t>(to.y()));
        xcb_flush(c->c);
        return xcb_connection_has_error(c->c) == 0 ? 0 : 1;
    };
    // X11 has no way to hold the pointer still while the mouse moves.
    operations.associate = [](std::int32_t attach) { return attach != 0 ? 0 : 1; };
    operations.hide = [c] {
        // The checked form waits for the server's verdict, so a refusal can be reported to the
        // caller.
        xcb_void_cookie_t cookie = xcb_xfixes_hide_cursor_checked(c->c, c->root);
        Reply<xcb_generic_error_t> error(xcb_request_check(c->c, cookie));
        return error ? 1 : 0;
    };
    operations.show = [c] {
        xcb_xfixes_show_cursor(c->c, c->root);
        xcb_flush(c->c);
    };
    // Hiding the pointer works for any client here.
    operations.allowBackgroundCursor = [] {};
    return operations;
}

void X11SharingEventTap::readEvents() {
    Connection& c = *c_;
    // Cleared first, so that a reply read after this run can post the next one.
    c.readPosted = false;
    // Marks the loop as running and puts the earlier value back on every way out. If a handler
    // leads to a nested read, its end does not clear the mark for the outer loop.
    struct Reading {
        bool& flag;
        bool was;
        explicit Reading(bool& reading) : flag(reading), was(std::exchange(reading, true)) {}
        ~Reading() { flag = was; }
    } reading(c.readingEvents);
    while (xcb_generic_event_t* raw = xcb_poll_for_event(c.c)) {
        Reply<xcb_generic_event_t> event(raw);
        // Events are taken off the queue even while disabled, so old input is not replayed after
        // enabling. The top bit of the type only marks events sent by another client.
        if (!c.enabled || (event->response_type & 0x7F) != XCB_GE_GENERIC) {
            continue;
        }
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
        if (generic->extension != c.xiOpcode) {
            continue;
        }
        SharingTapEvent tapEvent;
        tapEvent.timestamp = steadyNanoseconds();
        InputEventFields& fields = tapEvent.fields;
        switch (generic->event_type) {
        case XCB_INPUT_RAW_KEY_PRESS:
        case XCB_INPUT_RAW_KEY_RELEASE: {
            const auto* key = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event.get());
            const auto virtualKey = c.keyCodes->virtualKey(key->detail);
            if (!virtualKey) {
                continue;
            }
            const bool down = generic->event_type == XCB_INPUT_RAW_KEY_PRESS;
            // Has to be looked up before the insert below, or every press would look like a
            // repeat.
            const bool repeat = down && c.keysDown.count(*virtualKey) != 0;
            if (down) {
                c.keysDown.insert(*virtualKey);
            } else {
                c.keysDown.erase(*virtualKey);
            }
            fields.keyCode = *virtualKey;
            // Taken after keysDown has changed: a modifier's press carries its own bit and its
            // release does not, which is how the receiver of a flagsChanged event tells them
            // apart.
            fields.flags = c.heldFlags();
            if (sharingModifierKey(*virtualKey) != nullptr || *virtualKey == SharingInputState::kCapsLock) {
                fields.type = Type::flagsChanged;
                // A held modifier changes no flags, so its repeats are dropped.
                if (repeat) {
                    continue;
                }
            } else {
                fields.type = down ? Type::keyDown : Type::keyUp;
                fields.autorepeat = repeat ? 1 : 0;
            }
            // The last known position will do for a key and saves a round trip.
            tapEvent.location = c.lastPosition.value_or(QPointF());
            break;
        }
        case XCB_INPUT_RAW_BUTTON_PRESS:
        case XCB_INPUT_RAW_BUTTON_RELEASE: {
            const auto* button = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event.get());
            const bool down = generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS;
            tapEvent.location = c.pointer().value_or(c.lastPosition.value_or(QPointF()));
            fields.flags = c.heldFlags();
            if (button->detail >= kWheelFirst && button->detail <= kWheelLast) {
                // One notch of the wheel is a press and a release; counting both would scroll
                // twice.
                if (!down) {
                    continue;
                }
                // Up and left are positive on the wire.
                const std::int64_t sign = (button->detail == 4 || button->detail == 6) ? 1 : -1;
                fields.type = Type::scrollWheel;
                if (button->detail <= 5) {
                    fields.lineDeltaAxis1 = sign;
                    fields.pointDeltaAxis1 = sign * kPixelsPerLine;
                    fields.fixedDeltaAxis1 = sign * 65536;
                } else {
                    fields.lineDeltaAxis2 = sign;
                    fields.pointDeltaAxis2 = sign * kPixelsPerLine;
                    fields.fixedDeltaAxis2 = sign * 65536;
                }
                break;
            }
            const auto wire = wireButton(button->detail);
            if (!wire) {
                continue;
            }
            fields.buttonNumber = *wire;
            if (down) {
                c.buttonsDown.insert(*wire);
                // The same button within half a second of its previous press goes on counting:
                // presses at 0, 300 and 600 ms give 1, 2 and 3, while one at 1200 ms starts again
                // at 1.
                const bool again = c.lastClickButton == *wire &&
                                   tapEvent.timestamp - c.lastClickAt < kDoubleClickNanoseconds;
                c.clickCount = again ? c.clickCount + 1 : 1;
                c.lastClickButton = *wire;
                c.lastClickAt = tapEvent.timestamp;
            } else {
                c.buttonsDown.erase(*wire);
            }
            // A release carries the count of the latest press, so both halves of a double click
            // say 2.
            fields.clickState = c.clickCount;
            if (*wire == 0) {
                fields.type = down ? Type::leftMouseDown : Type::leftMouseUp;
            } else if (*wire == 1) {
                fields.type = down ? Type::rightMouseDown : Type::rightMouseUp;
            } else {
                fields.type = down ? Type::otherMouseDown : Type::otherMouseUp;
            }
            break;
        }
        case XCB_INPUT_RAW_MOTION: {
            const auto* motion = reinterpret_cast<const xcb_input_raw_motion_event_t*>(event.get());
            // The mask tells which axes the event reports, and the values hold just those, packed
            // together. If only axis 1 moved, its value is values[0], so next advances only for
            // axes present.
            const std::uint32_t* mask = xcb_input_raw_button_press_valuator_mask(motion);
            const xcb_input_fp3232_t* values = xcb_input_raw_button_press_axisvalues(motion);
            const int words = xcb_input_raw_button_press_valuator_mask_length(motion);
            double axes[2] = {0, 0};
            int next = 0;
            for (int axis = 0; axis < 2 && words > 0; ++axis) {
                if ((mask[0] & (1u << axis)) != 0) {
                    axes[axis] = fixed3232(values[next++]);
                }
            }
            // A raw motion event carries no pointer position, so the server is asked; without an
            // answer the event is dropped.
            const std::optional<QPointF> position = c.pointer();
            if (!position) {
                continue;
            }
            tapEvent.location = *position;
            // An absolute device reports where it is, not how far it moved, so the movement is the
            // pointer's own since last time. With no earlier position it is 0.
            if (c.isAbsolute(motion->sourceid)) {
                const QPointF moved = *position - c.lastPosition.value_or(*position);
                tapEvent.deviceDelta = false;
                tapEvent.deltaX = moved.x();
                tapEvent.deltaY = moved.y();
            } else {
                tapEvent.deltaX = axes[0];
                tapEvent.deltaY = axes[1];
            }
            // The wire fields are whole numbers, while tapEvent keeps the fraction: 0.4 becomes 0
            // here but is still 0.4 there.
            fields.deltaX = std::lround(tapEvent.deltaX);
            fields.deltaY = std::lround(tapEvent.deltaY);
            fields.flags = c.heldFlags();
            // With several buttons held, a drag counts as the left one's, then the right one's,
            // then that of the lowest other button, as the set is sorted.
            if (c.buttonsDown.count(0) != 0) {
                fields.type = Type::leftMouseDragged;
            } else if (c.buttonsDown.count(1) != 0) {
                fields.type = Type::rightMouseDragged;
                fields.buttonNumber = 1;
            } else if (!c.buttonsDown.empty()) {
                fields.type = Type::otherMouseDragged;
                fields.buttonNumber = *c.buttonsDown.begin();
            } else {
                fields.type = Type::mouseMoved;
            }
            break;
        }
        default:
            continue;
        }
        if (onEvent) {
            onEvent(tapEvent);
        }
        // Read after the capture had its say: its warp back is where the next motion starts.
        c.lastPosition = generic->event_type == XCB_INPUT_RAW_MOTION ? c.pointer() : c.lastPosition;
        // The handler may have called remove(), after which no further event may be delivered.
        if (!c.installed) {
            return;
        }
    }
    // Looked at after the queue is empty, so events that arrived before the loss are still
    // delivered. The notifier goes because a dead socket would keep signalling, and onDisabled
    // comes last, when the state is already settled.
    if (xcb_connection_has_error(c.c) != 0 && !c.failed) {
        c.failed = true;
        c.enabled = false;
        c.dropNotifier();
        if (onDisabled) {
            onDisabled();
        }
    }
}

}  // namespace brimvale
