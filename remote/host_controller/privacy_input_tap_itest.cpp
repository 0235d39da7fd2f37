// The privacy tap on the raw input of a real X server (with-desktop: Xvfb and icewm): the
// injector's XTEST devices, as the server lists them, are the session's own; input from any other
// device on the covers asks for the password prompt, once until the screen has taken it up.
#include "remote/host_controller/privacy_input_tap.h"

#include "platform/input/input_injector.h"
#include "platform/input/local_input_devices.h"
#include "testing/support/wait_until.h"

#include <QPointF>

#include <atomic>
#include <chrono>
#include <set>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using ::brimvale::testing::waitUntil;

// Presses and lets go of the left button in the middle of the screen.
void click(InputInjector& injector) {
    injector.postPointer({.action = PointerAction::moved, .at = QPointF(300, 300)});
    injector.postPointer({.action = PointerAction::leftDown, .at = QPointF(300, 300)});
    injector.postPointer({.action = PointerAction::leftUp, .at = QPointF(300, 300), .releaseMarker = true});
}

struct Requests {
    std::atomic<int> unlock{0};
    std::atomic<int> events{0};
};

// The real listener, counting what it has handed on, so a test can wait for events to be read.
class CountingListener final : public RawInputListener {
public:
    explicit CountingListener(std::atomic<int>& count) : inner_(makeRawInputListener()), count_(count) {}
    bool start(std::function<void(const RawInputEvent&)> handler) override {
        return inner_->start([this, handler = std::move(handler)](const RawInputEvent& event) {
            handler(event);
            ++count_;
        });
    }
    void stop() override { inner_->stop(); }
    bool isRunning() const override { return inner_->isRunning(); }

private:
    std::unique_ptr<RawInputListener> inner_;
    std::atomic<int>& count_;
};

TEST(PrivacyInputTapOnDesktop, TheSessionsOwnDevicesAreToldApartFromEveryOtherDevice) {
    const std::unique_ptr<InputInjector> injector = makeInputInjector();
    const std::vector<std::uint16_t> tag = injector->sessionInputTag();
    ASSERT_FALSE(tag.empty()) << "the server lists no XTEST devices";

    // The session's devices: its click on the covers asks for nothing.
    Requests own;
    PrivacyInputTap session(std::make_unique<CountingListener>(own.events),
                            std::set<std::uint16_t>(tag.begin(), tag.end()),
                            [&own](PrivacyInputTap::Action action, QUuid) {
                                own.unlock += action == PrivacyInputTap::Action::requestUnlock ? 1 : 0;
                            });
    session.setMode(PrivacyTapMode::covered(true));
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(session.isEnabled());

    // A tap that knows no devices as the session's: the same click is someone in the room.
    Requests local;
    PrivacyInputTap room(std::make_unique<CountingListener>(local.events), {},
                         [&local](PrivacyInputTap::Action action, QUuid) {
                             local.unlock += action == PrivacyInputTap::Action::requestUnlock ? 1 : 0;
                         });
    room.setMode(PrivacyTapMode::covered(true));
    ASSERT_TRUE(room.start());

    // The listeners select their events on their own connections; give them a moment to be
    // reading before the first event, then click until the room's tap has heard one.
    ASSERT_TRUE(waitUntil(
        [&] {
            click(*injector);
            return local.unlock.load() > 0;
        },
        20s))
        << "the raw events of the server's devices never reached the tap";
    const int before = local.events.load();
    for (int i = 0; i < 3; ++i) {
        click(*injector);
    }
    ASSERT_TRUE(waitUntil([&] { return local.events.load() >= before + 6; }, 20s))
        << "three more clicks read";
    EXPECT_EQ(local.unlock.load(), 1) << "asked once until the screen takes the request up";
    ASSERT_TRUE(waitUntil([&] { return own.events.load() >= 6; }, 20s))
        << "the session's tap reads the clicks too";
    EXPECT_EQ(own.unlock.load(), 0) << "the session's own input never asks for the prompt";

    room.clearUnlockRequest();
    ASSERT_TRUE(waitUntil(
        [&] {
            click(*injector);
            return local.unlock.load() == 2;
        },
        20s))
        << "after the screen took it up, the next press asks again";
    session.stop();
    room.stop();
    EXPECT_FALSE(session.isEnabled());
}

}  // namespace
}  // namespace brimvale
