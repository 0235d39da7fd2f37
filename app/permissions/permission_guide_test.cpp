#include "app/permissions/permission_guide.h"

#include "app/permissions/permission_guide_panel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class PermissionGuideTest : public ::testing::Test {
protected:
    PermissionGuideTest() {
        auto source = std::make_unique<FakePermissionWindowSource>();
        windows = source.get();
        guide = std::make_unique<PermissionGuide>(
            PermissionGuide::Dependencies{std::move(source),
                                             [this](Permission permission) {
                                                 opened.push_back(permission);
                                                 return true;
                                             },
                                             [this] { return clock; }});
    }

    // A settings window in front, showing `title`, nearly as wide as the first screen.
    void showSettings(const QString& title, std::uint32_t id = 7) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRectF frame(screen.x() + 10, screen.y() + 20, screen.width() - 20, screen.height() - 100);
        windows->state = {{PermissionSettingsWindow(id, frame, title)}, id, true, false};
    }

    FakePermissionWindowSource* windows = nullptr;
    std::vector<Permission> opened;
    double clock = 1000;
    std::unique_ptr<PermissionGuide> guide;
};

TEST_F(PermissionGuideTest, OpeningPresentsTheGuideAndOpensTheSettings) {
    int presented = 0;
    QObject::connect(guide.get(), &PermissionGuide::isPresentedChanged, guide.get(), [&] { ++presented; });
    guide->open(Permission::disk);
    EXPECT_TRUE(guide->isPresented());
    EXPECT_EQ(opened, std::vector<Permission>{Permission::disk});
    EXPECT_EQ(presented, 1);
    ASSERT_NE(guide->panel(), nullptr);
    EXPECT_FALSE(guide->panel()->isVisible());
    EXPECT_TRUE(guide->isTimerRunning());
}

TEST_F(PermissionGuideTest, AVerifiedPaneShowsThePanelInsideTheWindowsLowerRightCorner) {
    guide->open(Permission::disk);
    showSettings(QStringLiteral("Full Disk Access"));
    guide->refresh();
    auto* panel = guide->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(guide->verifiedPane());
    EXPECT_EQ(panel->instruction(), PermissionGuidePanel::instructionText(Permission::disk, true));

    const QRectF window = windows->state.windows.front().frame;
    const QRect frame = panel->geometry();
    EXPECT_EQ(frame.width(), 500);
    EXPECT_EQ(frame.x() + frame.width(), qRound(window.right()) - 16);
    EXPECT_EQ(frame.y() + frame.height(), qRound(window.bottom()) - 16);
}

TEST_F(PermissionGuideTest, WithoutSettingsTheGuideEndsItselfAfterFiveSeconds) {
    guide->open(Permission::screen);
    clock += 4.9;
    guide->refresh();
    EXPECT_TRUE(guide->isPresented());
    clock += 0.2;
    guide->refresh();
    EXPECT_FALSE(guide->isPresented());
    EXPECT_FALSE(guide->isTimerRunning());
    EXPECT_EQ(guide->panel(), nullptr);
}

TEST_F(PermissionGuideTest, AClickElsewhereClosesOnlyAnUnverifiedVisibleGuide) {
    guide->open(Permission::monitoring);
    clock += 2;
    showSettings(QStringLiteral("General"));
    guide->refresh();
    ASSERT_TRUE(guide->panel()->isVisible());
    Q_EMIT windows->mouseDownElsewhere();
    EXPECT_FALSE(guide->isPresented());

    guide->open(Permission::monitoring);
    showSettings(QStringLiteral("Input Monitoring"));
    guide->refresh();
    ASSERT_TRUE(guide->verifiedPane());
    Q_EMIT windows->mouseDownElsewhere();
    EXPECT_TRUE(guide->isPresented());
}

TEST_F(PermissionGuideTest, FocusWaitsUpToTwoSecondsForTheSettingsToComeForward) {
    guide->open(Permission::input);
    showSettings(QStringLiteral("Device Control and Data Access"));
    guide->refresh();
    ASSERT_TRUE(guide->panel()->isVisible());

    guide->focus();
    EXPECT_EQ(windows->activations, 1);
    windows->state.settingsFrontmost = false;
    clock += 1;
    guide->refresh();
    EXPECT_FALSE(guide->panel()->isVisible());
    EXPECT_TRUE(guide->isPresented());

    windows->state.settingsFrontmost = true;
    guide->refresh();
    EXPECT_TRUE(guide->panel()->isVisible());
}

TEST_F(PermissionGuideTest, EscapeAndTheCloseButtonEndTheGuide) {
    guide->open(Permission::audio);
    guide->panel()->onDismiss();
    EXPECT_FALSE(guide->isPresented());
}

TEST_F(PermissionGuideTest, ASecondOpenReplacesTheFirstWithNothingLeftOver) {
    guide->open(Permission::screen);
    QPointer<PermissionGuidePanel> first = guide->panel();
    guide->open(Permission::disk);
    EXPECT_NE(guide->panel(), first.data());
    EXPECT_EQ(guide->permission(), Permission::disk);
    EXPECT_EQ(opened, (std::vector<Permission>{Permission::screen, Permission::disk}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(guide->findChildren<QTimer*>().size(), 1u);
}

TEST_F(PermissionGuideTest, ClosingWhenNothingIsOpenIsHarmless) {
    int presented = 0;
    QObject::connect(guide.get(), &PermissionGuide::isPresentedChanged, guide.get(), [&] { ++presented; });
    guide->close();
    guide->focus();
    guide->refresh();
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(windows->activations, 0);
}

}  // namespace
}  // namespace brimvale
