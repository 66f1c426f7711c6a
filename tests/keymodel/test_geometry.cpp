#include "keymodel/geometry.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(MachineRound, AddsHalfAndTruncatesTowardZero)
{
    const struct { double in; int out; } cases[] = {
        {2.5, 3}, {2.49, 2}, {0.0, 0}, {-2.5, -2}, {-3.0, -2}, {-3.7, -3},
        {-0.4, 0}, {-0.6, 0}, {-1.6, -1}, {3.0, 3}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MachineRound(c.in), c.out) << c.in;
}

TEST(ArcSweepDegrees, RightHalfAndNone)
{
    const CPointD c(0, 0);
    EXPECT_DOUBLE_EQ(ArcSweepDegrees({1, 0}, {1, 0}, c), 0.0);
    EXPECT_NEAR(ArcSweepDegrees({1, 0}, {0, 1}, c), 90.0, 1e-12);
    EXPECT_NEAR(ArcSweepDegrees({1, 0}, {-1, 0}, c), 180.0, 1e-12);
    // Direction has no sign: the machine always sweeps its positive way.
    EXPECT_NEAR(ArcSweepDegrees({1, 0}, {0, -1}, c), 90.0, 1e-12);
}

TEST(ArcSweepDegrees, CosineKeptInRangeSoNoNan)
{
    // Same and opposite directions whose cosine rounds just past +-1.
    const CPointD c(0.1, 0.1);
    const double same = ArcSweepDegrees({0.1 + 3 * 0.1, 0.1 + 3 * 0.7}, {0.1 + 0.1, 0.1 + 0.7}, c);
    EXPECT_FALSE(std::isnan(same));
    EXPECT_NEAR(same, 0.0, 1e-6);
    const double opposite = ArcSweepDegrees({0.1 + 0.3, 0.1 + 2.1}, {0.1 - 0.1, 0.1 - 0.7}, c);
    EXPECT_FALSE(std::isnan(opposite));
    EXPECT_NEAR(opposite, 180.0, 1e-6);
}

TEST(ArcSweepDegrees, ZeroLengthVectorCountsAsUnit)
{
    // Start at the centre: |u| is taken as 1, so the cosine is v.u / |v| = 0.
    EXPECT_NEAR(ArcSweepDegrees({0, 0}, {2, 0}, {0, 0}), 90.0, 1e-12);
}

TEST(CRectD, CentreAndInflate)
{
    CRectD r(1, 3, 2, 6);
    EXPECT_EQ(r.CenterPoint(), CPointD(2, 4));
    r.InflateRect(0.5, 1);
    EXPECT_EQ(r, CRectD(0.5, 3.5, 1, 7));
    r.DeflateRect(0.5, 1);
    EXPECT_EQ(r, CRectD(1, 3, 2, 6));
}
