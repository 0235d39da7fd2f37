/*
 * Runs the X11 registrar against the real X server named by DISPLAY, with xdotool pressing the
 * keys. A second client connection plays the other program: it takes a combination first to
 * provoke a refusal, or tries one afterwards to see whether the registrar has let go. Grabs and
 * lock keys belong to the whole server, so each test has to leave them as it found them. Presses
 * arrive asynchronously and are waited for.
 */
#include "platform/hotkeys/x11_hot_key_registrar.h"

#include "platform/input/x11_keymap.h"
#include "testing/support/wait_until.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace brimvale {
namespace {

using namespace carbon_modifiers;

constexpr std::uint32_t kKey4 = 21;  // the "4" key's position
constexpr std::uint32_t kKey5 = 23;
constexpr std::uint32_t kControlOptionCommand = kControl | kOption | kCommand;

void xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // Also false when xdotool could not be started. A failed ASSERT here leaves only this helper,
    // not the test that called it.
    ASSERT_TRUE(process.waitForFinished(10'000)) << "xdotool did not finish";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// The ids of the presses a registrar reported, in order.
std::unique_ptr<X11HotKeyRegistrar> openRegistrar() {
    auto registrar = X11HotKeyRegistrar::open();
    // ASSERT cannot be used in a function that returns a value, so callers check for null
    // themselves.
    EXPECT_NE(registrar, nullptr) << "the test desktop has no X server with XKB";
    return registrar;
}

// Another client's passive grab, as a program that took the combination first would hold it.
class OtherClient {
public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(connection_); }
    // Grabs the key with the modifiers as they are; true when the server granted it.
    bool grab(std::uint8_t keycode, std::uint16_t modifiers) {
        // The same root window the registrar uses; grabs on different windows would not collide
        // this way.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Waits for the server's answer. No error means the grab was granted, and free accepts the
        // null.
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                              XCB_GRAB_MODE_ASYNC));
        const bool granted = error == nullptr;
        std::free(error);
        return granted;
    }
    // The key code of an XKB key name on this server ("AE04" is the "4" key).
    std::uint8_t keycodeOf(std::string_view name) {
        const auto keymap = X11Keymap::read(connection_);
        // 0 can stand for "not found", because X keycodes start at 8.
        return keymap ? keymap->keycodeForName(name).value_or(0) : 0;
    }

private:
    xcb_connection_t* connection_;
};

TEST(X11HotKeyRegistrar, APressOfTheCombinationReachesItsIdAndOtherModifiersDoNot) {
    auto registrar = openRegistrar();
    ASSERT_TRUE(registrar);
    std::vector<std::uint32_t> presses;
    QObject::connect(registrar.get(), &HotKeyRegistrar::pressed, [&](std::uint32_t id) { presses.push_back(id); });
    ASSERT_TRUE(registrar->registerHotKey(kKey4, kControlOptionCommand, 1));
    ASSERT_TRUE(registrar->registerHotKey(kKey4, kControl | kCommand, 2)) << "the same key with other modifiers";

    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+super+4")});
    // Waiting for the first press before sending the second ties each id to its own combination.
    ASSERT_TRUE(testing::waitUntil([&] { return presses.size() == 1; }));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+4")});
    ASSERT_TRUE(testing::waitUntil([&] { return presses.size() == 2; }));
    EXPECT_EQ(presses, (std::vector<std::uint32_t>{1, 2}));
}

TEST(X11HotKeyRegistrar, LitLockKeysDoNotSwallowTheCombination) {
    auto registrar = openRegistrar();
    ASSERT_TRUE(registrar);
    std::vector<std::uint32_t> presses;
    QObject::connect(registrar.get(), &HotKeyRegistrar::pressed, [&](std::uint32_t id) { presses.push_back(id); });
    // The id is 3 while a new registrar's first reference is 1, so reporting the reference by
    // mistake would show up.
    ASSERT_TRUE(registrar->registerHotKey(kKey5, kControl | kShift, 3));

    xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+5")});
    ASSERT_TRUE(testing::waitUntil([&] { return presses.size() == 1; }));
    // Num Lock is still on, so the next press carries both lock bits if both started off.
    xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+5")});
    ASSERT_TRUE(testing::waitUntil([&] { return presses.size() == 2; }));
    // Toggles both locks back, since their state lives in the server and would carry over to later
    // tests.
    xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock"), QStringLiteral("Caps_Lock")});
    EXPECT_EQ(presses, (std::vector<std::uint32_t>{3, 3}));
}

TEST(X11HotKeyRegistrar, ACombinationAnotherClientHoldsIsRefusedAndTheRestRegister) {
    OtherClient other;
    const std::uint8_t four = other.keycodeOf("AE04");
    ASSERT_NE(four, 0);
    // Takes only the mask without lock bits. The registrar's other variants can still be granted,
    // so this is a partial refusal, which must count as a full one.
    ASSERT_TRUE(other.grab(four, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4));

    auto registrar = openRegistrar();
    ASSERT_TRUE(registrar);
    EXPECT_FALSE(registrar->registerHotKey(kKey4, kControlOptionCommand, 1));
    // The same modifiers on another key show that the refusal was for that one combination.
    EXPECT_TRUE(registrar->registerHotKey(kKey5, kControlOptionCommand, 2));
    EXPECT_FALSE(registrar->registerHotKey(kKey5, kControlOptionCommand, 3)) << "held by this registrar already";
    // 0xffff fits in 16 bits, so it passes the range check and is refused by the key lookup
    // instead.
    EXPECT_FALSE(registrar->registerHotKey(0xffff, kControl, 4)) << "a key code with no key";
}

TEST(X11HotKeyRegistrar, UnregisteringReleasesEveryLockVariantOfTheGrab) {
    OtherClient other;
    const std::uint8_t four = other.keycodeOf("AE04");
    ASSERT_NE(four, 0);
    {
        auto registrar = openRegistrar();
        ASSERT_TRUE(registrar);
        const auto reference = registrar->registerHotKey(kKey4, kControl | kShift, 1);
        ASSERT_TRUE(reference);
        // The registrar was asked for control and shift only; a refusal with Caps Lock added
        // proves that it holds that variant too.
        EXPECT_FALSE(other.grab(four, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK));
        registrar->unregisterHotKey(*reference);
        registrar->unregisterHotKey(*reference);  // a second time is ignored
        // The server reads each client's requests in its own order: the flushed ungrabs may be
        // read after the other client's first try.
        EXPECT_TRUE(testing::waitUntil(
            [&] { return other.grab(four, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK); }));
        // No waiting needed: the ungrab without lock bits is sent before the Caps Lock one, which
        // the server has already carried out.
        EXPECT_TRUE(other.grab(four, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
        // Left registered on purpose, so that only the destructor at the end of this block can
        // release it.
        ASSERT_TRUE(registrar->registerHotKey(kKey4, kControl, 2));
    }
    // A registrar that goes away takes its grabs with it.
    EXPECT_TRUE(testing::waitUntil([&] { return other.grab(four, XCB_MOD_MASK_CONTROL); }));
}

}  // namespace
}  // namespace brimvale
