// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVRect.h"

#include "platform/Exception.h"
#include "sprites/TKVChecked.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Checks the arithmetic of TKVRect, whose right and bottom edges lie just outside the area, and
// the checked rounding it is tested with. The tests go from plain size and containment through
// intersection, union and moving to rotated bounds. Most use tables of cases with the expected
// edges written out. The two limits here place rectangles at the ends of the 32-bit range, where a
// result that does not fit must raise an exception and not wrap.
constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t IntMin = std::numeric_limits<int32_t>::min();

TEST(TKVRect, RightAndBottomEdgesAreExclusive)
{
    const TKVRect rect(1, 2, 4, 6);
    EXPECT_EQ(rect.Width(), 3);
    EXPECT_EQ(rect.Height(), 4);
    EXPECT_TRUE(rect.Contains(1, 2));
    EXPECT_TRUE(rect.Contains(3, 5));
    EXPECT_FALSE(rect.Contains(4, 5));
    EXPECT_FALSE(rect.Contains(3, 6));
    EXPECT_FALSE(TKVRect().IsValid());
    EXPECT_FALSE(TKVRect(0, 0, 0, 5).Contains(0, 0));
}

// Holds two rectangles and what Intersects, Intersect and Union should give when called on a with
// b as the argument. The order matters, because an empty rectangle is treated differently on each
// side of Intersect.
struct SetCase {
    TKVRect a;
    TKVRect b;
    bool intersects;
    TKVRect intersection;
    TKVRect unionRect;
};

TEST(TKVRect, IntersectAndUnionFollowTheEmptyRectangleRules)
{
    // Intersect takes the larger left and top and the smaller right and bottom. In the third case
    // that is left 11 and right 10, an inverted rectangle that is kept as it is.
    const SetCase cases[] = {
        // Touching along an edge counts as intersecting, with an empty overlap.
        { { 0, 0, 10, 10 }, { 10, 0, 20, 10 }, true, { 10, 0, 10, 10 }, { 0, 0, 20, 10 } },
        { { 0, 0, 10, 10 }, { 5, 5, 15, 15 }, true, { 5, 5, 10, 10 }, { 0, 0, 15, 15 } },
        { { 0, 0, 10, 10 }, { 11, 0, 20, 10 }, false, { 11, 0, 10, 10 }, { 0, 0, 20, 10 } },
        // An empty rectangle stands for no area: intersecting with it changes nothing.
        { { 0, 0, 10, 10 }, {}, false, { 0, 0, 10, 10 }, { 0, 0, 10, 10 } },
        // Only valid rectangles are meant to be intersected: an empty one
        // simply takes the inner edges.
        { {}, { 1, 2, 3, 4 }, false, { 1, 2, 0, 0 }, { 1, 2, 3, 4 } },
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.Left << "," << c.a.Top << "," << c.a.Right << "," << c.a.Bottom);
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
        // Intersect and Union change the rectangle they are called on, so each works on its own
        // copy. The return value of Intersect must agree with IsValid on the result.
        TKVRect meet = c.a;
        const bool valid = meet.Intersect(c.b);
        EXPECT_EQ(valid, meet.IsValid());
        EXPECT_EQ(meet, c.intersection);
        TKVRect join = c.a;
        join.Union(c.b);
        EXPECT_EQ(join, c.unionRect);
    }
}

TEST(TKVRect, MirrorAndMoveKeepTheSize)
{
    TKVRect rect(0, 3, 80, 9);
    rect.MirrorX();
    // Mirroring negates both x edges and swaps them, so that left stays below right: 0 and 80
    // become -80 and 0.
    EXPECT_EQ(rect, TKVRect(-80, 3, 0, 9));
    rect.MoveTo(5, 7);
    // The width of 80 and the height of 6 are added to the new corner, giving 85 and 13.
    EXPECT_EQ(rect, TKVRect(5, 7, 85, 13));
    rect.SetWidth(2);
    EXPECT_EQ(rect.Right, 7);
}

TEST(TKVRect, ArithmeticNearTheLimitsRaisesInsteadOfWrapping)
{
    TKVRect rect(IntMax - 5, 0, IntMax, 10);
    EXPECT_THROW(rect.Offset(10, 0), EIntOverflow);
    EXPECT_EQ(rect, TKVRect(IntMax - 5, 0, IntMax, 10)) << "a failed offset leaves the rectangle alone";
    // The negative of the smallest 32-bit value is one more than the largest, so it cannot be
    // stored.
    EXPECT_THROW(TKVRect(IntMin, 0, 0, 1).MirrorX(), EIntOverflow);
    EXPECT_THROW((void)TKVRect(IntMin, 0, IntMax, 1).Width(), EIntOverflow);
    EXPECT_THROW(TKVRect(IntMax - 1, 0, IntMax, 1).SetWidth(5), EIntOverflow);
}

struct RotationCase {
    double degrees;
    TKVRect expected;
    int32_t offsetX;
    int32_t offsetY;
};

TEST(TKVRect, RotatedBoundsUseTheExclusiveCornersAndReportTheOffset)
{
    const TKVRect rect(0, 0, 4, 2);
    // A positive angle takes a corner (x, y) to (x cos + y sin, y cos - x sin). At 90 degrees (4,
    // 0) goes to (0, -4) and (0, 2) to (2, 0), which gives the bounds (0, -4, 2, 0). The offsets
    // are the left and top of those bounds.
    const RotationCase cases[] = {
        { 0, { 0, 0, 4, 2 }, 0, 0 },
        { 90, { 0, -4, 2, 0 }, 0, -4 },
        { -90, { -2, 0, 0, 4 }, -2, 0 },
        { 180, { -4, -2, 0, 0 }, -4, -2 },
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The offsets start at 99, a value no case expects, so an output that is never written
        // fails even where 0 is expected.
        int32_t dx = 99;
        int32_t dy = 99;
        EXPECT_EQ(rect.RotatedBoundsDegrees(c.degrees, dx, dy), c.expected);
        EXPECT_EQ(dx, c.offsetX);
        EXPECT_EQ(dy, c.offsetY);
    }
}

TEST(TKVRect, RotatedBoundsAtAnOddAngleRoundEachCorner)
{
    // At 45 degrees the corners of a 2 x 2 square land on multiples of 1.414.
    int32_t dx = 0;
    int32_t dy = 0;
    // The corner (2, 0) goes to (1.414, -1.414), (0, 2) to (1.414, 1.414) and (2, 2) to (2.828,
    // 0). Rounding gives x from 0 to 3 and y from -1 to 1.
    EXPECT_EQ(TKVRect(0, 0, 2, 2).RotatedBoundsDegrees(45, dx, dy), TKVRect(0, -1, 3, 1));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -1);
}

TEST(TKVRect, RoundingTiesGoToTheEvenNeighbour)
{
    const struct {
        double value;
        int32_t rounded;
    } cases[] = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { -0.5, 0 }, { -1.5, -2 }, { 2.4999, 2 }, { 2.5001, 3 } };
    for (const auto& c : cases)
        EXPECT_EQ(KVChecked::Round(c.value), c.rounded) << c.value;
    // 3e9 is above the largest 32-bit value, 2147483647.
    EXPECT_THROW(KVChecked::Round(3e9), ERangeError);
}

TEST(TKVRect, RotatedBoundsOutsideThe32BitRangeRaise)
{
    int32_t dx = 0;
    int32_t dy = 0;
    // The far corner has x and y near 2.147e9, and at 45 degrees its new x is their sum times
    // 0.707, about 3.04e9, which does not fit.
    EXPECT_THROW(TKVRect(IntMax - 1, IntMax - 1, IntMax, IntMax).RotatedBoundsDegrees(45, dx, dy), ERangeError);
}

}
