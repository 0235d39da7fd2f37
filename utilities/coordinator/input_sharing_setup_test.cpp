/*
 * Checks that the coordinator asks its session factory for an input-sharing session on first use
 * and not before, and that a screen lock or a sign-out then brings that session back to idle.
 * SharingParts builds a real session over fakes and counts how often the factory runs. Two
 * coordinators share one test world: the first is locked, signed out and shut down without asking
 * for a session, the second asks twice and gets the same one. The login source and the account
 * drive both, so the order of the signals and the sign-ins matters.
 */
#include "utilities/coordinator/utilities_coordinator.h"

#include "platform/input/fake_input_injector.h"
#include "sharing/input/capture/fake_input_sharing_capture.h"
#include "sharing/input/capture/input_sharing_receiver.h"
#include "sharing/input/session/input_sharing_session.h"
#include "utilities/coordinator/coordinator_test_world.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Mode = InputSharingSession::Mode;
using testing::CoordinatorWorld;
using testing::waitUntil;

// Keeps the bytes in memory. Nothing is stored until the first write, and remove() returns to that
// state, which differs from having stored an empty array.
class MemoryItem : public SecureDataStore {
public:
    std::optional<QByteArray> read() override { return data; }
    void write(const QByteArray& bytes) override { data = bytes; }
    void remove() override { data.reset(); }
    std::optional<QByteArray> data;
};

// Reports permission as granted and ignores the other calls, so nothing ever connects through it.
class IdleRadio : public InputSharingRadio {
public:
    Authorization authorization() const override { return Authorization::allowedAlways; }
    void startHosting() override {}
    void startBrowsing() override {}
    void accept() override {}
    void connect(const QUuid&) override {}
    void stopAccepting() override {}
    void stop() override {}
};

// The session the coordinator puts together, over an idle radio, counted as it is made.
struct SharingParts {
    // Members are destroyed in reverse order, so the session goes before the radio, receiver and
    // defaults it was given pointers to. `home` must likewise precede `defaults`, and `injector`
    // the receiver that takes its address.
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.ini"))};
    IdleRadio radio;
    FakeInputInjector injector;
    InputSharingReceiver receiver{
        {&injector, [] { return SharingDisplays::fromFrames({QRectF(0, 0, 800, 600)}); }}};
    std::unique_ptr<InputSharingSession> session;
    int made = 0;

    // Each call replaces `session`, which would leave references to the earlier one dangling; the
    // count shows whether that happened.
    InputSharingSession& make() {
        ++made;
        InputSharingSession::Dependencies dependencies;
        dependencies.radio = &radio;
        dependencies.receiver = &receiver;
        dependencies.capture = std::make_unique<FakeInputSharingCapture>();
        dependencies.eventAccess = {[] { return true; }, [] { return true; }, [] {}, [] {}};
        dependencies.codes = std::make_shared<InputSharingCodeStore>(std::make_shared<MemoryItem>(),
                                                                     std::make_shared<MemoryItem>(), [] {});
        dependencies.uptime = [] { return 1000.0; };
        dependencies.defaults = &defaults;
        dependencies.currentDisplays = [] { return SharingDisplays::fromFrames({QRectF(0, 0, 800, 600)}); };
        // Delayed work is dropped and the clock above stands still at 1000, so no timeout passed
        // through here can change the mode behind the test's back.
        dependencies.after = [](int, std::function<void()>) {};
        session = std::make_unique<InputSharingSession>(std::move(dependencies));
        return *session;
    }
};

TEST(InputSharingSetup, TheSessionIsMadeOnceOnFirstUseAndStoppedOnLockAndSignOut) {
    SharingParts parts;
    CoordinatorWorld world;
    // The world's coordinator was made without a session factory; this one has one.
    UtilitiesCoordinator::Dependencies dependencies;
    dependencies.account = &world.account;
    dependencies.settings = &world.settings;
    dependencies.history = &world.history;
    dependencies.recorder = world.recorder.get();
    dependencies.selection = world.selection.get();
    dependencies.screenshot = world.screenshot.get();
    dependencies.pasteboard = &world.pasteboard;
    dependencies.panels = &world.panels;
    dependencies.annotation = &world.annotation;
    dependencies.desktop = &world.desktop;
    dependencies.captureWindows = &world.captureWindows;
    FakeLoginSessionSource login;
    dependencies.loginSession = &login;
    // Captures `parts` by reference, which holds because `parts` is declared before both
    // coordinators and so outlives them.
    dependencies.inputSharingSession = [&parts]() -> InputSharingSession& { return parts.make(); };
    UtilitiesCoordinator coordinator(std::move(dependencies));
    world.signIn();

    // Lock, sign-out and shutdown in turn. With no session stored, stopInputSharing() returns
    // without calling the factory, so the count stays 0.
    Q_EMIT login.screenLocked();
    world.account.setOwner(std::nullopt);
    coordinator.shutdown();
    EXPECT_EQ(parts.made, 0) << "lock, sign-out and shutdown make no session";

    // Filled by position, so a field added in the middle of Dependencies shifts what follows; the
    // null pointer holds the place before the login source.
    UtilitiesCoordinator second(
        UtilitiesCoordinator::Dependencies{&world.account,
                                           &world.settings,
                                           &world.history,
                                           world.recorder.get(),
                                           world.selection.get(),
                                           world.screenshot.get(),
                                           &world.pasteboard,
                                           &world.panels,
                                           &world.annotation,
                                           &world.desktop,
                                           &world.captureWindows,
                                           nullptr,
                                           &login,
                                           [&parts]() -> InputSharingSession& { return parts.make(); },
                                           {},
                                           {}});
    // The owner was cleared above, so the second coordinator needs a new sign-in.
    world.signIn();
    InputSharingSession& session = second.inputSharingSession();
    // The first call stored the session's address; this one returns it without going to the
    // factory.
    EXPECT_EQ(&second.inputSharingSession(), &session);
    EXPECT_EQ(parts.made, 1);
    session.begin(Mode::hosting);
    ASSERT_EQ(session.mode(), Mode::hosting);
    session.begin(Mode::browsing);
    EXPECT_FALSE(second.inputSharingConnected()) << "hosting and browsing are not connected";

    // The session is expected to be idle as soon as the signal returns, with the text that
    // stopInputSharing() passes to stop().
    Q_EMIT login.screenLocked();
    EXPECT_EQ(session.mode(), Mode::idle);
    EXPECT_EQ(session.status(), InputSharingSession::chooseText());
    // Started again so that signing out has something to stop. The stop is waited for here, unlike
    // the one after the lock.
    session.begin(Mode::hosting);
    world.account.setOwner(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return session.mode() == Mode::idle; })) << "signing out stops it too";
    EXPECT_EQ(parts.made, 1);
}

}  // namespace
}  // namespace brimvale
