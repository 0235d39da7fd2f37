#include "link/wire/session_geometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(SessionGeometry, NormalizedPointsMapOntoTheRectangleWithBothEndsIncluded) {
    const QRectF rect(10, 20, 100, 50);
    EXPECT_EQ(mapNormalizedPoint(1, 1, rect), QPointF(110, 70));
    EXPECT_EQ(mapNormalizedPoint(0, 0, rect), QPointF(10, 20));
    EXPECT_EQ(mapNormalizedPoint(0.5, 0.25, rect), QPointF(60, 32.5));

    const struct {
        double x, y;
        QRectF rect;
    } refused[] = {
        {1.0001, 0.5, rect},
        {0.5, -0.0001, rect},
        {kNaN, 0.5, rect},
        {0.5, kInfinity, rect},
        {0.5, 0.5, QRectF(0, 0, 0, 10)},
        {0.5, 0.5, QRectF(0, 0, 10, -1)},
        {0.5, 0.5, QRectF(0, 0, kNaN, 1)},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(mapNormalizedPoint(c.x, c.y, c.rect).has_value()) << c.x << " " << c.y;
    }
}

TEST(SessionGeometry, AspectFitCentresTheLargestUndistortedPicture) {
    EXPECT_EQ(aspectFitRect({1920, 1080}, QRectF(0, 0, 1000, 1000)), QRectF(0, 218.75, 1000, 562.5));
    EXPECT_EQ(aspectFitRect({100, 400}, QRectF(50, 0, 1000, 200)), QRectF(525, 0, 50, 200));
    const QRectF zero(0, 0, 0, 0);
    EXPECT_EQ(aspectFitRect({0, 1080}, QRectF(0, 0, 10, 10)), zero);
    EXPECT_EQ(aspectFitRect({kNaN, 1080}, QRectF(0, 0, 10, 10)), zero);
    EXPECT_EQ(aspectFitRect({10, 10}, QRectF(0, 0, 10, 0)), zero);
}

std::vector<std::size_t> runLengths(const std::vector<std::vector<char16_t>>& runs) {
    std::vector<std::size_t> lengths;
    for (const auto& run : runs) {
        lengths.push_back(run.size());
    }
    return lengths;
}

TEST(SessionGeometry, Utf16ChunksNeverSplitASurrogatePair) {
    EXPECT_EQ(runLengths(utf16Chunks(QString(25, QLatin1Char('a')), 20)), (std::vector<std::size_t>{20, 5}));
    EXPECT_TRUE(utf16Chunks(QString(), 20).empty());

    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600
    const auto runs = utf16Chunks(QString(19, QLatin1Char('a')) + emoji, 20);
    ASSERT_EQ(runLengths(runs), (std::vector<std::size_t>{19, 2}));
    EXPECT_EQ(runs[1], (std::vector<char16_t>{0xD83D, 0xDE00}));

    for (const std::int64_t tiny : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-5}}) {
        EXPECT_EQ(utf16Chunks(QStringLiteral("ab") + emoji + QStringLiteral("c"), tiny),
                  utf16Chunks(QStringLiteral("ab") + emoji + QStringLiteral("c"), 2))
            << tiny;
    }
    EXPECT_EQ(runLengths(utf16Chunks(QStringLiteral("ab") + emoji + QStringLiteral("c"), 2)),
              (std::vector<std::size_t>{2, 2, 1}));

    // Text put back together from its runs is the text.
    const QString mixed = QStringLiteral("Grüße ") + emoji + QStringLiteral(" e\u0301") + emoji + emoji;
    QString joined;
    for (const auto& run : utf16Chunks(mixed, 3)) {
        EXPECT_LE(run.size(), 3u);
        joined += QString(reinterpret_cast<const QChar*>(run.data()), static_cast<qsizetype>(run.size()));
    }
    EXPECT_EQ(joined, mixed);
}

RemoteWindow remoteWindow(std::uint32_t id, std::int32_t process, const char* app, double width, double height) {
    return {id, process, QString::fromUtf8(app), QStringLiteral("t"), QStringLiteral("b"), width, height};
}

std::vector<std::uint32_t> ids(const std::vector<RemoteWindow>& windows) {
    std::vector<std::uint32_t> result;
    for (const RemoteWindow& w : windows) {
        result.push_back(w.id);
    }
    return result;
}

TEST(SessionGeometry, RepresentativeWindowsKeepTheLargestOfEachApplication) {
    EXPECT_EQ(ids(representativeWindows({remoteWindow(1, 42, "A", 100, 100), remoteWindow(2, 42, "A", 200, 100)})),
              (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(ids(representativeWindows({remoteWindow(1, 42, "A", 100, 100), remoteWindow(2, 42, "A", 50, 200)})),
              (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(ids(representativeWindows(
                  {remoteWindow(1, 0, "A", 1, 1), remoteWindow(2, 0, "A", 9, 9), remoteWindow(3, -1, "A", 5, 5)})),
              (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(SessionGeometry, RepresentativeWindowsAreListedAsTheDesktopListsNames) {
    const auto sorted = representativeWindows({remoteWindow(1, 1, "App 10", 1, 1), remoteWindow(2, 2, "Gamma", 1, 1),
                                               remoteWindow(3, 3, "App 2", 1, 1), remoteWindow(4, 4, "beta", 1, 1)});
    EXPECT_EQ(ids(sorted), (std::vector<std::uint32_t>{3, 1, 4, 2}));
}

}  // namespace
}  // namespace brimvale
