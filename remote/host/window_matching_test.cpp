#include "remote/host/window_matching.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

using host::WindowCandidate;

TEST(WindowMatching, PicksTheWindowATitleAndFrameName) {
    const QRectF capture(100, 100, 800, 600);
    struct Case {
        const char* why;
        QString title;
        std::vector<WindowCandidate> candidates;
        std::optional<std::size_t> match;
    };
    const Case cases[] = {
        {"one window of that title and nearly that size wins wherever it is",
         "Notes",
         {{"Other", capture}, {"Notes", QRectF(900, 900, 850, 620)}},
         1},
        {"two of that title and size: the nearer",
         "Notes",
         {{"Notes", QRectF(300, 100, 800, 600)}, {"Notes", QRectF(110, 100, 800, 600)}},
         1},
        {"two of that title within a point of each other: none",
         "Notes",
         {{"Notes", QRectF(150, 100, 800, 600)}, {"Notes", QRectF(50.5, 100, 800, 600)}},
         std::nullopt},
        {"in the scored pass the title at distance 100 loses to another title at distance 10 (74)",
         "Notes",
         {{"Notes", QRectF(100, 200, 800, 600)},
          {"Notes", QRectF(500, 500, 800, 600)},
          {"Draft", QRectF(110, 100, 800, 600)}},
         2},
        {"a window of the title 128 or more away never enters, another title within 64 does",
         "Notes",
         {{"Notes", QRectF(100, 100, 928, 600)}, {"Draft", QRectF(110, 100, 800, 600)}},
         1},
        {"another title at distance 64 is never chosen",
         "Notes",
         {{"Draft", QRectF(164, 100, 800, 600)}},
         std::nullopt},
        {"another title at distance 63 is", "Notes", {{"Draft", QRectF(163, 100, 800, 600)}}, 0},
        {"without a title only the scored pass decides, and untitled candidates share the empty title",
         "",
         {{"", QRectF(100, 180, 800, 600)}, {"Draft", QRectF(100, 100, 800, 600)}},
         1},
        {"a size 128 off is no exact match; the scored pass finds it too far",
         "Notes",
         {{"Notes", QRectF(100, 100, 928, 600)}},
         std::nullopt},
        {"no candidates", "Notes", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowCandidate::bestMatch(c.title, c.candidates, capture), c.match) << c.why;
    }
}

TEST(WindowMatching, NonFiniteFramesMatchNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(WindowCandidate::bestMatch("", {{"", QRectF(nan, 0, 10, 10)}}, QRectF(0, 0, 10, 10)),
              std::nullopt);
}

TEST(WindowMatching, ListsByAppThenTitleThenIdInCodePointOrder) {
    const auto window = [](std::uint32_t id, const char* app, const QString& title) {
        return RemoteWindow{.id = id, .appName = QString::fromUtf8(app), .title = title};
    };
    std::vector<RemoteWindow> windows = {
        window(5, "beta", "b"),
        window(4, "Zeta", "z"),
        window(9, "alpha", ""),  // untitled: sorts as "alpha"
        window(3, "alpha", "zz"),
        window(8, "alpha", "b"),
        window(2, "alpha", "b"),
        window(7, "\u00e9clair", "x"),
        window(6, "alpha", QStringLiteral("\U0001F600")),
        window(1, "alpha", QStringLiteral("\uffee")),
    };
    std::stable_sort(windows.begin(), windows.end(), remoteWindowOrder);
    std::vector<std::uint32_t> ids;
    for (const auto& w : windows) {
        ids.push_back(w.id);
    }
    // Upper case before lower case, accents after ASCII, and a character beyond the basic plane
    // after every one inside it.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{4, 9, 2, 8, 3, 1, 6, 5, 7}));
}

}  // namespace
}  // namespace brimvale
