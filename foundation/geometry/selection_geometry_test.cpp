/*
 * Feeds tables of rectangles, points and handles to the selection geometry functions and compares
 * what comes back with fixed numbers. Rectangle results pass through of() into a Rect, which a
 * failure prints as four values. Resizing, moving and spanning share kBounds, and the first two
 * also kSelection, so a change to either constant shifts the expected numbers in those tables.
 * Rounding cases carry their own bounds.
 */
#include "foundation/geometry/selection_geometry.h"

#include <gtest/gtest.h>

#include <array>

namespace brimvale {
namespace {

using Rect = std::array<qreal, 4>;  // x, y, width, height: printable in a failure

// The array compares its four numbers exactly, where QRectF's own equality is fuzzy, so expected
// values must be representable results.
Rect of(const QRectF& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRectF rect(const Rect& r) {
    return {r[0], r[1], r[2], r[3]};
}

const QRectF kBounds(0, 0, 400, 300);
const QRectF kSelection(100, 100, 200, 100);  // edges: x 100 to 300, y 100 to 200

TEST(SelectionGeometry, HandlesRunFromTheMinimumCornerToTheMaximumCorner) {
    const std::array<QPointF, 8> expected{QPointF(10, 20), QPointF(60, 20),  QPointF(110, 20),
                                          QPointF(10, 45), QPointF(110, 45), QPointF(10, 70),
                                          QPointF(60, 70), QPointF(110, 70)};
    EXPECT_EQ(selectionHandlePoints(QRectF(10, 20, 100, 50)), expected);
    // Starting at (110, 70) and going back 100 and 50 gives x 10 to 110 and y 20 to 70, so handle
    // 0 is still the minimum corner.
    EXPECT_EQ(selectionHandlePoints(QRectF(110, 70, -100, -50)), expected) << "same area, negative size";
}

TEST(SelectionGeometry, ResizingMovesOnlyTheHandlesEdgesWithinBounds) {
    struct Case {
        int handle;
        QRectF start;
        QPointF point;
        Rect expected;
        const char* why;
    };
    // In the first case the left edge stops at 300 - 2 = 298, leaving width 2. In the last, the
    // point (450, 50) is clamped to (400, 50): the top moves to 50 while the bottom stays at 150,
    // and both x edges clip to 400, giving width 0 and height 100.
    const Case cases[] = {
        {3, kSelection, {350, 150}, {298, 100, 2, 100}, "left edge dragged past the right stops 2 short"},
        {1, kSelection, {50, 40}, {100, 40, 200, 160}, "top middle moves only the top edge"},
        {7, kSelection, {1000, 1000}, {100, 100, 300, 200}, "bottom right stops at the bounds' corner"},
        {0, kSelection, {-50, -50}, {0, 0, 300, 200}, "top left stops at the bounds' origin"},
        {2, kSelection, {350, 120}, {100, 120, 250, 80}, "top right"},
        {4, kSelection, {50, 999}, {100, 100, 2, 100}, "right edge dragged past the left"},
        {5, kSelection, {120, 90}, {120, 100, 180, 2}, "bottom left dragged above the top"},
        {6, kSelection, {50, 250}, {100, 100, 200, 150}, "bottom middle moves only the bottom edge"},
        {9, kSelection, {0, 0}, {100, 100, 200, 100}, "no such handle moves nothing"},
        {6, {-50, 10, 100, 50}, {0, 100}, {0, 10, 50, 90}, "a selection hanging out is clipped"},
        {1, {500, 100, 50, 50}, {450, 50}, {400, 50, 0, 100}, "a selection outside the bounds stays finite"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(of(resizedSelectionRect(c.handle, c.start, c.point, kBounds)), c.expected) << c.why;
    }
}

TEST(SelectionGeometry, MovingKeepsTheSelectionInsideBounds) {
    struct Case {
        QRectF start;
        QPointF delta;
        Rect expected;
        const char* why;
    };
    // The furthest position is the bounds' maximum less the size: 400 - 200 = 200 across and 300 -
    // 100 = 200 down. For the oversized rectangle the same sum gives 400 - 500 = -100 and 300 -
    // 400 = -100.
    const Case cases[] = {
        {kSelection, {10, -20}, {110, 80, 200, 100}, "free move"},
        {kSelection, {-500, -500}, {0, 0, 200, 100}, "stops at the minimum edges"},
        {kSelection, {500, 500}, {200, 200, 200, 100}, "stops at the maximum edges"},
        {{0, 0, 500, 400},
         {10, 10},
         {-100, -100, 500, 400},
         "larger than the bounds: flush with the maximum"},
        {{300, 200, -200, -100}, {0, 0}, {100, 100, 200, 100}, "negative size taken as its area"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(of(movedSelectionRect(c.start, c.delta, kBounds)), c.expected) << c.why;
    }
}

TEST(SelectionGeometry, SpanningIsTheSameInBothDirections) {
    struct Case {
        QPointF start;
        QPointF end;
        Rect expected;
    };
    // (-10, 500) is clamped to (0, 300) before spanning. Equal points give an empty rectangle: the
    // minimum size of a resize does not apply here.
    const Case cases[] = {
        {{50, 60}, {150, 160}, {50, 60, 100, 100}},
        {{-10, 500}, {100, 100}, {0, 100, 100, 200}},
        {{30, 30}, {30, 30}, {30, 30, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(of(selectionRectBetween(c.start, c.end, kBounds)), c.expected);
        EXPECT_EQ(of(selectionRectBetween(c.end, c.start, kBounds)), c.expected);
    }
}

TEST(SelectionGeometry, RoundingGivesWholeUnitsInsideBounds) {
    struct Case {
        Rect rect;
        Rect bounds;
        Rect expected;
        const char* why;
    };
    // Edges are rounded, not sizes: 3.4 becomes 3 and 3.4 + 50.5 = 53.9 becomes 54, so the height
    // is 51. A rectangle outside keeps its position at 2000 with no width, whereas a resize brings
    // it to the nearest edge.
    const Case cases[] = {
        {{10.5, 3.4, 100.2, 50.5}, {0, 0, 1000, 1000}, {11, 3, 100, 51}, "each edge to the nearest unit"},
        {{-10.5, -3.5, 5, 2}, {-100, -100, 200, 200}, {-11, -4, 5, 2}, "halves round away from zero"},
        {{990.4, 990.6, 20, 20}, {0, 0, 1000, 1000}, {990, 991, 10, 9}, "clipped at the maximum edges"},
        {{-5.2, -5.2, 20, 20}, {0, 0, 1000, 1000}, {0, 0, 15, 15}, "clipped at the minimum edges"},
        {{2000, 10, 50, 50}, {0, 0, 1000, 1000}, {2000, 10, 0, 50}, "outside the bounds: no width"},
        {{10, 2000, 50, 50}, {0, 0, 1000, 1000}, {10, 2000, 50, 0}, "outside the bounds: no height"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(of(roundedSelectionRect(rect(c.rect), rect(c.bounds))), c.expected) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
