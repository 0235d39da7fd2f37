/*
 * Drives a RemoteDesktopCanvas with synthetic mouse, key, input method and focus events and checks
 * what reaches its two callbacks. The fixture builds a fresh canvas for each test; its send
 * callback appends to sent_, its releaseInput callback counts in releases_, and the tests filter
 * that log by message type. Pointer checks depend on how a 200 x 100 picture fits the 400 x 400
 * canvas, key checks on a fake table that knows two native codes. The two focus tests move the
 * canvas into a window with a second field, since focus needs an active window and somewhere else
 * to go.
 */
#include "remote/client/screens/remote_desktop_canvas.h"

#include "link/wire/key_events.h"
#include "platform/input/local_key_codes.h"
#include "remote/client/screens/screen_shots.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

// X key codes of the test keyboard: 38 is the A position, 37 the left Control key.
constexpr std::uint32_t kKeyA = 38;
constexpr std::uint32_t kLeftControl = 37;

class RemoteDesktopCanvasTest : public ::testing::Test {
protected:
    RemoteDesktopCanvasTest() {
        // Native code 38 maps to position 0 and 37 to position 55. A code absent from this map
        // stands for a key without a position, which the media key check depends on.
        auto keys = std::make_shared<FakeLocalKeyCodes>(
            std::map<std::uint32_t, std::uint16_t>{{kKeyA, 0}, {kLeftControl, 55}});
        canvas_ = std::make_unique<RemoteDesktopCanvas>(RemoteDesktopCanvas::Dependencies{
            .send = [this](TolmMessage message) { sent_.push_back(std::move(message)); },
            .releaseInput = [this] { ++releases_; },
            .keys = keys});
        canvas_->resize(400, 400);
    }

    // A 200 x 100 picture: in a 400 x 400 canvas it is drawn 400 x 200 from y 100.
    static QImage widePicture() {
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(QColor(0x20, 0xA0, 0x40));
        return picture;
    }

    // Returns copies in the order they were sent, so index 0 is the earliest and the result stays
    // usable after sent_.clear().
    std::vector<TolmMessage> ofType(const QString& type) const {
        std::vector<TolmMessage> found;
        for (const auto& message : sent_) {
            if (message.type == type) {
                found.push_back(message);
            }
        }
        return found;
    }

    // The native code goes in as the scan code; the native virtual key and native modifiers stay
    // 0, so the scan code is the one native value the canvas can look up.
    QKeyEvent key(QEvent::Type type, int qtKey, std::uint32_t native, Qt::KeyboardModifiers modifiers = {},
                  const QString& text = {}) {
        return QKeyEvent(type, qtKey, modifiers, native, 0, 0, text);
    }

    std::unique_ptr<RemoteDesktopCanvas> canvas_;
    std::vector<TolmMessage> sent_;
    int releases_ = 0;
};

TEST_F(RemoteDesktopCanvasTest, PointerPositionsAreFractionsOfTheAspectFitPicture) {
    canvas_->setPicture(widePicture());
    // The scale is the smaller of 400/200 and 400/100, so 2. The picture becomes 400 x 200, and
    // the 200 rows left over are split into bands of 100 above and below.
    EXPECT_EQ(canvas_->pictureRect(), QRectF(0, 100, 400, 200));
    struct Case {
        QPointF at;
        std::optional<QPointF> expected;
    };
    // Positions are taken relative to the drawn picture: (100, 150) gives 100/400 = 0.25 and (150
    // - 100)/200 = 0.25. The far corner (400, 300) still counts as inside, so 1 can be reached.
    const Case cases[] = {
        {{0, 100}, QPointF(0, 0)},
        {{400, 300}, QPointF(1, 1)},
        {{100, 150}, QPointF(0.25, 0.25)},
        {{200, 99}, std::nullopt},   // the black band above the picture
        {{200, 301}, std::nullopt},  // and below it
    };
    for (const auto& c : cases) {
        const auto point = canvas_->normalizedPoint(c.at);
        // Must be an ASSERT: it leaves the test before the lines below could read an expected
        // value that is not there.
        ASSERT_EQ(point.has_value(), c.expected.has_value()) << c.at.x() << "," << c.at.y();
        if (point) {
            EXPECT_DOUBLE_EQ(point->x(), c.expected->x());
            EXPECT_DOUBLE_EQ(point->y(), c.expected->y());
        }
    }
}

TEST_F(RemoteDesktopCanvasTest, AClickSendsDownAndUpAtThePointAndNothingOutsideThePicture) {
    canvas_->setPicture(widePicture());
    canvas_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas_.get()));
    QTest::mouseClick(canvas_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
    const auto pointers = ofType(QStringLiteral("pointer"));
    // Stops the test here if a message is missing, since the next lines index the vector and read
    // the optional coordinates.
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].phase, QStringLiteral("down"));
    EXPECT_EQ(pointers[1].phase, QStringLiteral("up"));
    EXPECT_DOUBLE_EQ(*pointers[0].x, 0.25);
    EXPECT_DOUBLE_EQ(*pointers[0].y, 0.25);

    // The first click's pair is dropped, so the next check sees the second click alone. Its y of
    // 50 lies in the upper band, which ends at y 100.
    sent_.clear();
    QTest::mouseClick(canvas_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 50));
    EXPECT_TRUE(ofType(QStringLiteral("pointer")).empty()) << "a press on the band is not the remote screen";
    session_screens_test::saveShot(*canvas_, QStringLiteral("canvas-wide-picture"));
}

TEST_F(RemoteDesktopCanvasTest, APictureWithoutSizeDrawsNothingAndTakesNoPointer) {
    canvas_->setPicture(QImage());
    EXPECT_TRUE(canvas_->pictureRect().isEmpty());
    canvas_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas_.get()));
    QTest::mouseClick(canvas_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    // Looks at the whole log, not just at pointers: the click in the centre, where a fitted
    // picture would be, must cause no message of another type either.
    EXPECT_TRUE(sent_.empty());
    const QImage shown = canvas_->grab().toImage();
    EXPECT_EQ(shown.pixelColor(200, 200), QColor(Qt::black));
}

TEST_F(RemoteDesktopCanvasTest, KeysTravelAsTheirPositionAndKeysWithoutOneAreNotSent) {
    canvas_->setPicture(widePicture());
    auto down = key(QEvent::KeyPress, Qt::Key_A, kKeyA, Qt::ControlModifier, QStringLiteral("a"));
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effects can be checked on the next line.
    QApplication::sendEvent(canvas_.get(), &down);
    auto up = key(QEvent::KeyRelease, Qt::Key_A, kKeyA, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(canvas_.get(), &up);
    const auto keys = ofType(QStringLiteral("keyboard"));
    ASSERT_EQ(keys.size(), 2u);
    // Position 0 is a real key here, so a zero key code must not be taken for "no key".
    EXPECT_EQ(keys[0].hardwareKey->keyCode, 0);
    EXPECT_EQ(keys[0].hardwareKey->phase, HardwareKeyEvent::Phase::down);
    EXPECT_EQ(keys[1].hardwareKey->phase, HardwareKeyEvent::Phase::up);
    // This computer's Control is the remote computer's Command.
    EXPECT_EQ(keys[0].hardwareKey->modifiers, quartz_flags::kCommand);

    sent_.clear();
    // A key the wire has no position for (a media key, native code 172) is dropped.
    auto media = key(QEvent::KeyPress, Qt::Key_MediaPlay, 172);
    QApplication::sendEvent(canvas_.get(), &media);
    EXPECT_TRUE(sent_.empty());
    // A release of a key that was never sent down is not sent either.
    auto strayUp = key(QEvent::KeyRelease, Qt::Key_A, kKeyA);
    // The A key went down and up earlier in this test, so the canvas no longer holds it and this
    // release has no matching press.
    QApplication::sendEvent(canvas_.get(), &strayUp);
    EXPECT_TRUE(sent_.empty());
}

TEST_F(RemoteDesktopCanvasTest, TextWithoutAKeyTravelsAsText) {
    // A character typed without a key position of its own ("é" from a compose sequence).
    auto composed = key(QEvent::KeyPress, 0, 0, {}, QString::fromUtf8("é"));
    QApplication::sendEvent(canvas_.get(), &composed);
    // An input method commit arrives without a key event, so this is a second way into the same
    // "text" message.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("日本"));
    QApplication::sendEvent(canvas_.get(), &commit);
    const auto texts = ofType(QStringLiteral("text"));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QString::fromUtf8("é"));
    EXPECT_EQ(texts[1].text, QString::fromUtf8("日本"));
    EXPECT_TRUE(ofType(QStringLiteral("keyboard")).empty());
}

TEST_F(RemoteDesktopCanvasTest, TheFocusGrabsTheKeyboardAndTheReleaseChordLetsEverythingGo) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    column->addWidget(field);
    // canvas_ must give up its pointer, or the window and the fixture would both delete the
    // canvas. The window is local to the test, so the canvas goes before the fixture its callbacks
    // capture.
    RemoteDesktopCanvas* canvas = canvas_.release();  // the window owns it now
    canvas->setParent(&window);
    column->addWidget(canvas);
    canvas->setPicture(widePicture());
    window.show();
    window.activateWindow();
    // A widget gets the focus only in an active window, so setFocus() has to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    canvas->setFocus();
    ASSERT_TRUE(waitUntil([&] { return canvas->hasFocus(); }));
    EXPECT_TRUE(canvas->keyboardGrabbed());

    auto down = key(QEvent::KeyPress, Qt::Key_A, kKeyA, {}, QStringLiteral("a"));
    QApplication::sendEvent(canvas, &down);
    EXPECT_EQ(canvas->heldKeys().size(), 1u);
    // Forgets the key-down just sent, so the emptiness check below speaks of the chord alone.
    sent_.clear();
    auto chord = key(QEvent::KeyPress, Qt::Key_Escape, 9, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(canvas, &chord);
    EXPECT_TRUE(sent_.empty()) << "the chord is never sent";
    // The held A is let go through one releaseInput call and not by a key-up message, as sent_ is
    // still empty.
    EXPECT_EQ(releases_, 1);
    EXPECT_TRUE(canvas->heldKeys().empty());
    EXPECT_FALSE(canvas->keyboardGrabbed());
    EXPECT_FALSE(canvas->hasFocus());
}

TEST_F(RemoteDesktopCanvasTest, LosingTheFocusReleasesHeldKeys) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    column->addWidget(field);
    RemoteDesktopCanvas* canvas = canvas_.release();  // the window owns it now
    canvas->setParent(&window);
    column->addWidget(canvas);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    canvas->setFocus();
    ASSERT_TRUE(waitUntil([&] { return canvas->hasFocus(); }));
    auto down = key(QEvent::KeyPress, Qt::Key_Control, kLeftControl, Qt::ControlModifier);
    QApplication::sendEvent(canvas, &down);
    // Moves the focus inside the same window, so the canvas loses it while the window stays
    // active.
    field->setFocus();
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    // No key-up event was delivered, so this one call comes from the loss of focus.
    EXPECT_EQ(releases_, 1);
    EXPECT_FALSE(canvas->keyboardGrabbed());
}

}  // namespace
}  // namespace brimvale
