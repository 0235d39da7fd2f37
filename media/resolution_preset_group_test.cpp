/*
 * Checks the filter over the built-in groups by turning the result into one line of text, so that
 * a mismatch shows the whole list. Limits that can't be used must return the groups unchanged.
 */
#include "media/resolution_preset_group.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// "16:9 1920x1080 2560x1440 | 16:10 ..."
std::string describe(const std::vector<ResolutionPresetGroup>& groups) {
    std::string text;
    for (const auto& group : groups) {
        // The separator goes in front of each group but the first.
        if (!text.empty()) {
            text += " | ";
        }
        text += group.title.toStdString();
        for (const auto& preset : group.presets) {
            text += " " + std::to_string(preset.size.width) + "x" + std::to_string(preset.size.height);
        }
    }
    return text;
}

TEST(ResolutionPresetGroup, FiltersByTheHostsLimits) {
    const auto& all = ResolutionPresetGroup::all();
    // 2560x1600 has exactly 4,096,000 pixels and stays. The Mac group has nothing this small, so
    // its title is missing too.
    EXPECT_EQ(describe(ResolutionPresetGroup::filtered(all, DesktopSizeLimits{2560, 1600, 4'096'000, false})),
              "16:9 1920x1080 2560x1440 | 16:10 1920x1200 2560x1600 | Ultrawide 2560x1080");
    EXPECT_EQ(describe(ResolutionPresetGroup::filtered(all, DesktopSizeLimits{1920, 1080, 2'073'600, true})),
              "16:9 1920x1080");
}

TEST(ResolutionPresetGroup, AbsentOrOutOfRangeLimitsKeepEveryGroup) {
    const auto& all = ResolutionPresetGroup::all();
    // The numeric cases each break one rule by a single step, such as 479 against the smallest
    // side of 480.
    const std::optional<DesktopSizeLimits> cases[] = {
        std::nullopt,
        DesktopSizeLimits{479, 1080, 400'000, false},
        DesktopSizeLimits{1920, 5121, 2'000'000, false},
        DesktopSizeLimits{1920, 1080, 230'399, false},
        DesktopSizeLimits{1920, 1080, 2'073'601, false},  // more pixels than the sides hold
    };
    for (const auto& limits : cases) {
        EXPECT_EQ(ResolutionPresetGroup::filtered(all, limits), all);
    }
    // Asserted first, because the next line reads the fourth group by index.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].presets[4].name, QStringLiteral("24-inch iMac"));
}

}  // namespace
}  // namespace brimvale
