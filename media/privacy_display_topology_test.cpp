#include "media/privacy_display_topology.h"

#include "displays/relay_monitor_replies_for_tests.h"

#include "platform/capture/x11_test_screen.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Ids = std::set<std::uint32_t>;
using Map = std::map<std::uint32_t, std::uint32_t>;

TEST(PrivacyDisplayTopology, ChoosesOnePhysicalDisplayPerPicture) {
    struct Case {
        const char* name;
        Ids screens;
        Ids own;
        std::optional<Ids> online;
        Map mirrors;
        Map bySource;
        bool complete;
    };
    const Case cases[] = {
        {"two physical displays", {1, 2}, {}, Ids{1, 2}, {}, {{1, 1}, {2, 2}}, true},
        {"3 mirrors 2", {1, 2}, {}, Ids{1, 2, 3}, {{3, 2}}, {{1, 1}, {2, 2}}, true},
        {"the physical source overwrites its mirror", {5}, {}, Ids{1, 5}, {{1, 5}}, {{5, 5}}, true},
        {"a virtual source is stood for by its lowest physical mirror", {9}, {9}, Ids{3, 4, 9}, {{3, 9}, {4, 9}},
         {{9, 3}}, true},
        {"an own display never stands for a source", {1, 9}, {9}, Ids{1, 9}, {}, {{1, 1}}, true},
        {"an online display without a screen", {1}, {}, Ids{1, 2}, {}, {{1, 1}, {2, 2}}, false},
        {"no online list", {1, 2, 9}, {9}, std::nullopt, {}, {{1, 1}, {2, 2}}, false},
    };
    for (const Case& c : cases) {
        const PrivacyDisplayTopology topology = PrivacyDisplayTopology::make(c.screens, c.own, c.online, c.mirrors);
        EXPECT_EQ(topology.physicalDisplayBySource, c.bySource) << c.name;
        EXPECT_EQ(topology.complete, c.complete) << c.name;
        Ids sources;
        for (const auto& [source, display] : c.bySource) {
            sources.insert(source);
        }
        EXPECT_EQ(topology.physicalSources, sources) << c.name;
        EXPECT_EQ(topology.mirrorSources, c.online ? c.mirrors : Map{}) << c.name;
    }
}

void setRandrMonitor(const QByteArray& display, const QString& name, const QString& geometry, const QString& output) {
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"),
                 {"-display", QString::fromLatin1(display), "--setmonitor", name, geometry, output});
    ASSERT_TRUE(xrandr.waitForFinished(30000));
    ASSERT_EQ(xrandr.exitCode(), 0) << xrandr.readAllStandardError().toStdString();
}

// A second monitor over the first one's rectangle is a mirror: one picture, offered once; our own
// monitor is never offered.
TEST(PrivacyDisplayTopology, UnderXvfbMirrorsShowOnceAndOwnMonitorsNever) {
    X11TestScreen screen(QSize(2560, 800));
    setRandrMonitor(screen.displayName(), QStringLiteral("Left"), QStringLiteral("1280/339x800/212+0+0"),
               QStringLiteral("screen"));
    setRandrMonitor(screen.displayName(), QStringLiteral("Copy"), QStringLiteral("1280/339x800/212+0+0"),
               QStringLiteral("none"));
    setRandrMonitor(screen.displayName(), QStringLiteral("Brimvale-42560001"), QStringLiteral("1280/339x800/212+1280+0"),
               QStringLiteral("none"));

    const DisplayLayout layout = currentDisplayLayout(screen.displayName());
    std::vector<QString> screenNames;
    for (const auto& [source, monitor] : layout.screens) {
        screenNames.push_back(monitor.name);
    }
    std::sort(screenNames.begin(), screenNames.end());
    EXPECT_TRUE(std::find(screenNames.begin(), screenNames.end(), QStringLiteral("Copy")) == screenNames.end())
        << "a mirror has no screen of its own";
    EXPECT_TRUE(layout.topology.complete);

    const auto physical = physicalDisplayScreens(screen.displayName());
    std::vector<QString> offered;
    for (const auto& [id, monitor] : physical) {
        offered.push_back(monitor.name);
        EXPECT_EQ(monitor.geometry.width(), 1280);
    }
    EXPECT_EQ(offered, std::vector<QString>{QStringLiteral("Left")});
    EXPECT_TRUE(std::find(offered.begin(), offered.end(), QStringLiteral("Brimvale-42560001")) == offered.end());
}

// A controller is shown each display by its monitor's own name, as Display Settings show it, and
// a display without one by its place: never by the output that shows it ("DUMMY0").
TEST(PhysicalDisplayNames, AMonitorsOwnNameElseItsPlace) {
    EXPECT_EQ(physicalDisplayNames(std::vector<QByteArray>{relayEdid("Studio 27"), QByteArray(),
                                                           relayEdid({}), QByteArray(128, '\xAB')}),
              (std::vector<QString>{QStringLiteral("Studio 27"), QStringLiteral("Display 2"),
                                    QStringLiteral("Display 3"), QStringLiteral("Display 4")}));

    X11TestScreen screen(QSize(1280, 800));
    const auto physical = physicalDisplayScreens(screen.displayName());
    ASSERT_EQ(physical.size(), 1u);
    EXPECT_EQ(physical.front().second.name, QStringLiteral("screen")) << "Xvfb's output, which has no EDID";
    EXPECT_EQ(physicalDisplayNames(physical, screen.displayName()),
              std::vector<QString>{QStringLiteral("Display 1")});
}

}  // namespace
}  // namespace brimvale
