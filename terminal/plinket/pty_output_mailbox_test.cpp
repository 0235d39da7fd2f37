/*
 * Checks that the mailbox asks for one delivery per run of batches and that no byte is lost,
 * doubled or reordered, also with a writing thread racing the taking one.
 */
#include "terminal/plinket/pty_output_mailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace brimvale {
namespace {

TEST(PtyOutputMailbox, BatchesWhileADeliveryIsQueuedJoinIt) {
    PtyOutputMailbox mailbox;
    EXPECT_TRUE(mailbox.put("one "));
    EXPECT_FALSE(mailbox.put("two "));
    EXPECT_FALSE(mailbox.put("three"));
    EXPECT_EQ(mailbox.take(), QByteArray("one two three"));
    EXPECT_EQ(mailbox.take(), QByteArray());
    EXPECT_TRUE(mailbox.put("four")) << "after a take the next batch needs a delivery of its own";
    EXPECT_EQ(mailbox.take(), QByteArray("four"));
}

TEST(PtyOutputMailbox, EveryByteIsDeliveredOnceInOrderAcrossThreads) {
    PtyOutputMailbox mailbox;
    QByteArray expected;
    for (int i = 0; i < 20000; ++i) {
        expected += QByteArray::number(i) + ',';
    }
    // Stands in for the event queue: every put that returns true adds one delivery, and the loop
    // below takes once for each.
    std::atomic<int> deliveries = 0;
    std::thread reader([&] {
        for (int i = 0; i < 20000; ++i) {
            if (mailbox.put(QByteArray::number(i) + ',')) {
                ++deliveries;
            }
        }
    });
    QByteArray received;
    int taken = 0;
    while (received.size() < expected.size()) {
        // Each queued delivery takes once; a take with nothing queued finds what a put left.
        if (taken < deliveries.load()) {
            received += mailbox.take();
            ++taken;
        }
    }
    reader.join();
    // The loop has all the bytes by now, so this must add nothing; anything delivered twice would
    // fail the comparison.
    received += mailbox.take();
    EXPECT_EQ(received, expected);
}

}  // namespace
}  // namespace brimvale
