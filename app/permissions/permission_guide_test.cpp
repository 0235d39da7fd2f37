/*
 * Drives the whole guide through a fake window source, a recording opener and a clock the tests
 * move by hand, so no settings program starts and nothing waits in real time. A test sets the
 * fake's state or the clock and then calls refresh(), which makes the guide take the change in at
 * once. Clicks outside are simulated by emitting the source's signal. The last larger test builds
 * its own guide, whose opener refuses the kinds that have no page.
 */
#include "app/permissions/permission_guide.h"

#include "app/permissions/permission_guide_panel.h"
#include "app/permissions/permission_settings_opener.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace brimvale {
namespace {

class PermissionGuideTest : public ::testing::Test {
protected:
    PermissionGuideTest() {
        auto source = std::make_unique<FakePermissionWindowSource>();
        // The guide takes ownership of the source, so this raw pointer is taken before the move
        // and is valid only as long as the guide lives.
        windows = source.get();
        guide =
            std::make_unique<PermissionGuide>(PermissionGuide::Dependencies{std::move(source),
                                                                            [this](Permission permission) {
                                                                                opened.push_back(permission);
                                                                                // Reports success for every kind, so the fixture's
                                                                                // guide follows a settings window instead of
                                                                                // standing alone.
                                                                                return true;
                                                                            },
                                                                            [this] { return clock; }});
    }

    // A settings window in front, showing `title`, nearly as wide as the first screen.
    void showSettings(const QString& title, std::uint32_t id = 7) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The right edge ends 10 inside the screen and the bottom 80 above its end. A panel 16
        // further in is thus clear of the 12 kept to the screen's edges, and its position depends
        // on the window alone.
        const QRectF frame(screen.x() + 10, screen.y() + 20, screen.width() - 20, screen.height() - 100);
        windows->state = {{PermissionSettingsWindow(id, frame, title)}, id, true, false};
    }

    FakePermissionWindowSource* windows = nullptr;
    std::vector<Permission> opened;
    double clock = 1000;
    // Declared last and so destroyed first, while the list and the clock its callbacks use still
    // exist.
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
    // The panel exists from open() on but stays hidden until a settings window is found; the
    // running timer keeps looking for one.
    EXPECT_FALSE(guide->panel()->isVisible());
    EXPECT_TRUE(guide->isTimerRunning());
}

TEST_F(PermissionGuideTest, AVerifiedPaneShowsThePanelInsideTheWindowsLowerRightCorner) {
    guide->open(Permission::disk);
    // This is the exact title listed for the disk permission, which is what makes the pane count
    // as verified.
    showSettings(QStringLiteral("Flatpak Permissions — System Settings"));
    guide->refresh();
    auto* panel = guide->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(guide->verifiedPane());
    EXPECT_EQ(panel->instruction(), PermissionGuidePanel::instructionText(Permission::disk, true));

    const QRectF window = windows->state.windows.front().frame;
    const QRect frame = panel->geometry();
    // By the layout test's table, 500 is reached from a window 760 wide. The window is 20 narrower
    // than the screen, so the screen must offer at least 780.
    EXPECT_EQ(frame.width(), 500);
    // Position plus size is used because QRect::right() and bottom() lie one pixel short of the
    // true edge, unlike those of QRectF.
    EXPECT_EQ(frame.x() + frame.width(), qRound(window.right()) - 16);
    EXPECT_EQ(frame.y() + frame.height(), qRound(window.bottom()) - 16);
}

TEST_F(PermissionGuideTest, WithoutSettingsTheGuideEndsItselfAfterFiveSeconds) {
    guide->open(Permission::screen);
    // The two steps sit on either side of the limit, at 4.9 and 5.1 seconds after opening, with
    // the fake reporting no settings window.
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
    guide->open(Permission::input);
    clock += 2;
    // GNOME Settings' window, whose title never names its page.
    showSettings(QStringLiteral("Settings"));
    guide->refresh();
    ASSERT_TRUE(guide->panel()->isVisible());
    Q_EMIT windows->mouseDownElsewhere();
    EXPECT_FALSE(guide->isPresented());

    guide->open(Permission::input);
    // With the page verified, the same click leaves the guide open, so the user can work elsewhere
    // without losing it.
    showSettings(QStringLiteral("Accessibility — System Settings"));
    guide->refresh();
    ASSERT_TRUE(guide->verifiedPane());
    Q_EMIT windows->mouseDownElsewhere();
    EXPECT_TRUE(guide->isPresented());
}

TEST_F(PermissionGuideTest, FocusWaitsUpToTwoSecondsForTheSettingsToComeForward) {
    guide->open(Permission::input);
    showSettings(QStringLiteral("Accessibility — System Settings"));
    guide->refresh();
    ASSERT_TRUE(guide->panel()->isVisible());

    guide->focus();
    EXPECT_EQ(windows->activations, 1);
    // One second after focus() the settings are still not in front: the panel hides, but the guide
    // must go on so that it can return when they come forward.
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
    // The close button and Escape both run this callback, so calling it directly covers what they
    // share.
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
    // No event loop runs in the test, so a deferred deletion would stay pending; this carries it
    // out, and the QPointer then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // A second timer here would mean that the first open() had left its own behind.
    EXPECT_EQ(guide->findChildren<QTimer*>().size(), 1u);
}

// A kind this desktop asks no grant for has no settings page to open: the panel says so by
// itself, over the screen's lower right corner, and stays until it is closed.
TEST_F(PermissionGuideTest, AKindWithNothingToGrantShowsItsSentenceUntilClosed) {
    // Input is left out because GNOME has a page for it; it is tried after the loop as the
    // contrast.
    const std::map<Permission, const char*> sentences{
        {Permission::screen,
         "This desktop asks no permission for screen capture; on Wayland it asks each time a capture "
         "starts."},
        {Permission::audio, "This desktop asks no permission for system audio."},
        {Permission::disk,
         "This desktop asks no permission for file access: Brimvale reads what your account may read."},
        {Permission::monitoring, "This desktop asks no permission for watching keys."},
    };
    std::vector<Permission> asked;
    PermissionGuide plain(PermissionGuide::Dependencies{
        std::make_unique<FakePermissionWindowSource>(),
        [&asked](Permission permission) {
            asked.push_back(permission);
            // Answers as the real opener would on GNOME outside a sandbox, but only looks the
            // command up and never starts it.
            return settingsCommand(permission, QStringLiteral("GNOME")).has_value();
        },
        [this] { return clock; }});
    for (const auto& [permission, sentence] : sentences) {
        plain.open(permission);
        plain.refresh();
        ASSERT_NE(plain.panel(), nullptr);
        EXPECT_TRUE(plain.isStandalone());
        EXPECT_TRUE(plain.panel()->isVisible()) << rawValue(permission).toStdString();
        EXPECT_EQ(plain.panel()->instruction(), QString::fromUtf8(sentence));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(plain.panel()->geometry()));
        // Far beyond the five seconds after which a guide waiting for settings would end.
        clock += 60;
        plain.refresh();
        EXPECT_TRUE(plain.isPresented()) << "it does not end by itself";
        plain.panel()->onDismiss();
        EXPECT_FALSE(plain.isPresented());
    }
    plain.open(Permission::input);
    EXPECT_FALSE(plain.isStandalone()) << "the accessibility page opens and the guide follows it";
    plain.close();
}

TEST_F(PermissionGuideTest, ClosingWhenNothingIsOpenIsHarmless) {
    int presented = 0;
    QObject::connect(guide.get(), &PermissionGuide::isPresentedChanged, guide.get(), [&] { ++presented; });
    // None of the three calls may emit the signal or bring a settings window forward while no
    // guide is open.
    guide->close();
    guide->focus();
    guide->refresh();
    EXPECT_EQ(presented, 0);
    EXPECT_EQ(windows->activations, 0);
}

}  // namespace
}  // namespace brimvale
