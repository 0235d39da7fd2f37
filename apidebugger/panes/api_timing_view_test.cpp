/*
 * Checks how a response's timing turns into bars and labels. The first test calls the static
 * bars() with plain numbers and needs no widget. The second drives a live view from no timing to a
 * real one and looks its labels up by object name, so renaming those objects breaks it.
 */
#include "apidebugger/panes/api_timing_view.h"

#include "apidebugger/engine/testing/qt_print.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Bar = ApiTimingView::Bar;

// The list is read by position without a bounds check, so it needs all six phases in this order;
// durations are in seconds.
ApiTiming timingOf(std::vector<std::optional<double>> phases, double total) {
    ApiTiming timing;
    timing.dns = phases[0];
    timing.connect = phases[1];
    timing.tls = phases[2];
    timing.request = phases[3];
    timing.waiting = phases[4];
    timing.download = phases[5];
    timing.total = total;
    return timing;
}

TEST(ApiTimingBarsTest, BarsFollowThePhasesOnTheTotalsScale) {
    // Phases of 10, 20, 30, 40, 50 and 50 ms in 200 ms on a 400-wide track.
    const auto bars = ApiTimingView::bars(timingOf({0.01, 0.02, 0.03, 0.04, 0.05, 0.05}, 0.2), 400);
    ASSERT_EQ(bars.size(), 6u);
    // Scale is 400 / 0.2 s = 2000 per second: the third phase starts after 0.01 + 0.02 s, at 60,
    // and is 0.03 s, or 60, wide.
    const std::vector<Bar> expected = {{0, 20}, {20, 40}, {60, 60}, {120, 80}, {200, 100}, {300, 100}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(bars[i]);
        EXPECT_NEAR(bars[i]->x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(bars[i]->width, expected[i].width, 1e-9) << i;
    }

    // A reused connection: no name lookup or connect, no bar, and the rest starts at 0.
    const auto reused = ApiTimingView::bars(timingOf({std::nullopt, std::nullopt, std::nullopt, 0.0, 0.1, 0.1}, 0.2), 400);
    EXPECT_FALSE(reused[0]);
    EXPECT_FALSE(reused[1]);
    ASSERT_TRUE(reused[3]);
    EXPECT_EQ(*reused[3], (Bar{0, 2})) << "a present phase of 0 s is 2 wide";
    // Starts after the 0.1 s of waiting, at half the track.
    EXPECT_EQ(*reused[5], (Bar{200, 200}));

    // A total of 0: every present phase still shows, and no bar starts past the track's end.
    for (const auto& bar : ApiTimingView::bars(timingOf({0.0, 0.001, 0.0, 0.0, 0.0, 0.002}, 0), 300)) {
        ASSERT_TRUE(bar);
        EXPECT_GE(bar->width, 2);
        EXPECT_LE(bar->x, 300);
    }
}

TEST(ApiTimingViewTest, ShowsDashesForAbsentPhasesTheFactsAndTheUnavailableText) {
    ApiTimingView view;
    view.resize(640, 360);
    view.show();
    view.setResponse(std::nullopt);
    auto* unavailable = view.findChild<QLabel*>(QStringLiteral("apiTimingUnavailable"));
    ASSERT_NE(unavailable, nullptr);
    EXPECT_EQ(unavailable->text(), "Timing isn't available for this response.");

    ApiTiming timing = timingOf({std::nullopt, std::nullopt, std::nullopt, 0.001, 0.04, 0.012}, 0.06);
    timing.reusedConnection = true;
    timing.networkProtocol = QStringLiteral("http/1.1");
    timing.remoteAddress = QStringLiteral("127.0.0.1:8080");
    view.setResponse(timing);
    // Destroys widgets that were queued with deleteLater, so the count below sees just the labels
    // of the second response.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList durations;
    for (QLabel* label : view.findChildren<QLabel*>(QStringLiteral("apiTimingDuration"))) {
        durations << label->text();
    }
    // One dash each for the absent dns, connect and tls.
    EXPECT_EQ(durations.count(QStringLiteral("\u2014")), 3);
    EXPECT_NE(view.findChild<QLabel*>(QStringLiteral("apiTimingReused")), nullptr);
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        QCoreApplication::processEvents();
        view.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("api-debugger-timing.png"));
    }
}

}  // namespace
}  // namespace brimvale
