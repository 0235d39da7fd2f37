#include "platform/display/monitor_list.h"

#include "platform/capture/x11_test_screen.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(X11MonitorList, ListsTheScreensOwnMonitor) {
    X11TestScreen screen(QSize(800, 600));
    const auto monitors = readMonitors(screen.displayName());
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(monitors[0].geometry, QRect(0, 0, 800, 600));
    EXPECT_NE(monitors[0].id, 0u);
    EXPECT_FALSE(monitors[0].name.isEmpty());
}

TEST(X11MonitorList, IsEmptyWithoutAServer) {
    EXPECT_TRUE(readMonitors(":65000").empty());
}

}  // namespace
}  // namespace brimvale
