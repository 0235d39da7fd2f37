/*
 * The tests operate the real child widgets, found by object name, and check the resulting
 * configuration, texts and visibility. The object names and row orders set in build() are thus
 * part of what they depend on.
 */
#include "media/stream_quality_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Gives null when no child has both this type and this name, which the test without HEVC uses to
// prove that the codec menu is absent.
template <typename T>
T* find(QWidget& root, const char* name) {
    return root.findChild<T*>(QLatin1String(name));
}

// Sets two fields and leaves the rest at their defaults; the 4.00 Mbps expected below is such a
// default.
SessionConfiguration configuration(VideoQuality quality, CaptureSelection selection) {
    SessionConfiguration c;
    c.quality = quality;
    c.selection = selection;
    return c;
}

TEST(StreamQualityControls, CustomQualityShowsTheBitRateAndTheResolutionOnlyOutsideSplitLayouts) {
    StreamQualityControls split(configuration(VideoQuality::custom, CaptureSelection::appPanels), true, false);
    // isVisible() is false for children of a window that has not been shown, so the checks need
    // this call first.
    split.show();
    EXPECT_TRUE(find<QSlider>(split, "bitRateSlider")->isVisible());
    EXPECT_FALSE(find<QComboBox>(split, "resolutionPicker")->isVisible());
    EXPECT_EQ(find<QLabel>(split, "qualityDescription")->text(),
              QStringLiteral("Split layouts retain full resolution. Quality changes only the bitrate."));

    StreamQualityControls window(configuration(VideoQuality::custom, CaptureSelection::window), true, false);
    window.show();
    EXPECT_TRUE(find<QComboBox>(window, "resolutionPicker")->isVisible());
    EXPECT_EQ(find<QLabel>(window, "bitRateValue")->text(), QStringLiteral("4.00 Mbps"));
}

TEST(StreamQualityControls, EditsTheConfigurationThroughItsControls) {
    StreamQualityControls controls(configuration(VideoQuality::balanced, CaptureSelection::window), true, false);
    controls.show();
    QSignalSpy changed(&controls, &StreamQualityControls::configurationChanged);
    // Row 3 is custom.
    find<QComboBox>(controls, "qualityPicker")->setCurrentIndex(3);
    EXPECT_EQ(controls.configuration().quality, VideoQuality::custom);
    // 34 steps of 0.25 Mbps make 8.5 Mbps.
    find<QSlider>(controls, "bitRateSlider")->setValue(34);
    EXPECT_DOUBLE_EQ(controls.configuration().customBitRateMbps, 8.5);
    EXPECT_EQ(find<QLabel>(controls, "bitRateValue")->text(), QStringLiteral("8.50 Mbps"));
    find<QComboBox>(controls, "resolutionPicker")->setCurrentIndex(1);
    EXPECT_EQ(controls.configuration().videoScale, VideoScale::threeQuarters);
    // Opening the details emits detailsExpandedChanged, not configurationChanged, so the click
    // adds nothing to the spy's count.
    QTest::mouseClick(find<QToolButton>(controls, "streamDetailsToggle"), Qt::LeftButton);
    EXPECT_TRUE(controls.detailsExpanded());
    find<QComboBox>(controls, "codecPicker")->setCurrentIndex(1);
    EXPECT_FALSE(controls.configuration().preferHEVC);
    // One signal each for quality, bit rate, resolution and codec. A higher count would mean that
    // refresh() had let its own writes through as edits.
    EXPECT_EQ(changed.count(), 4);
}

TEST(StreamQualityControls, WithoutHevcTheDetailsHoldOnlyTheBandwidthNote) {
    StreamQualityControls controls(configuration(VideoQuality::high, CaptureSelection::display), false, false);
    // Expanded before the window is shown, so the state has to carry over into the first display.
    controls.setDetailsExpanded(true);
    controls.show();
    EXPECT_EQ(find<QComboBox>(controls, "codecPicker"), nullptr);
    EXPECT_TRUE(find<QLabel>(controls, "bandwidthNote")->isVisible());
}

// The first two cases differ in the adaptive flag alone. The economy case has the flag set too but
// captures a window, and still expects the caption of its quality.
TEST(StreamQualityControls, CaptionsFollowTheQualityAndAdaptiveVideo) {
    const struct {
        VideoQuality quality;
        CaptureSelection selection;
        bool adaptive;
        const char* start;
    } cases[] = {
        {VideoQuality::balanced, CaptureSelection::display, true, "Streams the desktop at up to 1080p"},
        {VideoQuality::balanced, CaptureSelection::display, false, "Full resolution with balanced"},
        {VideoQuality::economy, CaptureSelection::window, true, "Lower resolution and bitrate"},
        {VideoQuality::high, CaptureSelection::desktop, false, "Full resolution and a higher bitrate"},
        {VideoQuality::custom, CaptureSelection::desktop, false, "Choose the target bitrate"},
    };
    for (const auto& c : cases) {
        // Compares just the start of each caption, which is enough to tell them apart, and prints
        // that start on failure to identify the case.
        EXPECT_TRUE(StreamQualityControls::qualityDescription(configuration(c.quality, c.selection), c.adaptive)
                        .startsWith(QLatin1String(c.start)))
            << c.start;
    }
}

}  // namespace
}  // namespace brimvale
