#include "remote/host_controller/host_desktop_access.h"

#include "core/launch.h"
#include "platform/power/login_session_source.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A coroutine of its own: a lambda coroutine's captures die with the lambda, before it resumes.
QCoro::Task<> markWhenUsable(HostDesktopAccess* access, bool* usable) {
    co_await access->waitUntilUsable();
    *usable = true;
}

TEST(HostDesktopAccessTest, ALockedOrBackgroundSessionBlocksAndCountsOneInterruption) {
    auto session = std::make_shared<FakeLoginSessionSource>();
    HostDesktopAccess access(session);
    std::vector<std::pair<RemoteDesktopAvailability, RemoteDesktopAvailability>> changes;
    access.onChange = [&](RemoteDesktopAvailability from, RemoteDesktopAvailability to) {
        changes.emplace_back(from, to);
    };
    EXPECT_EQ(access.state(), RemoteDesktopAvailability::available);

    bool usable = false;
    session->state = LoginSessionState{true, true};
    Q_EMIT session->screenLocked();
    EXPECT_EQ(access.state(), RemoteDesktopAvailability::systemLocked);
    launch(markWhenUsable(&access, &usable), [](std::exception_ptr) {});
    session->state = LoginSessionState{false, false};
    Q_EMIT session->sessionDidResignActive();
    EXPECT_FALSE(usable);
    EXPECT_EQ(access.interruption(), 1) << "one interruption, however many reasons";

    session->state = LoginSessionState{false, true};
    Q_EMIT session->sessionDidBecomeActive();
    EXPECT_TRUE(::brimvale::testing::waitUntil([&] { return usable; }));
    EXPECT_EQ(access.state(), RemoteDesktopAvailability::available);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].second, RemoteDesktopAvailability::available);

    // No login session at all (a bare X server): usable.
    HostDesktopAccess bare(nullptr);
    EXPECT_EQ(bare.state(), RemoteDesktopAvailability::available);
}

}  // namespace
}  // namespace brimvale
