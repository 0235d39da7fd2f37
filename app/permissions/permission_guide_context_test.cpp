/*
 * Feeds decide() handmade window lists and clock readings, so no desktop or real waiting is
 * involved. Tables with a single call cover the choice of window and which titles verify it. The
 * remaining tests make several calls on one context to check what it remembers. Contexts open at
 * 100.0, so a reading of 101.5 means 1.5 seconds into the session.
 */
#include "app/permissions/permission_guide_context.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Show = PermissionGuideContext::Show;
using Hide = PermissionGuideContext::Hide;
using Dismiss = PermissionGuideContext::Dismiss;
using Decision = PermissionGuideContext::Decision;

PermissionSettingsWindow window(std::uint32_t id, std::optional<QString> title) {
    // The frame is the same for all windows, so tests tell them apart by id and title alone.
    return PermissionSettingsWindow(id, QRectF(100, 100, 800, 600), std::move(title));
}

PermissionGuideContext freshContext(Permission permission) {
    // The same starting state PermissionGuide::open() builds, with a fixed opening time.
    return PermissionGuideContext{permission, 100.0, std::nullopt, std::nullopt, false};
}

TEST(PermissionGuideContext, FirstDecisionTable) {
    const auto disk = window(7, QStringLiteral("Flatpak Permissions — System Settings"));
    const auto other = window(8, QStringLiteral("Settings"));
    const auto untitled = window(9, std::nullopt);
    struct Case {
        const char* why;
        std::vector<PermissionSettingsWindow> windows;
        std::optional<std::uint32_t> frontmost;
        bool settingsFrontmost;
        bool appFrontmost;
        double now;
        Decision expected;
    };
    // The limits differ at their edges. Giving up needs more than 5 seconds, so 105.0 still hides
    // and 105.1 ends the guide; the title wait is over at exactly 1.5, so 101.4 hides and 101.5
    // picks a window. In the rows with {other, untitled} the pick is the last window, 9: with 8 in
    // front the panel hides, with 9 in front it shows unverified.
    const Case cases[] = {
        {"settings not in front, early", {disk}, 7, false, false, 104.9, Hide{}},
        {"settings not in front, exactly 5 s", {disk}, 7, false, false, 105.0, Hide{}},
        {"settings not in front after 5 s", {disk}, 7, false, false, 105.1, Dismiss{}},
        {"matching title in front", {disk}, 7, true, false, 100.1, Show{disk, true}},
        {"matching title, another window in front", {disk}, 3, true, false, 100.1, Hide{}},
        {"matching title found among others", {other, disk}, 7, true, false, 100.1, Show{disk, true}},
        {"no match before 1.5 s", {other}, 8, true, false, 101.4, Hide{}},
        {"no match after 1.5 s follows the last window, another in front",
         {other, untitled},
         8,
         true,
         false,
         101.5,
         Hide{}},
        {"no match after 1.5 s, last window in front",
         {other, untitled},
         9,
         true,
         false,
         101.5,
         Show{untitled, false}},
        {"no windows before 5 s", {}, std::nullopt, true, false, 104.0, Hide{}},
        {"no windows after 5 s", {}, std::nullopt, true, false, 105.5, Dismiss{}},
    };
    for (const auto& c : cases) {
        // Each row needs its own context, because decide() stores the window it picks and would
        // follow it into the next row.
        auto context = freshContext(Permission::disk);
        EXPECT_EQ(context.decide(c.windows, c.frontmost, c.settingsFrontmost, c.appFrontmost, c.now),
                  c.expected)
            << c.why;
    }
}

TEST(PermissionGuideContext, OnlyAPageTitleOfTheKindVerifiesItsWindow) {
    struct Case {
        Permission permission;
        const char* title;
        bool verified;
    };
    // A title counts only for its own permission: the Accessibility page verifies input but not
    // disk. Screen and monitoring have no accepted titles, so no window can verify them.
    const Case cases[] = {
        {Permission::input, "Accessibility — System Settings", true},
        {Permission::disk, "Flatpak Permissions — System Settings", true},
        // GNOME Settings keeps this title on every page.
        {Permission::input, "Settings", false},
        {Permission::disk, "Accessibility — System Settings", false},
        // Titles of the pages another system has for these kinds prove nothing here.
        {Permission::disk, "Full Disk Access", false},
        {Permission::screen, "Screen Recording", false},
        {Permission::monitoring, "Input Monitoring", false},
    };
    for (const Case& c : cases) {
        auto context = freshContext(c.permission);
        // The dash in these titles is not ASCII, so the bytes have to be read as UTF-8 to equal
        // the expected strings.
        const auto w = window(4, QString::fromUtf8(c.title));
        // Past the wait for a matching title, so an unmatched window is followed unverified.
        EXPECT_EQ(context.decide({w}, 4, true, false, 101.6), Decision(Show{w, c.verified}))
            << rawValue(c.permission).toStdString() << ": " << c.title;
    }
}

TEST(PermissionGuideContext, AnUnverifiedWindowThatChangesPaneEndsTheGuide) {
    auto context = freshContext(Permission::input);
    const auto general = window(2, QStringLiteral("Display Configuration — System Settings"));
    ASSERT_EQ(context.decide({general}, 2, true, false, 102), Decision(Show{general, false}));
    // The id is still 2 and the settings are still in front; the changed title alone ends the
    // guide.
    EXPECT_EQ(context.decide({window(2, QStringLiteral("Wi-Fi & Networking — System Settings"))}, 2, true,
                             false, 102.25),
              Decision(Dismiss{}));
}

// Both halves start by following a window without a title, picked 2 seconds in, when the wait for
// a match is over. They differ in the title that window gains on the next tick.
TEST(PermissionGuideContext, AFollowedWindowThatGainsATitleIsCheckedOnce) {
    const auto untitled = window(5, std::nullopt);
    {
        auto context = freshContext(Permission::input);
        ASSERT_EQ(context.decide({untitled}, 5, true, false, 102), Decision(Show{untitled, false}));
        const auto titled = window(5, QStringLiteral("Accessibility — System Settings"));
        EXPECT_EQ(context.decide({titled}, 5, true, false, 102.25), Decision(Show{titled, true}));
        // The result is kept in the context as well as in the decision, since later calls rely on
        // it when the settings lose the front.
        EXPECT_TRUE(context.verified);
    }
    {
        auto context = freshContext(Permission::input);
        ASSERT_EQ(context.decide({untitled}, 5, true, false, 102), Decision(Show{untitled, false}));
        // The first title to appear is not a page title for input, so the window is dropped
        // instead of being followed unverified.
        EXPECT_EQ(context.decide({window(5, QStringLiteral("Bluetooth — System Settings"))}, 5, true, false,
                                 102.25),
                  Decision(Dismiss{}));
    }
}

TEST(PermissionGuideContext, AClosedWindowEndsTheGuide) {
    auto context = freshContext(Permission::input);
    const auto w = window(3, QStringLiteral("Accessibility — System Settings"));
    ASSERT_EQ(context.decide({w}, 3, true, false, 100.1), Decision(Show{w, true}));
    // Window 4 carries a matching title, but the context holds id 3 and does not look for a
    // replacement once that is gone.
    EXPECT_EQ(
        context.decide({window(4, QStringLiteral("Accessibility — System Settings"))}, 4, true, false, 100.3),
        Decision(Dismiss{}));
}

TEST(PermissionGuideContext, LeavingTheSettingsHidesAVerifiedGuideButEndsAnUnverifiedOne) {
    const auto verified = window(1, QStringLiteral("Accessibility — System Settings"));
    const auto unverified = window(1, QStringLiteral("Settings"));
    struct Case {
        const char* why;
        PermissionSettingsWindow window;
        bool appFrontmost;
        Decision expected;
    };
    const Case cases[] = {
        {"verified, third app in front", verified, false, Hide{}},
        {"verified, our app in front", verified, true, Hide{}},
        {"unverified, third app in front", unverified, false, Dismiss{}},
        {"unverified, our app in front", unverified, true, Hide{}},
    };
    for (const auto& c : cases) {
        auto context = freshContext(Permission::input);
        // The first call has to show, so that the second starts from a followed window. At 102 the
        // title wait is over, which lets the plain "Settings" window be followed unverified.
        ASSERT_TRUE(std::holds_alternative<Show>(context.decide({c.window}, 1, true, false, 102))) << c.why;
        EXPECT_EQ(context.decide({c.window}, 1, false, c.appFrontmost, 102.25), c.expected) << c.why;
    }
    // A verified guide shows again once the settings are back in front.
    auto context = freshContext(Permission::input);
    // These two calls are made for their effect on the context: the first verifies window 1, the
    // second hides the guide while another window is in front. The last call then shows it again
    // from the remembered state.
    context.decide({verified}, 1, true, false, 100.1);
    context.decide({verified}, 9, false, false, 100.2);
    EXPECT_EQ(context.decide({verified}, 1, true, false, 100.3), Decision(Show{verified, true}));
}

}  // namespace
}  // namespace brimvale
