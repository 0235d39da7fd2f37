#include "sharing/input/capture/monitor_sharing_displays.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Kind = SharingDisplay::Kind;

TEST(MonitorSharingDisplays, PrimaryFirstConnectorKindsAndUnusableMonitorsLeftOut) {
    struct Case {
        const char* what;
        std::vector<Monitor> monitors;
        std::vector<SharingDisplay> expected;
    };
    const std::vector<Case> cases = {
        {"no monitors", {}, {}},
        {"the primary moves first, the rest go left to right",
         {{1, QStringLiteral("HDMI-1"), QRect(1920, 0, 2560, 1440), false, true},
          {2, QStringLiteral("eDP-1"), QRect(0, 0, 1920, 1080), true, true},
          {3, QStringLiteral("DP-2"), QRect(-1280, 0, 1280, 1024), false, true}},
         {{QRectF(0, 0, 1920, 1080), Kind::builtIn},
          {QRectF(-1280, 0, 1280, 1024), Kind::external},
          {QRectF(1920, 0, 2560, 1440), Kind::external}}},
        {"LVDS is built in; a monitor a client named is external",
         {{1, QStringLiteral("LVDS1"), QRect(0, 0, 1366, 768), false, true},
          {2, QStringLiteral("left"), QRect(1366, 0, 640, 800), false, false}},
         {{QRectF(0, 0, 1366, 768), Kind::builtIn}, {QRectF(1366, 0, 640, 800), Kind::external}}},
        {"an empty monitor and a second one on the same rectangle go",
         {{1, QStringLiteral("a"), QRect(0, 0, 800, 600), false, false},
          {2, QStringLiteral("b"), QRect(800, 0, 0, 600), false, false},
          {3, QStringLiteral("c"), QRect(0, 0, 800, 600), false, false}},
         {{QRectF(0, 0, 800, 600), Kind::external}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(monitorSharingDisplays(c.monitors).displays(), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace brimvale
