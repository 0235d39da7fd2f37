/*
 * Checks the picker from both sides: what it shows for given modes, selection and locale, and what
 * it reports when a segment is clicked.
 */
#include "utilities/selection/capture_mode_picker.h"

#include "testing/support/pixel_contrast.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Finds a segment by the object name that rebuild gives it. Each call looks afresh, because a
// rebuild deletes the old buttons and a kept pointer would dangle.
QToolButton* segment(CaptureModePicker& picker, const char* raw) {
    return picker.findChild<QToolButton*>(QStringLiteral("captureMode.") + QString::fromLatin1(raw));
}

// The modes are given in an order of their own, and each segment is checked by name, so the test
// doesn't depend on where a mode stands.
TEST(CaptureModePicker, OffersTheGivenModesAndWritesTheChosenOneBack) {
    CaptureModePicker picker;
    picker.setModes({CaptureSelection::display, CaptureSelection::application, CaptureSelection::appPanels});
    picker.setSelection(CaptureSelection::application);
    // Sized and shown first because the buttons get their real widths from the layout, which the
    // width comparison below needs.
    picker.resize(420, 40);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_EQ(picker.findChildren<QToolButton*>().size(), 3);
    EXPECT_EQ(segment(picker, "display")->text(), QStringLiteral("Desktop"));
    EXPECT_EQ(segment(picker, "appPanels")->text(), QStringLiteral("App Split"));
    EXPECT_EQ(picker.selection(), CaptureSelection::application);
    // Equal widths across the control.
    EXPECT_EQ(segment(picker, "display")->width(), segment(picker, "appPanels")->width());
    testing::keepScreenshot(picker.grab().toImage(), QStringLiteral("capture-mode-picker"));

    std::vector<CaptureSelection> chosen;
    QObject::connect(&picker, &CaptureModePicker::selectionChanged,
                     [&chosen](CaptureSelection mode) { chosen.push_back(mode); });
    QTest::mouseClick(segment(picker, "appPanels"), Qt::LeftButton);
    // Exactly one entry: the earlier setSelection came before the connection, and the click
    // reports once.
    EXPECT_EQ(chosen, std::vector<CaptureSelection>{CaptureSelection::appPanels});
    EXPECT_EQ(picker.selection(), CaptureSelection::appPanels);
}

TEST(CaptureModePicker, AModeNotOfferedSelectsNoSegmentAndLabelsFollowTheLocale) {
    CaptureModePicker picker;
    picker.setModes({CaptureSelection::desktop, CaptureSelection::window});
    picker.setSelection(CaptureSelection::display);
    EXPECT_EQ(picker.selection(), std::nullopt);
    picker.setLabelLocale(QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China));
    // Differs from the source text, so a translation was really found; the next check alone would
    // also pass if both sides fell back to English.
    EXPECT_NE(segment(picker, "desktop")->text(), QStringLiteral("Virtual desktop"));
    EXPECT_EQ(segment(picker, "desktop")->text(),
              CaptureModePicker::title(CaptureSelection::desktop, QLocale(QStringLiteral("zh_CN"))));
}

}  // namespace
}  // namespace brimvale
