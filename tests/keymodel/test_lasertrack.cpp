// The helpers every laser-track path is built from.
#include "keymodel/camdc.h"
#include "keymodel/lasertrack.h"
#include "tests/keymodel/trackwalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vm::CornerEnd;

namespace {

struct IntersectCase {
    const char* name;
    CPointD p1, p2, p3, p4;
    CPointD expected;
};

class IntersectLinesCase : public ::testing::TestWithParam<IntersectCase> {};

} // namespace

TEST_P(IntersectLinesCase, MeetsWhereTheRuleSays)
{
    const IntersectCase& c = GetParam();
    const CPointD p = IntersectLines(c.p1, c.p2, c.p3, c.p4);
    EXPECT_NEAR(p.x, c.expected.x, 1e-9);
    EXPECT_NEAR(p.y, c.expected.y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, IntersectLinesCase,
    ::testing::Values(
        IntersectCase{"Crossing", {0, 0}, {1, 1}, {0, 2}, {2, 0}, {1, 1}},
        // A vertical line takes 0.0001 as its divisor: slope 10000, not infinite.
        IntersectCase{"VerticalFirst", {2, 0}, {2, 1}, {0, 1}, {5, 1}, {2.0001, 1}},
        // Parallel lines take 0.0001 as the slopes' difference.
        IntersectCase{"Parallel", {0, 0}, {1, 1}, {0, 1}, {1, 2}, {10000, 10000}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct PocketCase {
    const char* name;
    int direction;
    double step, xEnd;
    CPointD p0, p1, p2, start;
    const char* expected;
};

class GeneratePocketPassesCase : public ::testing::TestWithParam<PocketCase> {};

} // namespace

// Each column: slow to the start line, across at the normal feed, back at
// the fast feed; after the last, back along the other line to the first
// column, over to the start line at the fast feed and along it to the end.
TEST_P(GeneratePocketPassesCase, WritesExactly)
{
    const PocketCase& c = GetParam();
    CCAMDC dc;
    vm::test::SetUpLikeALaserFlow(dc, 2.0, 0.5);
    dc.MoveToMm(c.start.x, c.start.y);
    GeneratePocketPasses(c.direction, c.step, c.xEnd, dc, c.p0, c.p1, c.p2);
    dc.ClosePolyline();
    EXPECT_EQ(dc.m_strOutput.toStdString(), c.expected);
}

// Lines A (2,0)-(0,1) and B (2,2)-(0,1), feeds slow 1, normal 2, fast 12.
INSTANTIATE_TEST_SUITE_P(
    Pockets, GeneratePocketPassesCase,
    ::testing::Values(
        // Columns at 2, 1.5 and the end 1.0, each from line A.
        PocketCase{"FromLineA", 1, -0.5, 1.0, {2, 0}, {2, 2}, {0, 1}, {2.2, 0},
                   "PA;PU110,0;PD;"
                   "VS1;PR;PD-10,0;VS2;PR;PD0,100;VS12;PR;PD0,-100;"
                   "VS1;PR;PD-25,13;VS2;PR;PD0,75;VS12;PR;PD0,-75;"
                   "VS1;PR;PD-25,12;VS2;PR;PD0,50,50,25;VS12;PR;PD0,-100;VS2;PR;PD-50,25;"},
        // Below direction 1 the columns start on line B.
        PocketCase{"FromLineB", -1, -0.5, 1.0, {2, 0}, {2, 2}, {0, 1}, {2.2, 2},
                   "PA;PU110,100;PD;"
                   "VS1;PR;PD-10,0;VS2;PR;PD0,-100;VS12;PR;PD0,100;"
                   "VS1;PR;PD-25,-12;VS2;PR;PD0,-75;VS12;PR;PD0,75;"
                   "VS1;PR;PD-25,-13;VS2;PR;PD0,-50,50,-25;VS12;PR;PD0,100;VS2;PR;PD-50,-25;"},
        // A positive step runs the columns the other way along the blade.
        PocketCase{"Forwards", 1, 0.5, 2.0, {1, 0}, {1, 2}, {3, 1}, {0.8, 0},
                   "PA;PU40,0;PD;"
                   "VS1;PR;PD10,0;VS2;PR;PD0,100;VS12;PR;PD0,-100;"
                   "VS1;PR;PD25,13;VS2;PR;PD0,75;VS12;PR;PD0,-75;"
                   "VS1;PR;PD25,12;VS2;PR;PD0,50,-50,25;VS12;PR;PD0,-100;VS2;PR;PD50,25;"},
        // Starting at the end: the first column, then the end's again.
        PocketCase{"AtTheEnd", 1, -0.5, 2.0, {2, 0}, {2, 2}, {0, 1}, {2.2, 0},
                   "PA;PU110,0;PD;"
                   "VS1;PR;PD-10,0;VS2;PR;PD0,100;VS12;PR;PD0,-100;"
                   "VS1;PR;PD0,0;VS2;PR;PD0,100,0,0;VS12;PR;PD0,-100;VS2;PR;PD0,0;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratePocketPasses, TakesOneTenMillionthAsTheDivisorOfAVerticalLine)
{
    vm::test::RecordingDC dc;
    // Line A is vertical: its slope is 1 / 1e-7, so a millionth of a
    // millimetre from P0 it lies 10 mm lower (0.01 mm with 0.0001).
    GeneratePocketPasses(1, -1e-6, 1.0 - 1e-6, dc, {1, 0}, {1, 2}, {1, 1});
    ASSERT_GE(dc.ops.size(), 4u);
    EXPECT_NEAR(dc.ops[0].pt.y, 0.0, 1e-9);
    EXPECT_NEAR(dc.ops[3].pt.y, -10.0, 0.002);
}

TEST(GeneratePocketPasses, DrawsNothingForAStepThatCannotEnd)
{
    vm::test::RecordingDC dc;
    GeneratePocketPasses(1, 0.0, 1.0, dc, {2, 0}, {2, 2}, {0, 1});
    GeneratePocketPasses(1, std::numeric_limits<double>::quiet_NaN(), 1.0, dc, {2, 0}, {2, 2}, {0, 1});
    EXPECT_TRUE(dc.ops.empty());
    // An end that is not a number ends the columns at once.
    GeneratePocketPasses(1, -0.5, std::numeric_limits<double>::quiet_NaN(), dc, {2, 0}, {2, 2}, {0, 1});
    EXPECT_LT(dc.ops.size(), 20u);
}

namespace {

struct CornerCase {
    const char* name;
    CPointD corner, neighbour;
    CornerEnd end;
    double h, width;
    double expected;
};

class TrackCornerShiftCase : public ::testing::TestWithParam<CornerCase> {};

const double kSc = std::sqrt(1.0 - 0.95 * 0.9);  // s_c for R = 1
const double kHalf45 = std::tan(0.5 * std::atan(1.0));

} // namespace

TEST_P(TrackCornerShiftCase, ShiftsTheCutterAlongTheBlade)
{
    const CornerCase& c = GetParam();
    EXPECT_NEAR(vm::TrackCornerShift(c.corner, c.neighbour, c.end, c.h, 1.0, c.width), c.expected, 1e-12);
}

// R = 1; the cutter runs on the +y side for h = +1.
INSTANTIATE_TEST_SUITE_P(
    Corners, TrackCornerShiftCase,
    ::testing::Values(
        CornerCase{"FirstBelowNeighbour", {2, 0}, {0, 1}, CornerEnd::First, 1.0, 4.0, kSc},
        // Below a flank steeper than s_c clears, where the cutter touches
        // floor and flank, capped at half the cut.
        CornerCase{"FirstBelowSteepFlank", {1, 0}, {0, 1}, CornerEnd::First, 1.0, 4.0, kHalf45},
        CornerCase{"BelowSteepFlankCapped", {1, 0}, {1, 1}, CornerEnd::First, 1.0, 0.9, 0.45},
        CornerCase{"FirstAboveNeighbour", {1, 1}, {0, 0}, CornerEnd::First, 1.0, 4.0, -kHalf45},
        CornerCase{"FirstLevel", {1, 1}, {0, 1}, CornerEnd::First, 1.0, 4.0, 0.0},
        CornerCase{"SecondBelowNeighbour", {1, 0}, {3, 1}, CornerEnd::Second, 1.0, 4.0, -kSc},
        CornerCase{"SecondAboveNeighbour", {1, 1}, {2, 0}, CornerEnd::Second, 1.0, 4.0, kHalf45},
        // The other side of the profile swaps the cases.
        CornerCase{"FirstOtherSide", {1, 0}, {0, 1}, CornerEnd::First, -1.0, 4.0, -kHalf45},
        // A vertical flank gives the half of 90 degrees, capped at half the cut.
        CornerCase{"VerticalFlank", {1, 1}, {1, 0}, CornerEnd::First, 1.0, 4.0, -1.0},
        CornerCase{"CappedAtHalfTheCut", {1, 1}, {1, 0}, CornerEnd::First, 1.0, 0.5, -0.25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TipOpeningStrokes, EndWithTheStrokeAtTheRadius)
{
    EXPECT_EQ(vm::TipOpeningStrokes(10.0, 1.5, 0.5, 0.4), (std::vector<double>{10.0, 9.6, 9.2, 9.0}));
    // An opening no wider than the radius: one stroke, at the radius.
    EXPECT_EQ(vm::TipOpeningStrokes(10.0, 0.4, 0.5, 0.4), (std::vector<double>{10.1}));
    EXPECT_TRUE(vm::TipOpeningStrokes(10.0, 1.5, 0.5, 0.0).empty());
}
