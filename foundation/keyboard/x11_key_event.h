#pragma once

#include <xcb/xcb.h>

#include <memory>

class QKeyEvent;
struct xkb_context;
struct xkb_keymap;

namespace brimvale {

// Reads X key presses and releases as Qt's X11 platform reads them, with the keyboard map of the
// server at the moment the reader is made: the key, its text, the modifiers and the native codes
// of the event Qt would make. For keys taken from the window system before Qt sees them, to be
// given later as typed keys. Main thread, on Qt's own connection.
class X11KeyEvent {
public:
    // Nothing when the server has no XKB or the keyboard map cannot be read.
    static std::unique_ptr<X11KeyEvent> reader(xcb_connection_t* connection);
    ~X11KeyEvent();

    // The event of `key` (a press or a release); none for a key without a Qt name (a key code the
    // map gives no symbol).
    std::unique_ptr<QKeyEvent> read(const xcb_key_press_event_t& key) const;

private:
    X11KeyEvent(xkb_context* context, xkb_keymap* keymap);

    xkb_context* context_;
    xkb_keymap* keymap_;
};

}  // namespace brimvale
