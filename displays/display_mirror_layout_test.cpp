/*
 * Checks how mirror layouts are read, edited and compared, and how displays are sorted, named and
 * told apart. A fake display server supplies displays and error codes, so reads run without real
 * hardware. Edits are table driven: each case copies a starting layout, applies one edit, then
 * compares the resulting pairs and the untouched set of displays. In the pair maps the key is the
 * display that mirrors and the value is the display it takes its picture from.
 */
#include "displays/display_mirror_layout.h"

#include "platform/display/display_services.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Sources = std::map<std::uint32_t, std::uint32_t>;

DisplayMirrorLayout layoutOf(std::set<std::uint32_t> online, Sources sources) {
    return {std::move(online), std::move(sources)};
}

TEST(DisplayMirrorLayoutTest, ReadsTheLayoutInForce) {
    FakeDisplayServices services;
    // The fourth value is the id of the mirrored display, 0 for none, and the last marks the main
    // display. Display 3 is an own virtual display with source 0 and drops out, while 4 mirrors 1
    // and stays.
    services.displays = {{1, QStringLiteral("eDP-1"), {}, 0, true},
                         {2, QStringLiteral("HDMI-1"), {}, 2, false},  // "mirrors" itself: no entry
                         {3, QStringLiteral("Brimvale-1A"), {}, 0, false},
                         {4, QStringLiteral("Brimvale-2B"), {}, 1, false},
                         {5, QStringLiteral("DP-1"), {}, 1, false}};
    const auto layout = readMirrorLayout(services, [&](std::uint32_t id) { return isOwnVirtualDisplay(services, id); });
    // Our own virtual display stays in while it mirrors, and out while it does not.
    EXPECT_EQ(layout, layoutOf({1, 2, 4, 5}, {{4, 1}, {5, 1}}));

    services.displays = {};
    // Nothing connected is a valid answer: the read returns an empty layout and does not throw.
    EXPECT_EQ(readMirrorLayout(services, [](std::uint32_t) { return false; }), DisplayMirrorLayout{});

    services.failure = 11;
    try {
        readMirrorLayout(services, [](std::uint32_t) { return false; });
        // Without this line a read that returned normally would skip the handler and the test
        // would pass unnoticed.
        FAIL() << "a failed read must throw";
    } catch (const DisplayConfigurationError& error) {
        EXPECT_EQ(error.kind(), DisplayConfigurationError::Kind::displayServer);
        EXPECT_EQ(error.code(), 11);
        EXPECT_EQ(error.message(), QStringLiteral("The display server could not configure the displays (error 11)."));
    }
}

TEST(DisplayMirrorLayoutTest, EditsKeepTheLayoutWhole) {
    struct Case {
        const char* what;
        DisplayMirrorLayout before;
        std::function<void(DisplayMirrorLayout&)> edit;
        Sources after;
    };
    const std::set<std::uint32_t> abc{1, 2, 3};
    // In the first case 2 loses its own entry when it becomes the common source, so no chain 1 to
    // 2 to 3 arises. In the third, 2 mirrored 3 and moves along to 1, for the same reason.
    // Clearing is different: in the last case only the entry of 3 goes, and 2 keeps mirroring 3.
    const Case cases[] = {
        {"mirror all onto B", layoutOf(abc, {{2, 3}}), [](auto& l) { mirrorAll(l, 2); }, {{1, 2}, {3, 2}}},
        {"mirror all outside", layoutOf(abc, {{2, 3}}), [](auto& l) { mirrorAll(l, 9); }, {{2, 3}}},
        {"C from A while B mirrors C", layoutOf(abc, {{2, 3}}), [](auto& l) { setSource(l, 1, 3); }, {{3, 1}, {2, 1}}},
        {"source that mirrors", layoutOf(abc, {{2, 3}}), [](auto& l) { setSource(l, 2, 1); }, {{2, 3}}},
        {"own source", layoutOf(abc, {}), [](auto& l) { setSource(l, 1, 1); }, {}},
        {"target outside", layoutOf(abc, {}), [](auto& l) { setSource(l, 1, 9); }, {}},
        {"source outside", layoutOf(abc, {}), [](auto& l) { setSource(l, 9, 1); }, {}},
        {"clear only the target", layoutOf(abc, {{2, 3}, {3, 1}}), [](auto& l) { setSource(l, std::nullopt, 3); },
         {{2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Edited as a copy, because `c.before` is still needed below to show that the edit left
        // the set of displays alone.
        DisplayMirrorLayout layout = c.before;
        c.edit(layout);
        EXPECT_EQ(layout.sources, c.after);
        EXPECT_EQ(layout.online, c.before.online);
    }
    // Equality covers the connected displays too, so two layouts without any mirroring still
    // differ when a display is added.
    EXPECT_NE(layoutOf({1, 2}, {}), layoutOf({1, 2, 3}, {}));
}

TEST(DisplayInventoryTest, NamesOrderAndDisambiguation) {
    std::vector<DisplayInfo> list{{7, QStringLiteral("Display 10"), false},
                                  {3, QStringLiteral("display 2"), false},
                                  {9, QStringLiteral("Zeta"), true},
                                  {5, QStringLiteral("Office Screen"), false},
                                  {2, QStringLiteral("Office Screen"), false}};
    // Expected order: 9 leads as the main display, although its name sorts last. Then 2 comes
    // before 10 by value and regardless of case, and the two equal names fall back to the lower
    // id, 2 before 5.
    sortDisplayInfos(list);
    std::vector<std::uint32_t> order;
    for (const auto& display : list) {
        order.push_back(display.id);
    }
    EXPECT_EQ(order, (std::vector<std::uint32_t>{9, 3, 7, 2, 5}));
    // The id is appended just where another display in the list bears the same name, so 9 keeps
    // its plain name.
    EXPECT_EQ(uniqueDisplayName(2, QStringLiteral("Office Screen"), list), QStringLiteral("Office Screen (2)"));
    EXPECT_EQ(uniqueDisplayName(5, QStringLiteral("Office Screen"), list), QStringLiteral("Office Screen (5)"));
    EXPECT_EQ(uniqueDisplayName(9, QStringLiteral("Zeta"), list), QStringLiteral("Zeta"));
    // Canonically equal names are the same name.
    const std::vector<DisplayInfo> accents{{1, QStringLiteral("Caf\u00E9"), false}, {2, QStringLiteral("Cafe\u0301"), false}};
    EXPECT_EQ(uniqueDisplayName(1, QStringLiteral("Caf\u00E9"), accents), QStringLiteral("Caf\u00E9 (1)"));

    DisplayNameMap names{{1, QStringLiteral("Alpha")}};
    // A name already known wins over an incoming one: 1 stays Alpha, while the unknown id 4 is
    // added.
    mergeDisplayNames(names, {{1, QStringLiteral("Beta")}, {4, QStringLiteral("Gamma")}});
    EXPECT_EQ(names, (DisplayNameMap{{1, QStringLiteral("Alpha")}, {4, QStringLiteral("Gamma")}}));
    EXPECT_TRUE(namesCoverDisplays(names, {1, 4}));
    EXPECT_FALSE(namesCoverDisplays(names, {1, 5}));
    EXPECT_TRUE(namesCoverDisplays(names, {}));

    FakeDisplayServices services;
    // An empty name falls back to the id, and a bare connector name is worded by its kind.
    services.displays = {{5, QString(), {}, 0, false}, {6, QStringLiteral("HDMI-1"), {}, 0, true}};
    const auto infos = makeDisplayInfos(services, {5, 6}, displayNames(services, {5, 6}));
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0], (DisplayInfo{5, QStringLiteral("Display 5"), false}));
    EXPECT_EQ(infos[1], (DisplayInfo{6, QStringLiteral("HDMI Display (HDMI-1)"), true}));
}

// An output whose monitor gives no name reads as the kind of connector it is.
TEST(DisplayNames, AnOutputWithoutAMonitorNameIsNamedByItsKind) {
    // The beginning of the output name decides the kind, and the full name stays in parentheses,
    // so two outputs of one kind remain distinguishable. An unknown beginning gives the plain word
    // Display.
    const std::pair<const char*, const char*> cases[] = {
        {"eDP-1", "Built-in Display (eDP-1)"},
        {"LVDS1", "Built-in Display (LVDS1)"},
        {"HDMI-A-1", "HDMI Display (HDMI-A-1)"},
        {"DP-2", "DisplayPort Display (DP-2)"},
        {"DisplayPort-0", "DisplayPort Display (DisplayPort-0)"},
        {"DVI-D-0", "DVI Display (DVI-D-0)"},
        {"VGA-1", "VGA Display (VGA-1)"},
        {"Virtual-1", "Virtual Display (Virtual-1)"},
        {"screen", "Display (screen)"},
    };
    for (const auto& [output, name] : cases) {
        EXPECT_EQ(outputDisplayName(QString::fromLatin1(output)), QString::fromUtf8(name)) << output;
    }
}

}  // namespace
}  // namespace brimvale
