// The privacy screen's covers on a desktop of their own (testing/desktop/with-desktop): one cover
// per RandR monitor, and a click injected through XTEST passes through a cover to the window
// beneath.
#include "remote/host_controller/privacy_covers.h"

#include "platform/display/monitor_list.h"
#include "platform/input/input_injector.h"
#include "testing/support/wait_until.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

class ClickLog : public QWidget {
public:
    QStringList seen;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        seen << QStringLiteral("press %1,%2").arg(event->position().toPoint().x()).arg(event->position().toPoint().y());
    }
};

bool setMonitor(const QString& name, const QString& geometry) {
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), name, geometry, QStringLiteral("none")});
    return xrandr.waitForFinished(20000) && xrandr.exitCode() == 0;
}

TEST(PrivacyCoversOnDesktop, EachMonitorGetsOneCoverAndAnInjectedClickReachesTheWindowBeneath) {
    ASSERT_TRUE(setMonitor(QStringLiteral("left"), QStringLiteral("640/170x800/210+0+0")));
    ASSERT_TRUE(setMonitor(QStringLiteral("right"), QStringLiteral("640/170x800/210+640+0")));
    std::vector<QRect> set;
    for (const Monitor& monitor : readMonitors()) {
        if (!monitor.automatic) {
            set.push_back(monitor.geometry);
        }
    }
    ASSERT_EQ(set, (std::vector<QRect>{QRect(0, 0, 640, 800), QRect(640, 0, 640, 800)}));

    ClickLog beneath;
    beneath.setGeometry(100, 100, 300, 300);
    beneath.show();
    ASSERT_TRUE(waitUntil([&] { return beneath.windowHandle() && beneath.windowHandle()->isExposed(); }));

    PrivacyCovers covers([&set] { return set; });
    ASSERT_TRUE(covers.show());
    ASSERT_EQ(covers.covers().size(), 2u);
    EXPECT_EQ(covers.covers()[0].second, set[0]);
    EXPECT_EQ(covers.covers()[1].second, set[1]);
    for (const auto& [cover, rect] : covers.covers()) {
        EXPECT_TRUE(waitUntil([cover = cover] { return cover->windowHandle() && cover->windowHandle()->isExposed(); }));
    }
    // The cover is on top: the screen shows black where the window beneath is.
    const QPointF at = beneath.mapToGlobal(QPoint(40, 60));
    EXPECT_TRUE(waitUntil([&] {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
        return !shot.isNull() && shot.pixelColor(0, 0) == QColor(Qt::black);
    }));
    const std::unique_ptr<InputInjector> injector = makeInputInjector();
    injector->postPointer({PointerAction::leftDown, at, 0, 1, false});
    injector->postPointer({PointerAction::leftUp, at, 0, 1, true});
    ASSERT_TRUE(waitUntil([&] { return !beneath.seen.isEmpty(); })) << "the click was swallowed by the cover";
    EXPECT_EQ(beneath.seen.front(), QStringLiteral("press 40,60"));

    covers.hide();
    EXPECT_FALSE(covers.isShowing());
}

}  // namespace
}  // namespace brimvale
