#include "foundation/keyboard/x11_key_event.h"

#include "foundation/controls/x11_connection.h"
#include "platform/input/x11_keymap.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace brimvale {
namespace {

// Keeps the first key press Qt gives the widget.
struct FirstPress : QObject {
    std::unique_ptr<QKeyEvent> press;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && press == nullptr) {
            press.reset(static_cast<QKeyEvent*>(event->clone()));
        }
        return false;
    }
};

// Each key as the X server's keymap types it, read here and sent to a shown window, where Qt's
// own X11 platform reads the same event: the two agree on the key, its text, the modifiers and the
// native codes. Letters, digits, Shift, Control, the keys named by their symbol (Tab, Shift+Tab,
// Return, the keypad's Enter, arrows, Delete, a function key).
TEST(X11KeyEventTest, ReadsAKeyAsQtsX11PlatformDoes) {
    xcb_connection_t* connection = qtX11Connection();
    if (connection == nullptr) {
        GTEST_SKIP() << "not on X11";
    }
    const std::unique_ptr<X11Keymap> keymap = X11Keymap::read(connection);
    const std::unique_ptr<X11KeyEvent> reader = X11KeyEvent::reader(connection);
    ASSERT_NE(keymap, nullptr);
    ASSERT_NE(reader, nullptr);
    QWidget window;
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto id = static_cast<xcb_window_t>(window.winId());
    struct Case {
        std::uint32_t keysym;
        std::uint16_t modifiers;
        const char* what;
    };
    const Case cases[] = {
        {XKB_KEY_a, 0, "a"},
        {XKB_KEY_A, 0, "A (with Shift)"},
        {XKB_KEY_7, 0, "7"},
        {XKB_KEY_slash, 0, "/"},
        {XKB_KEY_space, 0, "Space"},
        {XKB_KEY_a, XCB_MOD_MASK_CONTROL, "Ctrl+A"},
        {XKB_KEY_Tab, 0, "Tab"},
        {XKB_KEY_ISO_Left_Tab, 0, "Shift+Tab"},
        {XKB_KEY_BackSpace, 0, "Backspace"},
        {XKB_KEY_Return, 0, "Return"},
        {XKB_KEY_KP_Enter, 0, "the keypad's Enter"},
        {XKB_KEY_Escape, 0, "Escape"},
        {XKB_KEY_Left, 0, "Left"},
        {XKB_KEY_Delete, 0, "Delete"},
        {XKB_KEY_F5, 0, "F5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<X11Keymap::Stroke> stroke = keymap->strokeForKeysym(c.keysym);
        ASSERT_TRUE(stroke.has_value()) << "the keymap types no such key";
        xcb_key_press_event_t key{};
        key.response_type = XCB_KEY_PRESS;
        key.detail = stroke->keycode;
        key.time = XCB_CURRENT_TIME;
        key.root = x11Root(connection);
        key.event = id;
        key.child = XCB_WINDOW_NONE;
        key.state = static_cast<std::uint16_t>(c.modifiers | (stroke->shift ? XCB_MOD_MASK_SHIFT : 0));
        key.same_screen = 1;
        const std::unique_ptr<QKeyEvent> read = reader->read(key);
        ASSERT_NE(read, nullptr);
        FirstPress qt;
        window.installEventFilter(&qt);
        xcb_send_event(connection, 0, id, XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char*>(&key));
        xcb_flush(connection);
        const bool arrived = testing::waitUntil([&] { return qt.press != nullptr; });
        window.removeEventFilter(&qt);
        ASSERT_TRUE(arrived) << "Qt read no key";
        EXPECT_EQ(read->type(), QEvent::KeyPress);
        EXPECT_EQ(read->key(), qt.press->key());
        EXPECT_EQ(read->text(), qt.press->text());
        EXPECT_EQ(read->modifiers(), qt.press->modifiers());
        EXPECT_EQ(read->nativeScanCode(), qt.press->nativeScanCode());
        EXPECT_EQ(read->nativeVirtualKey(), qt.press->nativeVirtualKey());
        EXPECT_EQ(read->nativeModifiers(), qt.press->nativeModifiers());
    }
}

}  // namespace
}  // namespace brimvale
