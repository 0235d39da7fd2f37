// The shortcut recorder in a window of a desktop of its own (testing/desktop/with-desktop), whose
// window manager activates it, so the focus moves between recorders as it does for a user.
#include "utilities/settings/shortcut_recorder.h"

#include "platform/input/local_key_codes.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
// xkb.h names a member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {
namespace {

// Recorded as the modifier bits 0x1900.
constexpr Qt::KeyboardModifiers kCtrlAltSuper = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Native key codes of a US keyboard on X, and the key positions they stand for.
const FakeLocalKeyCodes& recorderKeyCodes() {
    // Native code 200 is left out on purpose for the case of a key with no position. The object is
    // static because the recorders keep a reference to it.
    static const FakeLocalKeyCodes codes({{13, 21}, {14, 23}, {9, 53}, {22, 51}, {119, 117}, {36, 36}, {65, 49}});
    return codes;
}

// Sends the event straight to the widget and returns once it is handled, so results can be checked
// on the next line. The scan code is given explicitly because the recorder looks up positions by
// it.
void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, nativeScanCode, 0, 0, text);
    QApplication::sendEvent(&widget, &event);
}

// The bells the X server rings, heard on a connection of the test's own through XKB's bell
// events, whichever client asked for them.
class BellWatch {
public:
    BellWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        // XKB has to be negotiated on a connection before its other requests are accepted. The
        // reply is not needed, but it belongs to the caller and must be freed.
        std::free(xcb_xkb_use_extension_reply(
            connection_, xcb_xkb_use_extension(connection_, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
        // This data belongs to the xcb connection, so it is not freed, unlike the replies.
        const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection_, &xcb_xkb_id);
        firstEvent_ = xkb != nullptr && xkb->present ? xkb->first_event : 0;
        xcb_xkb_select_events(connection_, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0,
                              XCB_XKB_EVENT_TYPE_BELL_NOTIFY, 0, 0, nullptr);
        // A round trip: once this reply arrives, the server has handled the event selection sent
        // before it, so a bell rung afterwards is not missed.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~BellWatch() { xcb_disconnect(connection_); }
    bool listening() const { return firstEvent_ != 0; }
    // Drains the events that have arrived and returns the total since construction, not the number
    // since the last call.
    int rung() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The mask removes the bit that marks events sent by another client. XKB events share
            // one response type, so xkbType is needed to tell a bell from the others.
            if ((event->response_type & 0x7f) == firstEvent_ &&
                reinterpret_cast<const xcb_xkb_bell_notify_event_t*>(event)->xkbType == XCB_XKB_BELL_NOTIFY) {
                ++rung_;
            }
            std::free(event);
        }
        return rung_;
    }

private:
    xcb_connection_t* connection_;
    std::uint8_t firstEvent_ = 0;
    int rung_ = 0;
};

// Two recorders in one active window, with the changes the first reports and the notifications
// both cause. The members' order matters on destruction: the spy goes first and the window, which
// owns the recorders, last. A recorder still listening then sends its final false after this spy
// is gone, and the next rig starts clean.
struct RecorderRig {
    RecorderRig() : spy(&ShortcutRecordingNotifier::instance(), &ShortcutRecordingNotifier::recordingChanged) {
        recorder = new ShortcutRecorder(recorderKeyCodes(), &window);
        second = new ShortcutRecorder(recorderKeyCodes(), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(recorder);
        layout->addWidget(second);
        // A shortcut other than the constructor's, so a result of 23 and "5" shows that this value
        // was used. The Backspace and Delete cases expect it back with enabled set to false.
        recorder->setShortcut({23, QStringLiteral("5"), 0x1900, true});
        recorder->onChange = [this](const UtilityShortcut& shortcut) { changes.push_back(shortcut); };
        window.show();
        QApplication::setActiveWindow(&window);
        // The field needs an active window to take the focus, and the window manager grants
        // activation asynchronously.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Drops whatever opening the window sent, so the tests count from their first click.
        spy.clear();
    }
    // The argument of each signal in the order sent; {true, false} is one complete capture.
    std::vector<bool> notifications() const {
        std::vector<bool> values;
        for (const auto& arguments : spy) {
            values.push_back(arguments.at(0).toBool());
        }
        return values;
    }

    QWidget window;
    ShortcutRecorder* recorder = nullptr;
    ShortcutRecorder* second = nullptr;
    std::vector<UtilityShortcut> changes;
    QSignalSpy spy;
};

TEST(ShortcutRecorder, KeyPressesWhileCapturing) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 native;
        const char* text;
        std::optional<UtilityShortcut> change;  // what onChange gets
        bool stillCapturing;
        bool invalid;
    };
    // Ctrl+Shift+5 shows how the parts combine: native code 14 is position 23, the Qt key is the
    // percent sign and so the name is "%", and 0x1000 plus 0x200 gives 0x1200. Return and Space
    // take their names from their positions instead.
    const Case cases[] = {
        {"Ctrl+Alt+Super+4", Qt::Key_4, kCtrlAltSuper, 13, "4", UtilityShortcut{21, "4", 0x1900, true}, false, false},
        {"Super+Return", Qt::Key_Return, Qt::MetaModifier, 36, "\r", UtilityShortcut{36, "\u21A9", 0x100, true}, false,
         false},
        {"Super+Space", Qt::Key_Space, Qt::MetaModifier, 65, " ", UtilityShortcut{49, "Space", 0x100, true}, false, false},
        {"Ctrl+Shift+5", Qt::Key_Percent, Qt::ControlModifier | Qt::ShiftModifier, 14, "%",
         UtilityShortcut{23, "%", 0x1200, true}, false, false},
        {"Shift+5 alone", Qt::Key_Percent, Qt::ShiftModifier, 14, "%", std::nullopt, true, true},
        {"5 alone", Qt::Key_5, Qt::NoModifier, 14, "5", std::nullopt, true, true},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 9, "\x1b", std::nullopt, false, false},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 22, "\b", UtilityShortcut{23, "5", 0x1900, false}, false,
         false},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, 119, "", UtilityShortcut{23, "5", 0x1900, false}, false, false},
        {"a key with no position", Qt::Key_F35, Qt::ControlModifier, 200, "", std::nullopt, true, false},
    };
    BellWatch bells;
    ASSERT_TRUE(bells.listening()) << "the test desktop's X server has no XKB";
    // Runs across the cases because the bell count does too: the second refused case waits for a
    // total of 2.
    int refusals = 0;
    for (const Case& c : cases) {
        // A new rig for each case, so no focus, capture or recorded change carries over.
        RecorderRig rig;
        QTest::mouseClick(rig.recorder, Qt::LeftButton);
        ASSERT_TRUE(rig.recorder->capturing()) << c.name;
        EXPECT_EQ(rig.recorder->shownText(), QStringLiteral("Press shortcut\u2026")) << c.name;
        press(*rig.recorder, c.key, c.modifiers, c.native, QString::fromUtf8(c.text));
        std::vector<UtilityShortcut> expected;
        if (c.change) {
            expected.push_back(*c.change);
        }
        EXPECT_EQ(rig.changes, expected) << c.name;
        EXPECT_EQ(rig.recorder->capturing(), c.stillCapturing) << c.name;
        EXPECT_EQ(rig.recorder->invalidKey(), c.invalid) << c.name;
        if (c.invalid) {
            EXPECT_EQ(rig.recorder->shownText(), QStringLiteral("Use a modifier key")) << c.name;
            ++refusals;
            // The beep travels through the X server to a second connection, so it may arrive after
            // the key press has returned.
            EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return bells.rung() >= refusals; })) << c.name << ": no beep";
        }
        // A press that is refused or ignored leaves the capture open, so the closing false must be
        // absent.
        EXPECT_EQ(rig.notifications(), (c.stillCapturing ? std::vector{true} : std::vector{true, false})) << c.name;
        EXPECT_EQ(rig.recorder->shortcut(), (UtilityShortcut{23, "5", 0x1900, true}))
            << c.name << ": the field shows what its owner hands back, not what it recorded";
    }
    // Gives a stray bell time to arrive. The waits above accept a higher count, so this exact
    // comparison is what catches a beep in a case that should be silent.
    QTest::qWait(200);
    EXPECT_EQ(bells.rung(), refusals) << "only a refused press beeps";
}

TEST(ShortcutRecorder, ASecondRecorderTakesOverAndTheNotificationFollowsEachChange) {
    RecorderRig rig;
    QTest::mouseClick(rig.recorder, Qt::LeftButton);
    // The first recorder loses the focus before the second gains it, hence false between the two
    // trues.
    QTest::mouseClick(rig.second, Qt::LeftButton);
    EXPECT_FALSE(rig.recorder->capturing());
    EXPECT_TRUE(rig.second->capturing());
    EXPECT_EQ(rig.notifications(), (std::vector{true, false, true}));
    QTest::mouseClick(rig.second, Qt::LeftButton);  // already listening: no second notification
    EXPECT_EQ(rig.spy.count(), 3);

    // Hiding can end the capture by more than one event, yet exactly one false may be added.
    rig.window.hide();
    EXPECT_FALSE(rig.second->capturing());
    EXPECT_EQ(rig.notifications(), (std::vector{true, false, true, false}));
}

TEST(ShortcutRecorder, ADestroyedRecorderThatListensLetsTheHotKeysBack) {
    RecorderRig rig;
    QTest::mouseClick(rig.second, Qt::LeftButton);
    ASSERT_TRUE(rig.second->capturing());
    // Deleting a child takes it out of its parent, so the window will not delete it again when the
    // rig ends.
    delete rig.second;
    rig.second = nullptr;
    EXPECT_EQ(rig.notifications(), (std::vector{true, false}));
}

TEST(ShortcutRecorder, ShowsTheShortcutInTheDesktopsWordsWhenIdle) {
    RecorderRig rig;
    EXPECT_EQ(rig.recorder->shownText(), QStringLiteral("Ctrl+Alt+Super+5"));
    // With no key name and the shortcut off, there is no combination to show, whatever the
    // modifier bits say.
    rig.recorder->setShortcut({0, QString(), 0x1900, false});
    EXPECT_EQ(rig.recorder->shownText(), QStringLiteral("Not Set"));
    EXPECT_EQ(rig.recorder->sizeHint(), QSize(190, 34));
}

TEST(ShortcutRecorder, ItsTextReadsOnTheDarkFieldInEveryState) {
    RecorderRig rig;
    rig.recorder->resize(190, 34);
    // Draws the field in its present state and measures it. The margins leave the border out, so a
    // 190 by 34 field is judged on its inner 174 by 22 pixels, where the text lies.
    const auto readable = [&](const char* state) {
        const QImage image = rig.recorder->grab().toImage();
        ::brimvale::testing::keepScreenshot(image, QStringLiteral("shortcut-recorder-%1").arg(QLatin1String(state)));
        const auto contrast = ::brimvale::testing::areaContrast(image, image.rect().adjusted(8, 6, -8, -6));
        EXPECT_GE(contrast.ratio, 4.5) << state;
    };
    // The steps build on each other: the click starts the capture, and the refused press keeps it
    // open with the other message.
    readable("idle");
    QTest::mouseClick(rig.recorder, Qt::LeftButton);
    readable("listening");
    press(*rig.recorder, Qt::Key_5, Qt::NoModifier, 14, QStringLiteral("5"));
    readable("refused");
    // Set during the capture, where it does not yet show. Escape then ends the capture without a
    // change, which brings out the dimmed text of a disabled shortcut.
    rig.recorder->setShortcut({23, QStringLiteral("5"), 0x1900, false});
    press(*rig.recorder, Qt::Key_Escape, Qt::NoModifier, 9, QString());
    readable("disabled");
}

}  // namespace
}  // namespace brimvale
