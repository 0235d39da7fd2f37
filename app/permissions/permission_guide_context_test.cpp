#include "app/permissions/permission_guide_context.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Show = PermissionGuideContext::Show;
using Hide = PermissionGuideContext::Hide;
using Dismiss = PermissionGuideContext::Dismiss;
using Decision = PermissionGuideContext::Decision;

PermissionSettingsWindow window(std::uint32_t id, std::optional<QString> title) {
    return PermissionSettingsWindow(id, QRectF(100, 100, 800, 600), std::move(title));
}

PermissionGuideContext freshContext(Permission permission) {
    return PermissionGuideContext{permission, 100.0, std::nullopt, std::nullopt, false};
}

TEST(PermissionGuideContext, FirstDecisionTable) {
    const auto disk = window(7, QStringLiteral("Full Disk Access"));
    const auto other = window(8, QStringLiteral("General"));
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
        auto context = freshContext(Permission::disk);
        EXPECT_EQ(context.decide(c.windows, c.frontmost, c.settingsFrontmost, c.appFrontmost, c.now),
                  c.expected)
            << c.why;
    }
}

TEST(PermissionGuideContext, TraditionalChineseTitleVerifiesTheDiskPane) {
    auto context = freshContext(Permission::disk);
    const auto w = window(4, QStringLiteral("完整磁碟存取"));
    EXPECT_EQ(context.decide({w}, 4, true, false, 100.2), Decision(Show{w, true}));
    EXPECT_TRUE(context.verified);
    EXPECT_EQ(context.title, QStringLiteral("完整磁碟存取"));
}

TEST(PermissionGuideContext, AudioAcceptsTheScreenRecordingTitles) {
    for (const QString& title : settingsWindowTitles(Permission::screen)) {
        auto context = freshContext(Permission::audio);
        const auto w = window(1, title);
        EXPECT_EQ(context.decide({w}, 1, true, false, 100.2), Decision(Show{w, true})) << title.toStdString();
    }
}

TEST(PermissionGuideContext, AnUnverifiedWindowThatChangesPaneEndsTheGuide) {
    auto context = freshContext(Permission::screen);
    const auto general = window(2, QStringLiteral("General"));
    ASSERT_EQ(context.decide({general}, 2, true, false, 102), Decision(Show{general, false}));
    EXPECT_EQ(context.decide({window(2, QStringLiteral("Wi-Fi"))}, 2, true, false, 102.25),
              Decision(Dismiss{}));
}

TEST(PermissionGuideContext, AFollowedWindowThatGainsATitleIsCheckedOnce) {
    const auto untitled = window(5, std::nullopt);
    {
        auto context = freshContext(Permission::monitoring);
        ASSERT_EQ(context.decide({untitled}, 5, true, false, 102), Decision(Show{untitled, false}));
        const auto titled = window(5, QStringLiteral("输入监控"));
        EXPECT_EQ(context.decide({titled}, 5, true, false, 102.25), Decision(Show{titled, true}));
        EXPECT_TRUE(context.verified);
    }
    {
        auto context = freshContext(Permission::monitoring);
        ASSERT_EQ(context.decide({untitled}, 5, true, false, 102), Decision(Show{untitled, false}));
        EXPECT_EQ(context.decide({window(5, QStringLiteral("Bluetooth"))}, 5, true, false, 102.25),
                  Decision(Dismiss{}));
    }
}

TEST(PermissionGuideContext, AClosedWindowEndsTheGuide) {
    auto context = freshContext(Permission::input);
    const auto w = window(3, QStringLiteral("Device Control and Data Access"));
    ASSERT_EQ(context.decide({w}, 3, true, false, 100.1), Decision(Show{w, true}));
    EXPECT_EQ(
        context.decide({window(4, QStringLiteral("Device Control and Data Access"))}, 4, true, false, 100.3),
        Decision(Dismiss{}));
}

TEST(PermissionGuideContext, LeavingTheSettingsHidesAVerifiedGuideButEndsAnUnverifiedOne) {
    const auto verified = window(1, QStringLiteral("Input Monitoring"));
    const auto unverified = window(1, QStringLiteral("General"));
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
        auto context = freshContext(Permission::monitoring);
        ASSERT_TRUE(std::holds_alternative<Show>(context.decide({c.window}, 1, true, false, 102))) << c.why;
        EXPECT_EQ(context.decide({c.window}, 1, false, c.appFrontmost, 102.25), c.expected) << c.why;
    }
    // A verified guide shows again once the settings are back in front.
    auto context = freshContext(Permission::monitoring);
    context.decide({verified}, 1, true, false, 100.1);
    context.decide({verified}, 9, false, false, 100.2);
    EXPECT_EQ(context.decide({verified}, 1, true, false, 100.3), Decision(Show{verified, true}));
}

}  // namespace
}  // namespace brimvale
