/*
 * Checks the name lookup against fixed light and dark values, and the shared colours against the
 * appearance they are resolved for.
 */
#include "tasks/tasks_palette.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TasksPalette, NamesGiveTheirColoursAndAnythingElseTheGrey) {
    struct Case {
        QString name;
        std::uint32_t light;
        std::uint32_t dark;
    };
    // The first five names have colours of their own. "Blue" and " blue" differ from "blue" only
    // in case and a leading space, yet get the same grey pair as the unknown "orange".
    const Case cases[] = {
        {"blue", 0x0152EA, 0x0099FF},   {"yellow", 0x805500, 0xFFC043}, {"green", 0x137740, 0x30D575},
        {"purple", 0x6945AE, 0xA55FFF}, {"red", 0xB82829, 0xFF655E},    {"Blue", 0x556576, 0x91A0B3},
        {" blue", 0x556576, 0x91A0B3},  {"orange", 0x556576, 0x91A0B3}, {"", 0x556576, 0x91A0B3},
    };
    for (const auto& c : cases) {
        const AdaptiveColor color = paletteColor(c.name);
        EXPECT_EQ(color.light, c.light) << c.name.toStdString();
        EXPECT_EQ(color.dark, c.dark) << c.name.toStdString();
    }
}

TEST(TasksPalette, ColoursSwitchWithTheAppearance) {
    EXPECT_EQ(TasksPalette::accent.resolved(Appearance::light), QColor(0x01, 0x52, 0xEA));
    EXPECT_EQ(TasksPalette::accent.resolved(Appearance::dark), QColor(0x00, 0x99, 0xFF));
    EXPECT_EQ(TasksPalette::background.resolved(Appearance::dark), QColor(0x0D, 0x15, 0x19));
    // These two go through the page aliases, so an alias bound to a colour of another value fails
    // here.
    EXPECT_EQ(tasksControlBackground.resolved(Appearance::light), QColor(0xF3, 0xF7, 0xFD));
    EXPECT_EQ(tasksCardBackground.resolved(Appearance::dark), QColor(0x15, 0x1E, 0x23));
}

}  // namespace
}  // namespace brimvale
