#include "keymodel/camdc.h"
#include "tests/support/localescope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A machine interface set up the way the cut flows set theirs up.
void SetUpLikeAFlow(CCAMDC& dc)
{
    dc.m_dScale = 50.0;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_nNormalFeed = 3;
    dc.m_nFastFeed = 16;
    dc.m_nSlowFeed = 1;
}

} // namespace

TEST(CCAMDC, StartsWithItsDefaults)
{
    CCAMDC dc;
    EXPECT_TRUE(dc.IsNullDC());
    EXPECT_EQ(dc.m_dScale, 12.0);
    EXPECT_EQ(dc.m_dCutterDiameter, 2.0);
    EXPECT_EQ(dc.m_dPassStep, 1.0);
    EXPECT_EQ(dc.m_nNormalFeed, 1);
    EXPECT_EQ(dc.m_nFastFeed, 16);
    EXPECT_EQ(dc.m_nSlowFeed, 1);
    EXPECT_TRUE(dc.m_strOutput.isEmpty());
}

TEST(CCAMDC, TextExample)
{
    CCAMDC dc;
    SetUpLikeAFlow(dc);
    dc.MoveToMm(1.0, 2.0);
    dc.LineToMm(1.5, 2.0);
    dc.LineToMm(1.5, 3.0);
    dc.SetFastFeed(true);
    EXPECT_EQ(dc.m_strOutput, "PA;PU50,100;PD;PR;PD25,0,0,50;VS16;");
}

struct TextCase {
    const char* name;
    void (*draw)(CCAMDC&);
    const char* expected;
};

class CCAMDCText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CCAMDCText, WritesExactly)
{
    CCAMDC dc;
    SetUpLikeAFlow(dc);
    GetParam().draw(dc);
    EXPECT_EQ(dc.m_strOutput.toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CCAMDCText,
    ::testing::Values(
        TextCase{"MoveThenLinesThenMoveCloses",
                 [](CCAMDC& dc) { dc.MoveTo(0, 0); dc.LineTo(10, 0); dc.LineTo(10, 5); dc.MoveTo(0, 0); },
                 "PA;PU0,0;PD;PR;PD10,0,0,5;PA;PU0,0;PD;"},
        TextCase{"ZeroLengthLineStillWritesAPair",
                 [](CCAMDC& dc) { dc.MoveTo(4, 4); dc.LineTo(4, 4); },
                 "PA;PU4,4;PD;PR;PD0,0,"},
        TextCase{"DelayClosesOpenPolyline",
                 [](CCAMDC& dc) { dc.MoveTo(0, 0); dc.LineTo(1, 1); dc.Delay(250); },
                 "PA;PU0,0;PD;PR;PD1,1;!DL250;"},
        TextCase{"Feeds",
                 [](CCAMDC& dc) { dc.SetFastFeed(false); dc.SetSlowFeed(true); dc.SetSlowFeed(false); dc.SetDoubleFeed(true); dc.SetDoubleFeed(false); },
                 "VS3;VS1;VS3;VS6;VS3;"},
        TextCase{"DepthInMmAndSteps",
                 [](CCAMDC& dc) { dc.SetDepth(1.25); dc.m_dFactorZ = -1.0; dc.SetDepthSteps(3); },
                 "!PZ63;!PZ-2;"},
        TextCase{"MirroredMoveRoundsHalfUp",
                 [](CCAMDC& dc) { dc.m_dFactorX = -1.0; dc.MoveTo(3, 0); },
                 "PA;PU-2,0;PD;"},
        TextCase{"NegativeMoveRoundsHalfUp",
                 [](CCAMDC& dc) { dc.MoveTo(-3, -4); },
                 "PA;PU-2,-3;PD;"},
        TextCase{"MoveToMmRoundsTwiceTravelOnce",
                 [](CCAMDC& dc) { dc.m_dFactorX = -1.0; dc.MoveToMm(0.05, 0); dc.TravelToMm(0.05, 0); },
                 // 0.05 mm x 50 = 2.5: move rounds to 3, then 3 x -1 = -3 rounds to -2;
                 // travel rounds -2.5 once, to -2 as well.
                 "PA;PU-2,0;PD;PA;PU-2,0;"},
        TextCase{"TwiceVersusOnceDiffers",
                 [](CCAMDC& dc) { dc.MoveToMm(-0.044, 0); dc.TravelToMm(-0.044, 0); },
                 // -2.2 -> -1 -> 0 for the move; -2.2 -> -1 for the travel.
                 "PA;PU0,0;PD;PA;PU-1,0;"},
        TextCase{"TravelHasNoPenDownAndOrigin",
                 [](CCAMDC& dc) { dc.m_ptOrigin = QPoint(100, -20); dc.TravelToMm(1, 1); dc.LineToMm(2, 1); },
                 "PA;PU150,30;PR;PD50,0,"},
        // The pen ends where it began: the line after it starts there.
        TextCase{"CircleOfThreeUnitsHasRadiusOne",
                 [](CCAMDC& dc) { dc.DrawEllipse(CRectD(0, 0.06, 0, 0.06)); dc.LineTo(0, 0); },
                 "CI1;PR;PD0,0,"},
        TextCase{"ArcsZeroNinetyHalf",
                 [](CCAMDC& dc) {
                     const CRectD r(-1, 1, -1, 1);
                     dc.DrawArc(r, 1, 0, 1, 0);
                     dc.DrawArc(r, 1, 0, 0, 1);
                     dc.DrawArc(r, 1, 0, -1, 0);
                 },
                 "AA0,0,0;AA0,0,90;AA0,0,180;"},
        TextCase{"ArcSweepWithDecimals",
                 [](CCAMDC& dc) {
                     dc.DrawArc(CRectD(-1, 1, -1, 1), 1, 0, 0.7071067811865476 * 1.3, 0.7071067811865476 * 0.9);
                 },
                 "AA0,0,34.6952;"},
        TextCase{"ClosePolylineOnSemicolonChangesNothing",
                 [](CCAMDC& dc) { dc.m_strOutput = "IN;"; dc.ClosePolyline(); },
                 "IN;"},
        TextCase{"ClosePolylineOnComma",
                 [](CCAMDC& dc) { dc.MoveTo(0, 0); dc.LineTo(2, 0); dc.ClosePolyline(); dc.LineTo(3, 0); },
                 "PA;PU0,0;PD;PR;PD2,0;PR;PD1,0,"},
        TextCase{"PreloadedOutputEndingOtherwiseKept",
                 [](CCAMDC& dc) { dc.m_strOutput = "X"; dc.m_bPolylineOpen = true; dc.Delay(1); },
                 "X!DL1;"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(CCAMDC, MovesReturnPreviousLastPointAndLeaveScreenPosition)
{
    CCAMDC dc;
    SetUpLikeAFlow(dc);
    dc.MoveTo(5, 6);
    const QPoint previous = dc.MoveTo(7, 8);
    EXPECT_EQ(previous, QPoint(5, 6));
    EXPECT_EQ(dc.m_ptLast, QPoint(7, 8));
    EXPECT_EQ(dc.GetCurrentPos(), QPoint(0, 0));
}

// The last point is where the machine leaves the pen: a circle brings it
// back where it began, an arc turns it about the centre by the sweep as
// written, counter-clockwise, whatever end point the drawing named.
TEST(CCAMDC, ArcAndCircleLeaveTheLastPointWhereThePenIs)
{
    CCAMDC dc;
    SetUpLikeAFlow(dc);
    dc.MoveTo(7, 3);
    dc.DrawEllipse(CRectD(0, 1, 0, 2));
    EXPECT_EQ(dc.m_ptLast, QPoint(7, 3));

    // From (100, 50) about (50, 50): a quarter turn ends at (50, 100), not
    // at the named (50, 0) a clockwise turn would reach.
    dc.MoveTo(100, 50);
    dc.DrawArc(CRectD(0, 2, 0, 2), 2, 1, 1, 0);
    EXPECT_EQ(dc.m_ptLast, QPoint(50, 100));
    // The next relative line is measured from there.
    dc.LineTo(60, 100);
    EXPECT_TRUE(dc.m_strOutput.endsWith("PR;PD10,0,"));

    // 1000 steps from the centre, 60 degrees on: (500, 866.03), rounded to
    // the nearest step.
    dc.MoveTo(1000, 0);
    dc.DrawArc(CRectD(-20, 20, -20, 20), 20, 0, 10, 10 * std::sqrt(3.0));
    EXPECT_TRUE(dc.m_strOutput.endsWith("AA0,0,60;"));
    EXPECT_EQ(dc.m_ptLast, QPoint(500, 866));
}

TEST(CCAMDC, NumbersStayCLocaleUnderCommaLocale)
{
    vm::test::CommaLocaleScope locale;
    ASSERT_TRUE(locale.Active()) << "no comma-decimal locale installed";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%g", 45.5);
    ASSERT_STREQ(buf, "45,5") << "the locale did not take effect";
    CCAMDC dc;
    SetUpLikeAFlow(dc);
    // A 45.5 degree sweep: start on the x axis, end at that angle.
    const double a = 45.5 / 57.29577951308232;
    dc.DrawArc(CRectD(-1, 1, -1, 1), 1, 0, std::cos(a), std::sin(a));
    EXPECT_EQ(dc.m_strOutput, "AA0,0,45.5;");
}
