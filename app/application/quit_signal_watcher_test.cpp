/*
 * Raises real signals in the test process and checks that they arrive as quitRequested, in order,
 * through the event loop.
 */
#include "app/application/quit_signal_watcher.h"

#include "testing/support/wait_until.h"

#include <csignal>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

TEST(QuitSignalWatcher, TermAndInterruptBecomeQuitRequestsOnTheEventLoop) {
    QuitSignalWatcher watcher;
    ASSERT_TRUE(watcher.isWatching());
    std::vector<int> received;
    QObject::connect(&watcher, &QuitSignalWatcher::quitRequested,
                     [&](int number) { received.push_back(number); });

    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGINT), 0);
    // raise returns only after the handler has run, so both bytes already wait in the socket,
    // still unread.
    EXPECT_TRUE(received.empty()) << "nothing runs inside the signal handler";
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
}

}  // namespace
}  // namespace brimvale
