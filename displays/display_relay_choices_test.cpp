/*
 * Checks the choices offered for mirroring, the layouts they stand for, and the texts shown with
 * them. Two fixed display lists serve most tests, and each test supplies a layout whose pairs map
 * a mirroring display to its source. Expected labels are the English wording, so the tests rely on
 * the localizer returning that wording.
 */
#include "displays/display_relay_choices.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The main display is listed first but sorts second by name, which lets the tests tell listing
// order from name order.
const std::vector<DisplayInfo> kTwo{{7, QStringLiteral("Studio"), true}, {3, QStringLiteral("Dell 10"), false}};
// Displays 2 and 3 share a name on purpose, so their labels must carry the id: Side (2) and Side
// (3).
const std::vector<DisplayInfo> kThree{{1, QStringLiteral("Main"), true},
                                      {2, QStringLiteral("Side"), false},
                                      {3, QStringLiteral("Side"), false}};

DisplayMirrorLayout layout(std::set<std::uint32_t> online, std::map<std::uint32_t, std::uint32_t> sources = {}) {
    return {std::move(online), std::move(sources)};
}

TEST(DualDisplayChoices, OffersSeparateDesktopsThenEachDisplayByName) {
    const auto rows = dualDisplayRows(kTwo);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].value, 0U);
    EXPECT_EQ(rows[0].text, QStringLiteral("Use separate desktops"));
    // By name, not main display first.
    EXPECT_EQ(rows[1].value, 3U);
    EXPECT_EQ(rows[1].text, QStringLiteral("Both show the desktop from Dell 10"));
    EXPECT_EQ(rows[2].text, QStringLiteral("Both show the desktop from Studio"));

    // Equal names on both displays: the rows could not be told apart without the ids.
    const std::vector<DisplayInfo> twins{{4, QStringLiteral("LG"), true}, {9, QStringLiteral("LG"), false}};
    const auto twinRows = dualDisplayRows(twins);
    EXPECT_EQ(twinRows[1].text, QStringLiteral("Both show the desktop from LG (4)"));
    EXPECT_EQ(twinRows[2].text, QStringLiteral("Both show the desktop from LG (9)"));
}

TEST(DualDisplayChoices, PickingARowAsksForItsLayoutOnlyWhenItChangesSomething) {
    const auto none = layout({3, 7});
    const auto threeMirrorsSeven = layout({3, 7}, {{3, 7}});
    // Zero doubles as the value for no mirroring, while a pair reports its source, 7, and not the
    // display that mirrors.
    EXPECT_EQ(dualDisplaySelection(none), 0U);
    EXPECT_EQ(dualDisplaySelection(threeMirrorsSeven), 7U);

    struct Case {
        const char* what;
        std::vector<DisplayInfo> displays;
        DisplayMirrorLayout current;
        std::uint32_t picked;
        std::optional<DisplayMirrorLayout> asked;
    };
    // The first two cases pick what is already in force and ask for nothing. Picking 0 drops the
    // pair, and picking 3 makes the other display, 7, mirror it. The last two have rows for 3 and
    // 7 but a layout of 3 and 8, or of three displays; no request may be built from rows that do
    // not match the layout.
    const Case cases[] = {
        {"the source in force", kTwo, threeMirrorsSeven, 7, std::nullopt},
        {"separate while nothing mirrors", kTwo, none, 0, std::nullopt},
        {"separate while one mirrors", kTwo, threeMirrorsSeven, 0, none},
        {"a display while nothing mirrors", kTwo, none, 3, layout({3, 7}, {{7, 3}})},
        {"displays and layout disagree", kTwo, layout({3, 8}), 3, std::nullopt},
        {"three displays in force", kTwo, layout({3, 7, 8}), 3, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dualDisplayChoice(c.displays, c.current, c.picked), c.asked) << c.what;
    }
}

TEST(DisplayListText, JoinsLabelsAsAList) {
    // No labels give an empty text, not a stray separator.
    EXPECT_EQ(displayListText({}), QString());
    EXPECT_EQ(displayListText({QStringLiteral("A")}), QStringLiteral("A"));
    EXPECT_EQ(displayListText({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A and B"));
    // Four labels pass through the joining loop twice, which shows that the word before the last
    // label appears just once.
    EXPECT_EQ(displayListText({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}),
              QStringLiteral("A, B, C, and D"));
}

TEST(DisplayContentChoices, OfferOnlyDisplaysShowingTheirOwnDesktopAndNeverTheTarget) {
    // 3 mirrors 1: 3 is never a source; no row offers itself.
    const auto current = layout({1, 2, 3}, {{3, 1}});
    // For target 2, display 3 drops out because it mirrors and 2 because it is the target, which
    // leaves own desktop and display 1.
    const auto forTwo = displayContentChoices(kThree, current, 2);
    ASSERT_EQ(forTwo.size(), 2U);
    EXPECT_EQ(forTwo[0].source, 0U);
    EXPECT_EQ(forTwo[0].text, QStringLiteral("Own desktop"));
    EXPECT_EQ(forTwo[1].source, 1U);
    EXPECT_EQ(forTwo[1].text, QStringLiteral("Picture from Main"));
    const auto forOne = displayContentChoices(kThree, current, 1);
    ASSERT_EQ(forOne.size(), 2U);
    // Display 3 is not offered here, yet 2 keeps its id in the label, since names are compared
    // over the whole list and not over the offered rows.
    EXPECT_EQ(forOne[1].text, QStringLiteral("Picture from Side (2)"));

    EXPECT_EQ(displayContentText(kThree, current, 3), QStringLiteral("Picture from Main"));
    // Display 2 has no entry in the layout, and that absence is what own desktop means.
    EXPECT_EQ(displayContentText(kThree, current, 2), QStringLiteral("Own desktop"));
}

TEST(MirroringMenuChoices, TicksOnlyTheLayoutInForce) {
    const auto none = layout({1, 2, 3});
    auto menu = mirroringMenuChoices(kThree, none);
    EXPECT_TRUE(menu.separate.ticked);
    ASSERT_EQ(menu.mirrorFrom.size(), 3U);
    for (const auto& entry : menu.mirrorFrom) {
        EXPECT_FALSE(entry.ticked) << entry.text.toStdString();
    }
    // The first entry belongs to Main, id 1, so both other displays must map to 1 and 1 itself
    // must have no entry.
    EXPECT_EQ(menu.mirrorFrom[0].layout, layout({1, 2, 3}, {{2, 1}, {3, 1}}));

    const auto allMirrorOne = layout({1, 2, 3}, {{2, 1}, {3, 1}});
    menu = mirroringMenuChoices(kThree, allMirrorOne);
    EXPECT_FALSE(menu.separate.ticked);
    EXPECT_TRUE(menu.mirrorFrom[0].ticked);
    // Sharing the same displays is not enough for a tick; the pairs have to match as well.
    EXPECT_FALSE(menu.mirrorFrom[1].ticked);
}

TEST(MirroringMenuChoices, PerDisplaySectionsOnlyFromThreeDisplays) {
    // With two displays the common entries already cover every arrangement: separate, or one
    // mirroring the other either way.
    EXPECT_TRUE(mirroringMenuChoices(kTwo, layout({3, 7})).perDisplay.empty());

    const auto current = layout({1, 2, 3}, {{3, 1}});
    const auto menu = mirroringMenuChoices(kThree, current);
    ASSERT_EQ(menu.perDisplay.size(), 3U);
    EXPECT_EQ(menu.perDisplay[0].heading, QStringLiteral("Main"));
    EXPECT_EQ(menu.perDisplay[1].heading, QStringLiteral("Side (2)"));
    // Display 3 mirrors 1: it is offered as a source nowhere, and no section offers its own display.
    for (const auto& section : menu.perDisplay) {
        // Checks every entry of each section, so a source offered wrongly in just one of them
        // still fails the test.
        for (const auto& entry : section.choices) {
            EXPECT_FALSE(entry.text.contains(QStringLiteral("Side (3)"))) << entry.text.toStdString();
            EXPECT_FALSE(entry.text == QStringLiteral("Picture from ") + section.heading);
        }
    }
    // Section of 3: "Own desktop" undoes its mirroring; it is not ticked since 3 mirrors now.
    const auto& three = menu.perDisplay[2].choices;
    EXPECT_EQ(three[0].layout, layout({1, 2, 3}));
    EXPECT_FALSE(three[0].ticked);
    EXPECT_TRUE(three[1].ticked);  // "Picture from Main" is in force
}

TEST(ShortenedMenuMessage, CutsFromThirtyOneCharactersAsSeen) {
    // Thirty is the longest message left whole; one more character triggers the cut.
    const QString thirty(30, QLatin1Char('a'));
    EXPECT_EQ(shortenedMenuMessage(thirty), thirty);
    const QString thirtyOne(31, QLatin1Char('b'));
    EXPECT_EQ(shortenedMenuMessage(thirtyOne), QString(29, QLatin1Char('b')) + QStringLiteral("…"));
    // An emoji with a skin tone is one character, though four UTF-16 units.
    QString flags;
    // The text is 124 UTF-16 units long. Counting units would cut after 29 of them, one unit into
    // the eighth emoji, while the right cut is after 116.
    for (int i = 0; i < 31; ++i) {
        flags += QStringLiteral("👍🏽");
    }
    QString expected;
    for (int i = 0; i < 29; ++i) {
        expected += QStringLiteral("👍🏽");
    }
    EXPECT_EQ(shortenedMenuMessage(flags), expected + QStringLiteral("…"));
}

}  // namespace
}  // namespace brimvale
