/*
 * Checks that shutdown runs the current action of each key once, and that an action may call back
 * into the registry while shutdown is running.
 */
#include "containers/tool/container_process_registry.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ContainerProcessRegistry, ShutdownRunsEveryStopOnceAndEmptiesTheRegistry) {
    ContainerProcessRegistry registry;
    QStringList stopped;
    // Replaced by the next add, so "a-old" must not show up in the result.
    registry.add(QStringLiteral("a"), [&] { stopped << QStringLiteral("a-old"); });
    registry.add(QStringLiteral("a"), [&] { stopped << QStringLiteral("a"); });
    registry.add(QStringLiteral("b"), [&] { stopped << QStringLiteral("b"); });
    registry.add(QStringLiteral("gone"), [&] { stopped << QStringLiteral("gone"); });
    registry.remove(QStringLiteral("gone"));

    registry.shutdown();
    stopped.sort();
    EXPECT_EQ(stopped, (QStringList{"a", "b"}));
    EXPECT_TRUE(registry.isEmpty());
    // The actions were taken out by the first call, so a second one finds none and the size stays
    // 2.
    registry.shutdown();
    EXPECT_EQ(stopped.size(), 2);
}

TEST(ContainerProcessRegistry, AStopActionMayUseTheRegistry) {
    ContainerProcessRegistry registry;
    bool ran = false;
    // A process that unregisters itself when stopped must not deadlock the shutdown.
    registry.add(QStringLiteral("self"), [&] {
        // The key has already gone by now; removing an unknown key does nothing.
        registry.remove(QStringLiteral("self"));
        ran = true;
    });
    registry.shutdown();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace brimvale
