/*
 * Turns a raw X key event into a QKeyEvent through libxkbcommon. The factory reads the core
 * keyboard's keymap once, and each read then builds a fresh xkb state from the modifier and group
 * bits in the event, so nothing carries over from one key to the next. The state yields a symbol
 * and its text, and the symbol is mapped to a Qt key by range, by table or by its character. A
 * keymap change on the server after the factory ran is not seen by an existing reader.
 */
#include "foundation/keyboard/x11_key_event.h"

#include <QKeyEvent>
#include <QString>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace brimvale {
namespace {

// Keys Qt names by their symbol rather than by the text they type, as its X11 platform does.
constexpr std::pair<xkb_keysym_t, int> kNamedKeys[] = {
    {XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab},
    {XKB_KEY_ISO_Level3_Shift, Qt::Key_AltGr},
    {XKB_KEY_BackSpace, Qt::Key_Backspace},
    {XKB_KEY_Tab, Qt::Key_Tab},
    {XKB_KEY_Clear, Qt::Key_Clear},
    {XKB_KEY_Return, Qt::Key_Return},
    {XKB_KEY_Pause, Qt::Key_Pause},
    {XKB_KEY_Scroll_Lock, Qt::Key_ScrollLock},
    {XKB_KEY_Sys_Req, Qt::Key_SysReq},
    {XKB_KEY_Escape, Qt::Key_Escape},
    {XKB_KEY_Home, Qt::Key_Home},
    {XKB_KEY_Left, Qt::Key_Left},
    {XKB_KEY_Up, Qt::Key_Up},
    {XKB_KEY_Right, Qt::Key_Right},
    {XKB_KEY_Down, Qt::Key_Down},
    {XKB_KEY_Prior, Qt::Key_PageUp},
    {XKB_KEY_Next, Qt::Key_PageDown},
    {XKB_KEY_End, Qt::Key_End},
    {XKB_KEY_Select, Qt::Key_Select},
    {XKB_KEY_Print, Qt::Key_Print},
    {XKB_KEY_Execute, Qt::Key_Execute},
    {XKB_KEY_Insert, Qt::Key_Insert},
    {XKB_KEY_Menu, Qt::Key_Menu},
    {XKB_KEY_Help, Qt::Key_Help},
    {XKB_KEY_Num_Lock, Qt::Key_NumLock},
    {XKB_KEY_KP_Space, Qt::Key_Space},
    {XKB_KEY_KP_Tab, Qt::Key_Tab},
    {XKB_KEY_KP_Enter, Qt::Key_Enter},
    {XKB_KEY_KP_Home, Qt::Key_Home},
    {XKB_KEY_KP_Left, Qt::Key_Left},
    {XKB_KEY_KP_Up, Qt::Key_Up},
    {XKB_KEY_KP_Right, Qt::Key_Right},
    {XKB_KEY_KP_Down, Qt::Key_Down},
    {XKB_KEY_KP_Prior, Qt::Key_PageUp},
    {XKB_KEY_KP_Next, Qt::Key_PageDown},
    {XKB_KEY_KP_End, Qt::Key_End},
    {XKB_KEY_KP_Begin, Qt::Key_Clear},
    {XKB_KEY_KP_Insert, Qt::Key_Insert},
    {XKB_KEY_KP_Delete, Qt::Key_Delete},
    {XKB_KEY_KP_Equal, Qt::Key_Equal},
    {XKB_KEY_KP_Multiply, Qt::Key_Asterisk},
    {XKB_KEY_KP_Add, Qt::Key_Plus},
    {XKB_KEY_KP_Separator, Qt::Key_Comma},
    {XKB_KEY_KP_Subtract, Qt::Key_Minus},
    {XKB_KEY_KP_Decimal, Qt::Key_Period},
    {XKB_KEY_KP_Divide, Qt::Key_Slash},
    {XKB_KEY_Shift_L, Qt::Key_Shift},
    {XKB_KEY_Shift_R, Qt::Key_Shift},
    {XKB_KEY_Control_L, Qt::Key_Control},
    {XKB_KEY_Control_R, Qt::Key_Control},
    {XKB_KEY_Caps_Lock, Qt::Key_CapsLock},
    {XKB_KEY_Meta_L, Qt::Key_Meta},
    {XKB_KEY_Meta_R, Qt::Key_Meta},
    {XKB_KEY_Alt_L, Qt::Key_Alt},
    {XKB_KEY_Alt_R, Qt::Key_Alt},
    {XKB_KEY_Super_L, Qt::Key_Super_L},
    {XKB_KEY_Super_R, Qt::Key_Super_R},
    {XKB_KEY_Delete, Qt::Key_Delete},
};

// Returns 0 when no Qt key fits, which the caller turns into no event. The tests run from
// contiguous symbol ranges to the table and then to the typed character, so `text` matters only
// for symbols the earlier steps leave over.
int qtKeyOf(xkb_keysym_t sym, const QString& text) {
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F35) {
        // Both sides number their function keys consecutively, so F5 is Key_F1 + 4, which is
        // Key_F5.
        return Qt::Key_F1 + static_cast<int>(sym - XKB_KEY_F1);
    }
    if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9) {
        // Keypad digits give the same key as the main row's; the keypad modifier added by read()
        // tells them apart.
        return Qt::Key_0 + static_cast<int>(sym - XKB_KEY_KP_0);
    }
    if (sym >= 0x20 && sym < 0x100) {
        // Latin-1: Qt's key is the upper-case letter where that is Latin-1 too (not for µ and ÿ).
        const xkb_keysym_t upper = xkb_keysym_to_upper(sym);
        // For 'a', 0x61 becomes 0x41, which is Key_A. Qt's key values equal the character codes in
        // this range, so digits and punctuation pass through unchanged.
        return static_cast<int>(upper < 0x100 ? upper : sym);
    }
    const auto* named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                     [sym](const auto& entry) { return entry.first == sym; });
    if (named != std::end(kNamedKeys)) {
        return named->second;
    }
    // Other keys by the character they type, upper-cased.
    const char32_t code = xkb_keysym_to_utf32(sym);
    // xkb_keysym_to_utf32 gives 0 for a symbol without a character, so this one test turns away
    // both those and control characters. An empty text must stop here too, because at(0) below
    // needs a character.
    if (code < 0x20 || text.isEmpty()) {
        return 0;
    }
    const QString upper = text.toUpper();
    // A Cyrillic ф (U+0444) gives Ф, key 0x0424. A character beyond U+FFFF takes two QChars, which
    // are joined into one code point; if upper-casing lengthens the text, only its first character
    // counts.
    return static_cast<int>(upper.size() > 1 && upper.at(0).isHighSurrogate()
                                ? QChar::surrogateToUcs4(upper.at(0), upper.at(1))
                                : upper.at(0).unicode());
}

}  // namespace

// Takes over the caller's reference to both objects, which the destructor drops.
X11KeyEvent::X11KeyEvent(xkb_context* context, xkb_keymap* keymap) : context_(context), keymap_(keymap) {}

X11KeyEvent::~X11KeyEvent() {
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

std::unique_ptr<X11KeyEvent> X11KeyEvent::reader(xcb_connection_t* connection) {
    // The XKB extension has to be set up on the connection before the device and keymap queries
    // below can work.
    if (connection == nullptr ||
        xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                    nullptr) == 0) {
        return nullptr;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (context == nullptr || device < 0) {
        // The context may be null here, which xkb_context_unref accepts; a device id below 0 means
        // the query failed.
        xkb_context_unref(context);
        return nullptr;
    }
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) {
        xkb_context_unref(context);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<X11KeyEvent>(new X11KeyEvent(context, keymap));
}

std::unique_ptr<QKeyEvent> X11KeyEvent::read(const xcb_key_press_event_t& key) const {
    // The state holds its own reference to the keymap and is released once symbol and text are
    // read, before any later return.
    xkb_state* state = xkb_state_new(keymap_);
    if (state == nullptr) {
        return nullptr;
    }
    // The modifiers and the layout group as the event carries them: the core protocol's eight
    // modifiers are XKB's first eight, the group sits in bits 13 and 14.
    const xkb_mod_mask_t mods = key.state & 0xffu;
    // All modifiers go in as depressed, since the event does not say which are latched or locked,
    // and the group goes in as the locked layout. A state of 0x2001 gives Shift with group 1, the
    // second layout.
    xkb_state_update_mask(state, mods, 0, 0, 0, 0, (key.state >> 13) & 0x3u);
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(state, key.detail);
    std::array<char, 64> utf8{};
    // The buffer starts zeroed, so a key that types nothing leaves an empty string.
    xkb_state_key_get_utf8(state, key.detail, utf8.data(), utf8.size());
    xkb_state_unref(state);
    const QString text = QString::fromUtf8(utf8.data());
    Qt::KeyboardModifiers modifiers;
    if ((key.state & XCB_MOD_MASK_SHIFT) != 0) {
        modifiers |= Qt::ShiftModifier;
    }
    if ((key.state & XCB_MOD_MASK_CONTROL) != 0) {
        modifiers |= Qt::ControlModifier;
    }
    if ((key.state & XCB_MOD_MASK_1) != 0) {
        modifiers |= Qt::AltModifier;
    }
    if ((key.state & XCB_MOD_MASK_4) != 0) {
        modifiers |= Qt::MetaModifier;
    }
    if (sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_9) {
        modifiers |= Qt::KeypadModifier;
    }
    // With Control the text is a control character; the key is named by the symbol alone.
    std::array<char, 64> plain{};
    xkb_keysym_to_utf8(sym, plain.data(), plain.size());
    const int qtKey = qtKeyOf(sym, (key.state & XCB_MOD_MASK_CONTROL) != 0 ? QString::fromUtf8(plain.data()) : text);
    if (sym == XKB_KEY_NoSymbol || qtKey == 0) {
        return nullptr;
    }
    // The top bit marks events sent with SendEvent and is masked off: 0x82 and 0x02 are both a
    // press. Anything but a release counts as a press.
    const QEvent::Type type = (key.response_type & 0x7f) == XCB_KEY_RELEASE ? QEvent::KeyRelease : QEvent::KeyPress;
    // The text stays as typed, so Ctrl+A carries the control character U+0001 while its key is
    // Key_A.
    return std::make_unique<QKeyEvent>(type, qtKey, modifiers, key.detail, sym, key.state, text);
}

}  // namespace brimvale
