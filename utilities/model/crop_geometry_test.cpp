#include "utilities/model/crop_geometry.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QRectF kBounds(0, 0, 200, 100);

TEST(CropGeometry, HandlesRunCornerMiddleCornerAlongEachSide) {
    const auto points = cropHandlePoints(QRectF(10, 20, 40, 60));
    const std::array<QPointF, 8> expected{QPointF(10, 20), QPointF(30, 20), QPointF(50, 20), QPointF(10, 50),
                                          QPointF(50, 50), QPointF(10, 80), QPointF(30, 80), QPointF(50, 80)};
    EXPECT_EQ(points, expected);
}

TEST(CropGeometry, ResizeMovesOnlyTheHandlesEdgesAndKeepsTwoPoints) {
    struct Case {
        int handle;
        QPointF point;
        QRectF expected;
    };
    const QRectF original(50, 20, 60, 40);  // x 50..110, y 20..60
    const Case cases[] = {
        {0, QPointF(40, 10), QRectF(40, 10, 70, 50)},
        {1, QPointF(0, 30), QRectF(50, 30, 60, 30)},
        {7, QPointF(150, 90), QRectF(50, 20, 100, 70)},
        {4, QPointF(20, 0), QRectF(50, 20, 2, 40)},      // dragged past the left edge: two points wide
        {0, QPointF(500, 500), QRectF(108, 58, 2, 2)},   // past the opposite corner, clamped first
        {5, QPointF(-30, 300), QRectF(0, 20, 110, 80)},  // outside the bounds: cut to them
        {3, QPointF(10, 0), QRectF(10, 20, 100, 40)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resizedCropRect(c.handle, original, c.point, kBounds), c.expected) << "handle " << c.handle;
    }
}

TEST(CropGeometry, MoveKeepsTheSizeInsideTheBounds) {
    const QRectF original(50, 20, 60, 40);
    EXPECT_EQ(movedRect(original, QPointF(10, -5), kBounds), QRectF(60, 15, 60, 40));
    EXPECT_EQ(movedRect(original, QPointF(500, 500), kBounds), QRectF(140, 60, 60, 40));
    EXPECT_EQ(movedRect(original, QPointF(-500, -500), kBounds), QRectF(0, 0, 60, 40));
}

TEST(CropGeometry, RectBetweenClampsBothPointsAndOrdersThem) {
    EXPECT_EQ(rectBetween(QPointF(80, 70), QPointF(30, 10), kBounds), QRectF(30, 10, 50, 60));
    EXPECT_EQ(rectBetween(QPointF(-20, 50), QPointF(250, 150), kBounds), QRectF(0, 50, 200, 50));
    EXPECT_EQ(rectBetween(QPointF(5, 5), QPointF(5, 5), kBounds), QRectF(5, 5, 0, 0));
}

}  // namespace
}  // namespace brimvale
