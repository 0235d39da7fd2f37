#include "sharing/input/ui/input_sharing_switching_settings.h"

#include "foundation/localization/localizer.h"
#include "platform/input/fake_input_injector.h"
#include "platform/input/local_key_codes.h"
#include "sharing/input/capture/fake_input_sharing_capture.h"
#include "sharing/input/session/input_sharing_session.h"
#include "sharing/input/ui/input_sharing_shortcut_recorder.h"
#include "sharing/input/ui/input_sharing_workspace.h"
#include "testing/support/pixel_contrast.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Mode = InputSharingSession::Mode;

// Keeps the secret in memory. It starts without data, so a first read gives nothing, as on a
// computer where no code was ever stored.
class SettingsSecret : public SecureDataStore {
public:
    std::optional<QByteArray> read() override { return data; }
    void write(const QByteArray& bytes) override { data = bytes; }
    void remove() override { data.reset(); }
    std::optional<QByteArray> data;
};

// Reports its permission as granted and ignores every request, so a session can change mode
// without any hardware and without another computer ever answering.
class SettingsRadio : public InputSharingRadio {
public:
    Authorization authorization() const override { return Authorization::allowedAlways; }
    void startHosting() override {}
    void startBrowsing() override {}
    void accept() override {}
    void connect(const QUuid&) override {}
    void stopAccepting() override {}
    void stop() override {}
};

// X key codes of a US keyboard and the wire codes of those keys.
constexpr quint32 kNativeEscape = 9;
constexpr quint32 kNative3 = 12;
constexpr quint32 kNativeA = 38;
constexpr quint32 kNativeF6 = 72;

// The order of the members matters, as they are destroyed in reverse. The window goes before
// keyCodes and session, because it owns the recorder and the card that refer to them; the session
// goes before the radio, the receiver and the defaults it was given. Several callbacks capture
// this, so a fixture has to stay where it was built.
struct SettingsFixture {
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.ini"))};
    FakeInputInjector injector;
    SharingDisplays displays = SharingDisplays::fromFrames({QRectF(0, 0, 1920, 1080)});
    InputSharingReceiver receiver{{&injector, [this] { return displays; }}};
    SettingsRadio radio;
    FakeInputSharingCapture* capture = nullptr;
    std::unique_ptr<InputSharingSession> session;
    FakeLocalKeyCodes keyCodes{{{kNativeEscape, 53}, {kNative3, 20}, {kNativeA, 0}, {kNativeF6, 97}}};
    QWidget window;
    InputSharingShortcutRecorder* recorder = nullptr;
    InputSharingSwitchingSettings* panel = nullptr;
    std::vector<bool> recordingChanges;

    SettingsFixture() {
        InputSharingSession::Dependencies dependencies;
        dependencies.radio = &radio;
        dependencies.receiver = &receiver;
        auto fake = std::make_unique<FakeInputSharingCapture>();
        // The session takes ownership of the fake, so the plain pointer is taken before the move
        // and is valid as long as the session lives.
        capture = fake.get();
        dependencies.capture = std::move(fake);
        // Both checks answer true. The last test relies on no permission being missing, as the
        // workspace would otherwise hide the card.
        dependencies.eventAccess = {[] { return true; }, [] { return true; }, [] {}, [] {}};
        dependencies.codes = std::make_shared<InputSharingCodeStore>(std::make_shared<SettingsSecret>(),
                                                                     std::make_shared<SettingsSecret>(), [] {});
        // The clock stands still at 100, so no time passes for the session during a test.
        dependencies.uptime = [] { return 100.0; };
        dependencies.defaults = &defaults;
        dependencies.currentDisplays = [this] { return displays; };
        session = std::make_unique<InputSharingSession>(std::move(dependencies));
        recorder = new InputSharingShortcutRecorder(&keyCodes, &window);
        QObject::connect(recorder, &InputSharingShortcutRecorder::recordingChanged,
                         [this](bool on) { recordingChanges.push_back(on); });
        auto* layout = new QVBoxLayout(&window);
        panel = new InputSharingSwitchingSettings(*session, *recorder, &window);
        layout->addWidget(panel);
        window.resize(560, 260);
        window.show();
    }

    // Looks the button up anew on each call. A refresh replaces the rows, so a pointer kept across
    // a click or a key press may belong to a discarded row.
    QPushButton* button(int row) const {
        return panel->findChild<QPushButton*>(QStringLiteral("inputSharing.shortcut.%1").arg(row));
    }
    QLabel* name(int row) const {
        return panel->findChild<QLabel*>(QStringLiteral("inputSharing.shortcutName.%1").arg(row));
    }

    // Presses and releases a key in the window; for each of the two, true when the recorder
    // swallowed it before it reached the window.
    std::pair<bool, bool> press(quint32 native, int key, Qt::KeyboardModifiers modifiers) {
        // The counter is a filter on the card itself, and Qt runs application-wide filters before
        // those of the receiving object. A count of 0 therefore means that the event was consumed
        // before it got to the card.
        const auto swallowed = [&](QEvent::Type type) {
            KeyCounter counter;
            panel->installEventFilter(&counter);
            // The native code is passed as the scan code; the native virtual key and native
            // modifiers stay 0.
            QKeyEvent event(type, key, modifiers, native, 0, 0);
            QApplication::sendEvent(panel, &event);
            panel->removeEventFilter(&counter);
            return counter.seen == 0;
        };
        const bool down = swallowed(QEvent::KeyPress);
        const bool up = swallowed(QEvent::KeyRelease);
        QCoreApplication::processEvents();
        return {down, up};
    }

    // Counts key presses and releases and returns false, so that watching an event does not stop
    // it.
    struct KeyCounter : QObject {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
                ++seen;
            }
            return false;
        }
    };
};

// Edge ids 0 to 3 read Left, Right, Above and Below, and with empty defaults id 1, Right, is
// checked. Choosing id 2 has to reach both the capture and the stored defaults.
TEST(InputSharingSwitchingSettings, ShowsTheEdgeAndOneRowPerTargetAndStoresAChosenEdge) {
    SettingsFixture f;
    const QImage image = f.window.grab().toImage();
    testing::keepScreenshot(image, QStringLiteral("input-sharing-switching-settings"));
    QStringList segments;
    for (const int edge : {0, 1, 2, 3}) {
        segments << f.panel->findChild<QPushButton*>(QStringLiteral("inputSharingEdge.%1").arg(edge))->text();
    }
    EXPECT_EQ(segments, (QStringList{Localizer::tr("Left"), Localizer::tr("Right"), Localizer::tr("Above"),
                                     Localizer::tr("Below")}));
    EXPECT_TRUE(f.panel->findChild<QPushButton*>(QStringLiteral("inputSharingEdge.1"))->isChecked());
    EXPECT_EQ(f.name(0)->text(), Localizer::tr("This Mac · Main display"));
    EXPECT_EQ(f.button(0)->text(), QStringLiteral("Alt+1"));
    EXPECT_EQ(f.button(1)->text(), QStringLiteral("Alt+2"));
    EXPECT_GE(testing::areaContrast(image, QRect(f.button(1)->mapTo(&f.window, QPoint(0, 0)), f.button(1)->size())).ratio,
              4.5);

    QTest::mouseClick(f.panel->findChild<QPushButton*>(QStringLiteral("inputSharingEdge.2")), Qt::LeftButton);
    EXPECT_EQ(f.capture->edge(), SharingEdge::top);
    // The fallback of -1 is no edge's value, so a setting that was never written fails here.
    EXPECT_EQ(f.defaults.integerValue(InputSharingSession::kPeerEdgeKey, -1), 2);
}

// A refused key is swallowed like an accepted one, but it changes the prompt and leaves the
// recording running; an accepted key stores the shortcut and ends it. Row 0 belongs to this
// computer and row 1 to the other's first display.
TEST(InputSharingSwitchingSettings, RecordingTakesAnAllowedPressAndRefusesOthersWithItsPrompt) {
    SettingsFixture f;
    QTest::mouseClick(f.button(1), Qt::LeftButton);
    ASSERT_EQ(f.recorder->target(), InputSharingTarget::receiverDisplay(0));
    EXPECT_TRUE(f.capture->isRecordingShortcut());
    EXPECT_EQ(f.recordingChanges, std::vector<bool>{true});
    EXPECT_EQ(f.button(1)->text(), Localizer::tr("Press shortcut… Esc to cancel"));
    testing::keepScreenshot(f.window.grab().toImage(), QStringLiteral("input-sharing-recording-shortcut"));

    // A plain letter, and Alt+1 which this computer's row has.
    EXPECT_TRUE(f.press(kNativeA, Qt::Key_A, Qt::NoModifier).first);
    EXPECT_EQ(f.recorder->prompt(), Localizer::tr("Use modifiers or an F-key"));
    EXPECT_TRUE(f.press(kNative3, Qt::Key_3, Qt::AltModifier | Qt::ControlModifier).first);
    EXPECT_FALSE(f.recorder->target());
    EXPECT_EQ(f.capture->switchShortcuts().receiver.displayText(), QStringLiteral("Ctrl+Alt+3"));
    EXPECT_EQ(f.recordingChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.button(1)->text(), QStringLiteral("Ctrl+Alt+3"));

    // The same combination for this computer is taken; F6 alone is fine.
    QTest::mouseClick(f.button(0), Qt::LeftButton);
    EXPECT_TRUE(f.press(kNative3, Qt::Key_3, Qt::AltModifier | Qt::ControlModifier).first);
    EXPECT_EQ(f.recorder->prompt(), Localizer::tr("Already used for another display"));
    EXPECT_TRUE(f.recorder->target());
    // The refusal above left row 0 recording, so F6 is stored for this computer without another
    // click.
    const auto [down, up] = f.press(kNativeF6, Qt::Key_F6, Qt::NoModifier);
    EXPECT_TRUE(down);
    EXPECT_TRUE(up);  // the release of the key it took does not reach the window
    EXPECT_EQ(f.capture->switchShortcuts().controller.keyName, QStringLiteral("F6"));
}

// Escape without modifiers cancels, whereas Escape with modifiers is refused and recording goes on
// until the same row is clicked again. Neither way may alter the shortcuts, which are compared
// with a copy taken at the start.
TEST(InputSharingSwitchingSettings, EscapeOrASecondClickCancelsAndOtherKeysPassAfterwards) {
    SettingsFixture f;
    const auto before = f.capture->switchShortcuts();
    QTest::mouseClick(f.button(0), Qt::LeftButton);
    EXPECT_TRUE(f.press(kNativeEscape, Qt::Key_Escape, Qt::NoModifier).first);
    EXPECT_FALSE(f.recorder->target());

    QTest::mouseClick(f.button(0), Qt::LeftButton);
    // Ctrl+Alt+Esc is kept for returning control: not a shortcut.
    EXPECT_TRUE(f.press(kNativeEscape, Qt::Key_Escape, Qt::AltModifier | Qt::MetaModifier).first);
    EXPECT_EQ(f.recorder->prompt(), Localizer::tr("Use modifiers or an F-key"));
    QTest::mouseClick(f.button(0), Qt::LeftButton);
    EXPECT_FALSE(f.recorder->target());
    EXPECT_FALSE(f.capture->isRecordingShortcut());
    EXPECT_EQ(f.capture->switchShortcuts(), before);

    // Not recording: keys go on to the window.
    EXPECT_FALSE(f.press(kNativeA, Qt::Key_A, Qt::NoModifier).first);
}

// The test changes the capture directly, which the card is not told about, so it calls refresh()
// itself. Row 3 is the other computer's third display, after this computer and displays 1 and 2.
// Additional displays count from the second one, so index 1 is display 3 and again row 3.
TEST(InputSharingSwitchingSettings, FurtherDisplaysGetRowsAndATargetWithoutAShortcutSaysSo) {
    SettingsFixture f;
    f.capture->switchShortcuts().extendAdditionalDisplays(3);
    f.panel->refresh();
    EXPECT_EQ(f.name(3)->text(), Localizer::tr("Other Mac · Display %d", 3));
    // A target without a shortcut.
    f.capture->switchShortcuts().additionalDisplays[1].reset();
    f.panel->refresh();
    EXPECT_EQ(f.button(3)->text(), Localizer::tr("Set shortcut…"));
    EXPECT_TRUE(f.button(3)->accessibleDescription().isEmpty());
}

// The page makes a card and a recorder of its own, apart from the fixture's. Hosting is a mode
// without the card, so starting it has to hide what was visible while idle. The page is declared
// after the fixture and so is destroyed before the session it refers to.
TEST(InputSharingSwitchingSettings, TheWorkspaceShowsThePanelWhileIdle) {
    SettingsFixture f;
    InputSharingWorkspace page(*f.session);
    page.resize(760, 900);
    page.show();
    QCoreApplication::processEvents();
    auto* panel = page.findChild<InputSharingSwitchingSettings*>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    testing::keepScreenshot(page.grab().toImage(), QStringLiteral("input-sharing-idle-with-switching"));
    f.session->begin(Mode::hosting);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace
}  // namespace brimvale
