/*
 * Checks the divider search against hand-made window layouts, so no running app is needed. Each
 * table row gives the elements and the expected pair, or none when no valid pair exists.
 */
#include "sharing/assistant/chatgpt_panels.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Node = ChatGPTPanelLayout::Node;

const QRectF kWindow(0, 0, 2400, 1000);

// `x` is the centre, which is the value the search gives back: splitter(260) spans 257 to 263 and
// yields 260.
Node splitter(double x, double width = 6) {
    return {QStringLiteral("AXSplitter"), QRectF(x - width / 2, 0, width, 1000)};
}

TEST(ChatGPTPanelLayout, TheDividerExamples) {
    struct Case {
        std::vector<Node> nodes;
        std::optional<std::pair<double, double>> expected;
        const char* why;
    };
    // In the tie row, 500 or 700 with 1100 or 1300 each cost 200. The two edge rows miss narrowly:
    // 170 is not above 180, and 2230 is not below 2400 - 180 = 2220.
    const Case cases[] = {
        {{splitter(260), splitter(1760)}, std::pair{260.0, 1760.0}, "two splitters"},
        {{splitter(500), splitter(700), splitter(1100), splitter(1300)}, std::pair{500.0, 1100.0},
         "equal costs: the first pair in node order"},
        {{{QStringLiteral("AXGroup"), QRectF(0, 0, 320, 1000)}, {QStringLiteral("AXGroup"), QRectF(1500, 0, 900, 1000)}},
         std::pair{320.0, 1500.0}, "pane edges"},
        {{{QStringLiteral("AXSplitter"), QRectF(247.5, 0, 25, 1000)}, splitter(1760)}, std::nullopt, "25 points wide"},
        {{{QStringLiteral("AXSplitter"), QRectF(248, 0, 24, 1000)}, splitter(1760)}, std::pair{260.0, 1760.0}, "24 is used"},
        {{splitter(170), splitter(1760)}, std::nullopt, "too near the left edge"},
        {{splitter(600), splitter(2230)}, std::nullopt, "too near the right edge"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChatGPTPanelLayout::dividers(c.nodes, kWindow), c.expected) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
