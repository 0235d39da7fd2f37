/*
 * Covers the pixel size on its own and then the panel built on real settings in a temporary folder
 * with a fake microphone list. The callbacks only append to `answers`, so the tests can press
 * several buttons in a row on one panel and compare the sequence. The last test paints the panel
 * in the dark appearance and measures the contrast of its texts.
 */
#include "utilities/panels/recording_preparation.h"

#include "core/user_defaults.h"
#include "foundation/theme/app_theme_controller.h"
#include "testing/support/pixel_contrast.h"
#include "platform/audio/audio_input_list.h"
#include "utilities/panels/capture_options_views.h"
#include "utilities/panels/microphone_picker.h"
#include "utilities/panels/panel_test_fakes.h"
#include "utilities/settings/utilities_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace panel_test;

// The origin of the rectangle plays no part. 333.3 * 1.5 = 499.95 gives 500, and an empty
// rectangle still gives 1 by 1.
TEST(RecordingPixelSize, PointsTimesScaleRoundedHalfAwayAndAtLeastOne) {
    const struct {
        QRectF rect;
        double scale;
        QSize pixels;
    } cases[] = {
        {QRectF(0, 0, 400, 300), 2, QSize(800, 600)},
        {QRectF(10, 10, 100.25, 50.75), 2, QSize(201, 102)},  // 200.5 and 101.5 round up
        {QRectF(0, 0, 0.2, 9), 2, QSize(1, 18)},              // narrower than half a pixel: 1
        {QRectF(0, 0, 0, 0), 1, QSize(1, 1)},
        {QRectF(0, 0, 333.3, 10), 1.5, QSize(500, 15)},
    };
    for (const auto& c : cases) {
        CaptureTarget target;
        target.rect = c.rect;
        target.scale = c.scale;
        EXPECT_EQ(recordingPixelSize(target), c.pixels) << c.rect.width() << "x" << c.rect.height();
    }
}

// Member order matters: the settings refer to the defaults, so they are declared later and
// destroyed first, and the folder goes last of all.
class PreparationTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        settings_ = std::make_unique<UtilitiesSettings>(*defaults_, folder_.path());
        inputs_.setInputs({{QStringLiteral("alsa_input.usb"), QStringLiteral("USB Microphone")}});
    }

    // The target is 640 by 360 points at scale 2, so every panel made here reads 1280 × 720
    // whatever its mode. The panel refers to the fixture's settings, inputs and `answers` and must
    // be gone before them.
    std::unique_ptr<UtilityRecordingPreparation> make(CaptureMode mode) {
        CaptureTarget target;
        target.mode = mode;
        target.rect = QRectF(0, 0, 640, 360);
        target.scale = 2;
        auto view = std::make_unique<UtilityRecordingPreparation>(
            *settings_, inputs_, target, [this] { answers << QStringLiteral("start"); },
            [this] { answers << QStringLiteral("cancel"); });
        view->resize(540, 440);
        return view;
    }

    QTemporaryDir folder_;
    std::unique_ptr<UserDefaults> defaults_;
    std::unique_ptr<UtilitiesSettings> settings_;
    FakeAudioInputList inputs_;
    QStringList answers;
};

TEST_F(PreparationTest, NamesWhatIsRecordedAndItsSize) {
    const struct {
        CaptureMode mode;
        const char* label;
    } cases[] = {{CaptureMode::area, "Area"}, {CaptureMode::window, "Window"}, {CaptureMode::display, "Entire Display"}};
    for (const auto& c : cases) {
        const auto view = make(c.mode);
        EXPECT_EQ(view->modeLabel()->text().toStdString(), c.label);
        EXPECT_EQ(view->sizeLabel()->text(), QStringLiteral("1280 × 720"));
    }
}

TEST_F(PreparationTest, ReturnStartsEscapeCancelsAndTheMicrophoneSwitchShowsThePicker) {
    const auto view = make(CaptureMode::window);
    view->show();
    // The keys go to the panel itself and not to a button, so this exercises its own key handling.
    // Each key and each click must add exactly one answer.
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClick(view.get(), Qt::Key_Escape);
    view->startButton()->click();
    view->cancelButton()->click();
    EXPECT_EQ(answers, (QStringList{"start", "cancel", "start", "cancel"}));

    EXPECT_FALSE(view->options()->microphonePicker()->isVisible());
    view->options()->microphoneSwitch()->click();
    // The switch writes straight to the settings, without waiting for "Start Recording".
    EXPECT_TRUE(settings_->recordingMicrophone());
    EXPECT_TRUE(view->options()->microphonePicker()->isVisible());
    saveScreenshot(*view, "utility-preparation-microphone");
}

// In the dark appearance the panel is dark and its texts stay readable.
TEST_F(PreparationTest, TheDarkAppearanceKeepsEveryTextLegible) {
    // Appearance and palette belong to the whole application, so both are put back at the end. The
    // checks in between are EXPECTs, since a failing ASSERT would return early and leave later
    // tests in the dark.
    const QPalette before = QApplication::palette();
    // Has to precede `make`, because the panel's labels take their colours while they are
    // constructed.
    setCurrentAppearance(Appearance::dark);
    QApplication::setPalette(paletteFor(Appearance::dark));
    {
        const auto view = make(CaptureMode::display);
        view->show();
        const QImage picture = view->grab().toImage();
        saveScreenshot(*view, "utility-preparation-dark");
        // Pixel (4, 4) lies within the 24-point margin, where nothing but the panel's background
        // is painted.
        EXPECT_EQ(picture.pixelColor(4, 4), QColor(0x15, 0x1E, 0x23));
        for (QWidget* text : std::initializer_list<QWidget*>{view->modeLabel(), view->sizeLabel(), view->options()->pointerSwitch(),
                                                              view->options()->microphoneSwitch()}) {
            // `geometry()` is relative to the parent widget. The offset is zero for the labels,
            // which sit directly in the panel, but the switches are nested deeper and have to be
            // shifted to match the picture.
            EXPECT_GE(brimvale::testing::areaContrast(picture, text->geometry().translated(text->parentWidget()->mapTo(view.get(), QPoint()))).ratio,
                      4.5)
                << text->objectName().toStdString();
        }
    }
    setCurrentAppearance(Appearance::light);
    QApplication::setPalette(before);
}

}  // namespace
}  // namespace brimvale
