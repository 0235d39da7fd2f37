// The privacy screen on a desktop of its own (testing/desktop/with-desktop): covers, the local
// devices held back, the unlock prompt, the password check with its spacing and back-off, and the
// remote user's input held back during an unlock. The local devices are a stand-in list (a virtual
// X server has only the XTEST devices); the covers, the prompt and the keyboard grab are real.
#include "remote/host_controller/privacy_screen.h"

#include "media/cover_excluding_source.h"
#include "media/privacy_cover_windows.h"
#include "platform/capture/screen_source.h"
#include "platform/power/fake_power_assertions.h"
#include "platform/power/login_session_source.h"
#include "remote/host_controller/host_desktop_access.h"
#include "remote/host_controller/privacy_cover_window.h"
#include "remote/host_controller/privacy_input_tap.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QWindow>

#include <atomic>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

class QuietListener : public RawInputListener {
public:
    bool start(std::function<void(const RawInputEvent&)>) override { return running = true; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    bool running = false;
};

class KnownPassword : public PasswordCheck {
public:
    bool check(const QString& user, const QByteArray& password) override {
        ++checks;
        return user == QStringLiteral("alex") && password == "correct horse";
    }
    std::atomic<int> checks{0};
};

constexpr std::uint16_t kInjectedKeyboard = 5;

class PrivacyScreenOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        devices_ = std::make_shared<FakeLocalInputDevices>();
        devices_->devices = {{10, QStringLiteral("USB keyboard"), true, 3}, {11, QStringLiteral("Mouse"), false, 2}};
        password_ = std::make_shared<KnownPassword>();
        PrivacyScreen::Dependencies d;
        d.monitors = [this] { return monitors_; };
        d.devices = devices_;
        d.makeListener = [] { return std::make_unique<QuietListener>(); };
        d.injectedDevices = [] { return std::set<std::uint16_t>{kInjectedKeyboard}; };
        d.passwordCheck = password_;
        d.userName = QStringLiteral("alex");
        d.now = [this] { return now_; };
        d.secureInput = [this] { return secure_; };
        d.power = power_->api();
        screen_ = std::make_unique<PrivacyScreen>(std::move(d));
    }

    void TearDown() override {
        screen_.reset();
        // A check still running must not report into the next test.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    // A local key press as the listener reports it.
    void localKeyPress() {
        screen_->tap()->handle({RawInputEvent::Kind::keyPress, 10, 10, 38, false});
    }

    bool attached(std::size_t index) const { return devices_->devices[index].master.has_value(); }

    void submit(const QString& password) {
        PrivacyCoverWindow* window = screen_->authenticationWindow();
        ASSERT_NE(window, nullptr);
        window->passwordField()->setText(password);
        window->unlockButton()->click();
    }

    std::vector<QRect> monitors_{QRect(0, 0, 640, 800), QRect(640, 0, 640, 800)};
    std::shared_ptr<FakeLocalInputDevices> devices_;
    std::shared_ptr<KnownPassword> password_;
    std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::time_point(std::chrono::hours(1));
    bool secure_ = false;
    std::shared_ptr<FakePowerAssertions> power_ = std::make_shared<FakePowerAssertions>();
    std::unique_ptr<PrivacyScreen> screen_;
};

// The colour of one pixel of a picture read from the screen (32-bit pixels, blue first).
QColor pixelAt(const VideoPicture& picture, QPoint at) {
    const auto* pixel = reinterpret_cast<const std::uint8_t*>(picture.pixels.constData()) +
                        qsizetype(at.y()) * picture.stride + qsizetype(at.x()) * 4;
    return QColor(pixel[2], pixel[1], pixel[0]);
}

// The room sees the black covers; the remote user's picture shows the window beneath them, from
// the moment the covers come up during a running capture until they go again.
TEST_F(PrivacyScreenOnDesktop, TheRemoteViewShowsTheDesktopBeneathTheCovers) {
    QWidget beneath(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    QPalette palette = beneath.palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 40));
    beneath.setPalette(palette);
    beneath.setAutoFillBackground(true);
    beneath.setGeometry(100, 120, 300, 200);
    beneath.show();
    ASSERT_TRUE(waitUntil([&] { return beneath.windowHandle() && beneath.windowHandle()->isExposed(); }));
    const QPoint at(180, 200);
    const QColor red(200, 30, 40);

    const std::unique_ptr<ScreenSource> remote = makeCoverExcludingSource(QRect(), {}, PrivacyCoverWindows::shared());
    ASSERT_TRUE(waitUntil([&] { return pixelAt(remote->capture(), at) == red; }));
    EXPECT_NE(remote->mechanism(), QStringLiteral("x11-composite")) << "no cover: the screen is read directly";

    ASSERT_EQ(screen_->start(false), PrivacyScreenStart::started);
    EXPECT_EQ(PrivacyCoverWindows::shared().windows().size(), 2u);
    const std::unique_ptr<ScreenSource> room = makeScreenSource(QRect());
    ASSERT_TRUE(waitUntil([&] { return pixelAt(room->capture(), at) == QColor(Qt::black); }))
        << "the covers hide the window on the screen";
    EXPECT_TRUE(remote->mayHaveChanged()) << "covers that came up change the next picture";
    EXPECT_EQ(pixelAt(remote->capture(), at), red);
    EXPECT_EQ(remote->mechanism(), QStringLiteral("x11-composite"));

    // The prompt shows on a cover: where the room's picture changes, the remote one does not
    // (away from the pointer, which both draw).
    const VideoPicture roomCovered = room->capture();
    const VideoPicture remoteCovered = remote->capture();
    localKeyPress();
    ASSERT_TRUE(waitUntil([&] { return screen_->authenticationWindow() != nullptr; }));
    const QRect monitor = screen_->authenticationWindow()->geometry();
    int promptPixels = 0;
    int leaked = 0;
    ASSERT_TRUE(waitUntil([&] {
        const VideoPicture roomNow = room->capture();
        const VideoPicture remoteNow = remote->capture();
        const QRect pointer(QCursor::pos() - QPoint(40, 40), QSize(80, 80));
        promptPixels = 0;
        leaked = 0;
        for (int y = monitor.top(); y <= monitor.bottom(); y += 3) {
            for (int x = monitor.left(); x <= monitor.right(); x += 3) {
                const QPoint p(x, y);
                if (!pointer.contains(p) && pixelAt(roomNow, p) != pixelAt(roomCovered, p)) {
                    ++promptPixels;
                    leaked += pixelAt(remoteNow, p) != pixelAt(remoteCovered, p) ? 1 : 0;
                }
            }
        }
        return promptPixels > 100;
    })) << "the room sees the prompt";
    EXPECT_EQ(leaked, 0) << "of " << promptPixels << " pixels of the prompt";
    EXPECT_EQ(pixelAt(remote->capture(), at), red);

    screen_->stop();
    EXPECT_TRUE(PrivacyCoverWindows::shared().windows().empty());
    const VideoPicture uncovered = remote->capture();
    EXPECT_EQ(pixelAt(uncovered, at), red);
    EXPECT_NE(remote->mechanism(), QStringLiteral("x11-composite"));
    // The screen's own last picture is from before the covers: the composed ones came between.
    EXPECT_FALSE(uncovered.changed) << "no change told against a picture the stream did not send last";
    EXPECT_TRUE(remote->capture().changed) << "the next one tells again";
}

TEST_F(PrivacyScreenOnDesktop, ALockByHandKeepsTheComputerAwakeWhileItsConsoleIsHere) {
    const std::vector<QString> both = {QString::fromLatin1(PowerAssertionApi::kPreventUserIdleDisplaySleep),
                                       QString::fromLatin1(PowerAssertionApi::kPreventUserIdleSystemSleep)};
    // A controller's request covers the displays but lets the computer sleep.
    ASSERT_EQ(screen_->start(false), PrivacyScreenStart::started);
    EXPECT_TRUE(power_->held.empty());
    // Locking by hand while it shows asks to keep awake.
    ASSERT_EQ(screen_->start(true, true), PrivacyScreenStart::started);
    EXPECT_EQ(power_->heldTypes(), both);
    EXPECT_TRUE(screen_->keepsAwake());

    // The console elsewhere (the system's own lock screen) may sleep; back here, awake again.
    screen_->setConsoleAvailable(false);
    EXPECT_TRUE(power_->held.empty());
    screen_->setConsoleAvailable(true);
    EXPECT_EQ(power_->heldTypes(), both);

    // Taking the second request fails: the first goes back, and the next change tries again.
    screen_->setConsoleAvailable(false);
    power_->failCreate[both[1]] = PowerAssertionApi::kNotPermitted;
    screen_->setConsoleAvailable(true);
    EXPECT_TRUE(power_->held.empty());
    EXPECT_FALSE(screen_->keepsAwake());
    screen_->setConsoleAvailable(false);
    screen_->setConsoleAvailable(true);
    EXPECT_EQ(power_->heldTypes(), both);

    // A release that fails is tried again at the next change; the screen's end gives all back.
    power_->failRelease = PowerAssertionApi::kError;
    screen_->setConsoleAvailable(false);
    EXPECT_EQ(power_->held.size(), 2u);
    power_->failRelease.reset();
    screen_->stop();
    EXPECT_TRUE(power_->held.empty());
    EXPECT_FALSE(screen_->keepsAwake());
}

TEST_F(PrivacyScreenOnDesktop, ALocalKeyBringsThePromptAndTheRightPasswordLiftsTheScreen) {
    ASSERT_EQ(screen_->start(true), PrivacyScreenStart::started);
    ASSERT_EQ(screen_->covers().size(), 2u);
    EXPECT_EQ(screen_->covers()[1]->geometry(), monitors_[1]);
    EXPECT_FALSE(attached(0));
    EXPECT_FALSE(attached(1));
    EXPECT_EQ(screen_->availability(), RemoteDesktopAvailability::privacyScreen);
    EXPECT_EQ(screen_->tapMode(), PrivacyTapMode::covered(true));
    // The session's input goes on while covered.
    EXPECT_TRUE(screen_->admitsInjectedPointer({PointerAction::leftDown, {10, 10}}));
    EXPECT_TRUE(screen_->routeInjectedKey({12, true}).has_value());

    // A held key asks once; its repeats and further presses wait until the screen took it up.
    localKeyPress();
    localKeyPress();
    ASSERT_TRUE(waitUntil([&] { return screen_->phase() == PrivacyScreen::Phase::prompt; }));
    PrivacyCoverWindow* prompt = screen_->authenticationWindow();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->prompting());
    EXPECT_TRUE(attached(0)) << "the keyboard comes back for the prompt";
    EXPECT_FALSE(attached(1)) << "the pointer stays away";
    EXPECT_EQ(screen_->availability(), RemoteDesktopAvailability::privacyAuthentication);
    EXPECT_EQ(screen_->tapMode().kind, PrivacyTapMode::Kind::password);
    // The remote user waits: presses are held back, marked releases still go.
    EXPECT_FALSE(screen_->admitsInjectedPointer({PointerAction::leftDown, {10, 10}}));
    EXPECT_TRUE(screen_->admitsInjectedPointer({PointerAction::leftUp, {10, 10}, 0, 1, true}));
    EXPECT_FALSE(screen_->routeInjectedKey({12, true}).has_value());

    ASSERT_TRUE(waitUntil([&] { return prompt->windowHandle() && prompt->windowHandle()->isExposed(); }));
    // The screen shows the prompt once the field is painted (it is light on the black cover).
    const QPoint field = prompt->passwordField()->mapTo(prompt, prompt->passwordField()->rect().center());
    QImage shot;
    EXPECT_TRUE(waitUntil([&] {
        shot = QGuiApplication::primaryScreen()
                   ->grabWindow(0, prompt->x(), prompt->y(), prompt->width(), prompt->height())
                   .toImage();
        return !shot.isNull() && shot.pixelColor(field).lightness() > 128;
    })) << "the prompt was never painted";
    ::brimvale::testing::keepScreenshot(shot, QStringLiteral("privacy-screen-prompt"));
    const QLabel* hint = prompt->findChild<QLabel*>(QStringLiteral("privacyCoverHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("Enter the login password for this computer."));
    const QRect hintArea(hint->mapTo(prompt, QPoint(0, 0)), hint->size());
    EXPECT_GE(::brimvale::testing::areaContrast(shot, hintArea).ratio, 4.5);

    // An empty password does nothing at all.
    submit(QString());
    EXPECT_EQ(password_->checks, 0);
    submit(QStringLiteral("wrong"));
    EXPECT_TRUE(prompt->passwordField()->text().isEmpty()) << "the field is emptied at once";
    ASSERT_TRUE(waitUntil([&] { return !prompt->feedback().isEmpty(); }));
    EXPECT_EQ(prompt->feedback(), QStringLiteral("Could not verify the login password."));
    // Too soon after the last check.
    submit(QStringLiteral("correct horse"));
    EXPECT_EQ(prompt->feedback(), QStringLiteral("Try again in a moment."));
    EXPECT_EQ(password_->checks, 1);

    now_ += std::chrono::seconds(3);
    prompt->passwordField()->setText(QStringLiteral("correct horse"));
    Q_EMIT prompt->passwordField()->returnPressed();
    ASSERT_TRUE(waitUntil([&] { return !screen_->isShowing(); }));
    EXPECT_TRUE(screen_->covers().empty());
    EXPECT_TRUE(attached(0));
    EXPECT_TRUE(attached(1));
    EXPECT_EQ(devices_->devices[0].master, 3);
    EXPECT_EQ(devices_->devices[1].master, 2);
    EXPECT_EQ(screen_->tapMode(), PrivacyTapMode::system());
}

TEST_F(PrivacyScreenOnDesktop, AfterFiveFailuresEachCheckWaitsAMinuteThenTwo) {
    ASSERT_EQ(screen_->start(true), PrivacyScreenStart::started);
    screen_->beginUnlock();
    ASSERT_TRUE(waitUntil([&] { return screen_->phase() == PrivacyScreen::Phase::prompt; }));
    PrivacyCoverWindow* prompt = screen_->authenticationWindow();
    for (int failure = 1; failure <= 5; ++failure) {
        submit(QStringLiteral("wrong"));
        ASSERT_TRUE(waitUntil([&] { return screen_->backoff().failures() == failure; }));
        now_ += std::chrono::seconds(3);
    }
    // Three seconds after the fifth failure: the minute is not over.
    submit(QStringLiteral("correct horse"));
    EXPECT_EQ(prompt->feedback(), QStringLiteral("Try again in a moment."));
    EXPECT_EQ(password_->checks, 5);
    now_ += std::chrono::seconds(57);
    submit(QStringLiteral("wrong"));
    ASSERT_TRUE(waitUntil([&] { return screen_->backoff().failures() == 6; }));
    now_ += std::chrono::seconds(61);
    submit(QStringLiteral("correct horse"));
    EXPECT_EQ(prompt->feedback(), QStringLiteral("Try again in a moment.")) << "the wait doubled";
    now_ += std::chrono::seconds(60);
    submit(QStringLiteral("correct horse"));
    ASSERT_TRUE(waitUntil([&] { return !screen_->isShowing(); }));
    EXPECT_EQ(screen_->backoff().failures(), 0);
}

TEST_F(PrivacyScreenOnDesktop, CancelOrALostMonitorEndsTheAttemptAndHoldsTheKeyboardAgain) {
    ASSERT_EQ(screen_->start(true), PrivacyScreenStart::started);
    screen_->beginUnlock();
    ASSERT_TRUE(waitUntil([&] { return screen_->phase() == PrivacyScreen::Phase::prompt; }));
    screen_->authenticationWindow()->cancelButton()->click();
    EXPECT_EQ(screen_->phase(), PrivacyScreen::Phase::covered);
    EXPECT_FALSE(attached(0));
    EXPECT_TRUE(screen_->routeInjectedKey({12, true}).has_value());

    screen_->beginUnlock();
    ASSERT_TRUE(waitUntil([&] { return screen_->phase() == PrivacyScreen::Phase::prompt; }));
    const QRect promptMonitor = screen_->authenticationWindow()->geometry();
    std::erase(monitors_, promptMonitor);
    screen_->layoutCovers();
    EXPECT_EQ(screen_->phase(), PrivacyScreen::Phase::covered);
    EXPECT_EQ(screen_->covers().size(), 1u);
    EXPECT_FALSE(attached(0));

    // The system's lock screen gets the devices back; the covers stay.
    screen_->setConsoleAvailable(false);
    EXPECT_TRUE(attached(0));
    EXPECT_TRUE(attached(1));
    EXPECT_EQ(screen_->tapMode(), PrivacyTapMode::system());
    screen_->beginUnlock();
    EXPECT_EQ(screen_->phase(), PrivacyScreen::Phase::covered) << "no unlock while the console is away";
    screen_->setConsoleAvailable(true);
    EXPECT_FALSE(attached(0));
    EXPECT_TRUE(screen_->isShowing());
}

TEST_F(PrivacyScreenOnDesktop, ASecureEntryHoldsTheSessionsKeysBack) {
    ASSERT_EQ(screen_->start(true), PrivacyScreenStart::started);
    const std::optional<KeyEvent> press = screen_->routeInjectedKey({12, true});
    ASSERT_TRUE(press.has_value());
    secure_ = true;
    EXPECT_EQ(screen_->availability(), RemoteDesktopAvailability::privacySecureInput);
    EXPECT_FALSE(screen_->routeInjectedKey({13, true}).has_value());
    // The key pressed before still comes up.
    EXPECT_TRUE(screen_->routeInjectedKey({12, false, false, false, 0, true}).has_value());
}

TEST_F(PrivacyScreenOnDesktop, StartsOnlyWithSomethingToCoverAndDevicesItCanHold) {
    monitors_.clear();
    EXPECT_EQ(screen_->start(true), PrivacyScreenStart::noDisplay);
    EXPECT_FALSE(screen_->isShowing());
    monitors_ = {QRect(0, 0, 640, 800)};
    devices_->failing = true;
    EXPECT_EQ(screen_->start(true), PrivacyScreenStart::unavailable);
    EXPECT_FALSE(screen_->isShowing());
    EXPECT_TRUE(attached(0));
    devices_->failing = false;
    EXPECT_EQ(screen_->start(true), PrivacyScreenStart::started);
    EXPECT_EQ(screen_->start(true), PrivacyScreenStart::started) << "already up";
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST_F(PrivacyScreenOnDesktop, SleepAndDarkDisplaysGiveTheKeepAwakeBackUntilBothAreOver) {
    auto session = std::make_shared<FakeLoginSessionSource>();
    HostDesktopAccess access(session, screen_.get());
    ASSERT_EQ(screen_->start(true, true), PrivacyScreenStart::started);
    ASSERT_TRUE(screen_->keepsAwake());

    // logind's PrepareForSleep(true), then the screen saver going active while asleep.
    Q_EMIT session->willSleep();
    EXPECT_FALSE(screen_->keepsAwake()) << "the system's sleep is not fought";
    Q_EMIT session->displaysDidSleep();
    Q_EMIT session->didWake();
    EXPECT_FALSE(screen_->keepsAwake()) << "the displays are still dark";
    Q_EMIT session->displaysDidWake();
    EXPECT_TRUE(screen_->keepsAwake()) << "both reasons over: awake again";
    EXPECT_EQ(access.state(), RemoteDesktopAvailability::privacyScreen) << "sleeping is not a lock";
}

TEST_F(PrivacyScreenOnDesktop, AControllersRequestShowsTheScreenOnceTheConsoleIsUsable) {
    auto session = std::make_shared<FakeLoginSessionSource>();
    session->state = LoginSessionState{true, true};  // locked
    HostDesktopAccess access(session, screen_.get());
    std::vector<RemoteDesktopAvailability> seen;
    access.onChange = [&seen](RemoteDesktopAvailability, RemoteDesktopAvailability now) { seen.push_back(now); };
    EXPECT_EQ(access.state(), RemoteDesktopAvailability::systemLocked);

    access.setPrivacyRequested(true);
    EXPECT_FALSE(screen_->isShowing()) << "not while the session is locked";
    EXPECT_EQ(access.showPrivacyScreen(), PrivacyScreenStart::unavailable);

    session->state = LoginSessionState{false, true};
    Q_EMIT session->screenUnlocked();
    EXPECT_TRUE(screen_->isShowing());
    EXPECT_TRUE(access.privacyScreenShowing());
    EXPECT_EQ(access.state(), RemoteDesktopAvailability::privacyScreen);
    EXPECT_FALSE(access.isBlocked()) << "control goes on behind the covers";

    // An unlock here blocks the controller until it ends.
    screen_->beginUnlock();
    EXPECT_EQ(access.state(), RemoteDesktopAvailability::privacyAuthentication);
    EXPECT_TRUE(access.isBlocked());
    screen_->cancelAuthentication();
    EXPECT_EQ(access.state(), RemoteDesktopAvailability::privacyScreen);

    // Locking the session hands the devices back and says so.
    session->state = LoginSessionState{true, true};
    Q_EMIT session->screenLocked();
    EXPECT_EQ(access.state(), RemoteDesktopAvailability::systemLocked);
    EXPECT_TRUE(attached(0));
    // Locked at the start, the unlock here, the lock now.
    EXPECT_EQ(access.interruption(), 3);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.back(), RemoteDesktopAvailability::systemLocked);
}

}  // namespace
}  // namespace brimvale
