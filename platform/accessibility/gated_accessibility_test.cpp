#include "platform/accessibility/gated_accessibility.h"

#include "platform/accessibility/fake_accessibility.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

TEST(GatedAccessibility, ReachesTheTreeUntilClosedAndNothingAfter) {
    FakeAccessibility tree;
    const int app = tree.add(-1, QStringLiteral("AXApplication"), std::nullopt, 42);
    const int button = tree.add(app, QStringLiteral("AXButton"), QRectF(10, 10, 20, 20), 42);
    tree.set(button, QStringLiteral("AXTitle"), QStringLiteral("Dictate"));
    tree.node(button).actions = {QStringLiteral("AXPress")};
    tree.node(button).settable = {QStringLiteral("AXTitle")};
    const AccessibleElement element = tree.element(button);
    GatedAccessibility gate(tree);
    EXPECT_EQ(gate.mechanism(), QStringLiteral("fake"));

    EXPECT_TRUE(gate.isTrusted());
    EXPECT_FALSE(gate.applicationElement(42).isNull());
    EXPECT_EQ(accessibleAs<QString>(gate.attribute(element, QStringLiteral("AXTitle"))),
              QStringLiteral("Dictate"));
    EXPECT_EQ(gate.performAction(element, QStringLiteral("AXPress")), AccessibilityStatus::success);
    const int readsWhileOpen = tree.reads();

    gate.close();
    EXPECT_TRUE(gate.isClosed());
    EXPECT_FALSE(gate.isTrusted());
    EXPECT_TRUE(gate.applicationElement(42).isNull());
    EXPECT_EQ(gate.attribute(element, QStringLiteral("AXTitle")), std::nullopt);
    const auto batch = gate.attributes(element, {QStringLiteral("AXRole"), QStringLiteral("AXTitle")});
    ASSERT_EQ(batch.size(), 2U) << "one answer per name, as the callers index them";
    EXPECT_FALSE(batch[0] || batch[1]);
    EXPECT_FALSE(gate.isSettable(element, QStringLiteral("AXTitle")));
    EXPECT_EQ(gate.setAttribute(element, QStringLiteral("AXTitle"), QStringLiteral("x")),
              AccessibilityStatus::invalidElement);
    EXPECT_EQ(gate.actionNames(element), std::nullopt);
    EXPECT_EQ(gate.performAction(element, QStringLiteral("AXPress")), AccessibilityStatus::invalidElement);
    EXPECT_EQ(gate.elementAtPosition(tree.element(app), QPointF(15, 15)), std::nullopt);
    EXPECT_EQ(gate.processID(element), std::nullopt);
    EXPECT_EQ(tree.reads(), readsWhileOpen) << "a closed gate let a read through";
    EXPECT_EQ(accessibleAs<QString>(tree.attribute(element, QStringLiteral("AXTitle"))),
              QStringLiteral("Dictate"))
        << "a closed gate wrote";
    gate.close();  // a second close changes nothing and does not wait
}

// A read in flight on another thread when the owner closes: close() returns only after that
// read has returned, and the reader's next read gets nothing.
TEST(GatedAccessibility, ClosingWaitsForTheReadInFlight) {
    FakeAccessibility tree;
    const int app = tree.add(-1, QStringLiteral("AXApplication"), std::nullopt, 42);
    tree.set(app, QStringLiteral("AXTitle"), QStringLiteral("Assistant"));
    std::atomic<bool> reading{false};
    // Set by the read itself as it leaves the tree: the reader's own flag after the call would be
    // set only after the gate let go, so a close() in between would seem early.
    std::atomic<bool> readReturned{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    tree.onRead = [&](int, const QString&) {
        reading = true;
        released.wait_for(5s);
        readReturned = true;
    };
    GatedAccessibility gate(tree);
    const AccessibleElement element = tree.element(app);
    std::optional<AccessibleValue> second = QString();
    std::thread reader([&] {
        gate.attribute(element, QStringLiteral("AXTitle"));
        second = gate.attribute(element, QStringLiteral("AXTitle"));
    });
    while (!reading) {
        std::this_thread::yield();
    }
    std::atomic<bool> closed{false};
    std::thread closer([&] {
        gate.close();
        closed = true;
        EXPECT_TRUE(readReturned) << "close() returned while a read was still in the tree";
    });
    // The closer has time to reach close() while the read is held (should it return early, the
    // check in its thread fails whenever it does).
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(closed);
    release.set_value();
    closer.join();
    reader.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(second, std::nullopt) << "a read after the close reached the tree";
}

}  // namespace
}  // namespace brimvale
