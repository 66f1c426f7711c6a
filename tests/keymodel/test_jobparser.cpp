// The test tools that read job texts back and render them must themselves be
// right, or every geometry check built on them proves nothing.
#include "keymodel/camdc.h"
#include "tools/machine-simulator/jobparser.h"
#include "tests/support/pathrenderer.h"

#include <gtest/gtest.h>

using namespace vm::test;

namespace {

void SetUpLikeAFlow(CCAMDC& dc)
{
    dc.m_dScale = 50.0;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_nNormalFeed = 3;
}

} // namespace

TEST(JobParser, ReadsTheTextExampleBack)
{
    const ParsedJob job = ParseJobText("PA;PU50,100;PD;PR;PD25,0,0,50;VS16;");
    ASSERT_TRUE(job.Ok()) << job.error.toStdString();
    ASSERT_EQ(job.segments.size(), 3u);
    EXPECT_FALSE(job.segments[0].penDown);
    EXPECT_EQ(job.segments[0].to, QPoint(50, 100));
    EXPECT_TRUE(job.segments[1].penDown);
    EXPECT_EQ(job.segments[1].to, QPoint(75, 100));
    EXPECT_EQ(job.segments[2].to, QPoint(75, 150));
    EXPECT_EQ(job.segments[2].toMm, CPointD(1.5, 3.0));
    EXPECT_EQ(job.Cuts().size(), 2u);
    EXPECT_EQ(job.last, QPoint(75, 150));
}

TEST(JobParser, UndoesOriginAndMirroring)
{
    CCAMDC dc;
    SetUpLikeAFlow(dc);
    dc.m_ptOrigin = QPoint(1450, 300);
    dc.m_dFactorY = -1.0;
    dc.MoveToMm(2.0, 3.0);
    dc.LineToMm(4.0, -1.0);
    dc.SetFastFeed(true);
    dc.LineToMm(4.0, -2.0);
    dc.ClosePolyline();
    const ParsedJob job = ParseJobText(dc.m_strOutput, {50.0, dc.m_ptOrigin, 1.0, -1.0});
    ASSERT_TRUE(job.Ok()) << job.error.toStdString();
    ASSERT_EQ(job.segments.size(), 3u);
    // Mirrored whole units lose one step to the rounding rule (150 -> -149).
    EXPECT_NEAR(job.segments[0].toMm.x, 2.0, 1e-9);
    EXPECT_NEAR(job.segments[0].toMm.y, 3.0, 0.02 + 1e-9);
    EXPECT_NEAR(job.segments[1].toMm.x, 4.0, 1e-9);
    EXPECT_NEAR(job.segments[1].toMm.y, -1.0, 0.02 + 1e-9);
    EXPECT_EQ(job.segments[1].feed, -1);
    EXPECT_EQ(job.segments[2].feed, 16);
    EXPECT_EQ(job.last, dc.m_ptLast);
}

TEST(JobParser, ReadsOpenPolylineDepthCircleAndArc)
{
    // Circle of 25 steps through (100, 0); then to the start of an arc.
    const ParsedJob job = ParseJobText("IN;!ZC8000;!PZ-400;PA;PU100,0;PD;CI25;PA;PU150,0;PD;AA100,0,90;PR;PD0,0,");
    ASSERT_TRUE(job.Ok()) << job.error.toStdString();
    ASSERT_EQ(job.segments.size(), 5u);
    EXPECT_EQ(job.segments[1].kind, JobSegment::Circle);
    EXPECT_EQ(job.segments[1].radius, 25);
    EXPECT_EQ(job.segments[1].depth, -400);
    EXPECT_DOUBLE_EQ(job.segments[1].radiusMm, 0.5);
    EXPECT_EQ(job.segments[1].centre, QPoint(75, 0));
    EXPECT_EQ(job.segments[3].kind, JobSegment::Arc);
    EXPECT_EQ(job.segments[3].to, QPoint(100, 50));
    // The zero-length tail of an open polyline is a segment of its own.
    EXPECT_EQ(job.segments[4].from, job.segments[4].to);
    const auto centres = ParsedJob{{job.segments[3]}, {}, {}, {}}.CutterCentres(0.1);
    for (const CPointD& c : centres)
        EXPECT_NEAR(std::hypot(c.x - 2.0, c.y), 1.0, 1e-9);
}

TEST(JobParser, ReportsWhatItCannotRead)
{
    for (const char* text : {"PA;PU10;", "PR;PD1,x,", "CI;", "AA1,2;", "VSfast;"})
        EXPECT_FALSE(ParseJobText(text).Ok()) << text;
    // Commands it does not know are kept, not refused.
    const ParsedJob job = ParseJobText("!SB0,0,0,800,;!DL250;PU;!VO;!BP1;\r\n");
    EXPECT_TRUE(job.Ok());
    EXPECT_EQ(job.commands.size(), 5u);
    EXPECT_TRUE(job.segments.empty());
}

TEST(PathRenderer, PaintsOutlineAndCutterWidth)
{
    RecordingDC outline;
    outline.SelectPen(QPen(Qt::black));
    outline.MoveToMm(0, 0);
    outline.LineToMm(10, 0);
    const ParsedJob path = ParseJobText("PA;PU0,100;PD;PR;PD500,0;");
    RenderStyle style;
    style.pixelsPerMm = 10;
    style.margin = 10;
    style.cutterDiameter = 2.0;
    const QImage img = RenderKeyPath(outline, path, style);
    // Bounds: x -1..11 with the cutter's radius, y 0 (outline) to 3 (cutter).
    EXPECT_EQ(img.width(), 2 * 10 + 120);
    EXPECT_EQ(img.height(), 2 * 10 + 30);
    const auto at = [&](double xMm, double yMm) {
        return img.pixelColor(static_cast<int>(10 + (xMm + 1) * 10), static_cast<int>(10 + yMm * 10));
    };
    EXPECT_LT(at(5, 0).lightness(), 100);       // outline, black
    EXPECT_GT(at(5, 2).red(), 150);            // centre line, red
    EXPECT_LT(at(5, 2).green(), 100);
    const QColor band = at(5, 2.6);             // inside the cutter's width
    EXPECT_GT(band.red(), band.green() + 20);
    EXPECT_EQ(at(5, 0.5), QColor(Qt::white));  // between outline and band
}

TEST(JobParser, CircleRunsThroughThePenAndLeavesItThere)
{
    // The machine interface writes a circle standing at the rectangle's +x
    // end and takes that end as the pen's place afterwards, in either X
    // direction; relative moves after the circle must still line up.
    for (const double fx : {1.0, -1.0}) {
        CCAMDC dc;
        SetUpLikeAFlow(dc);
        dc.m_ptOrigin = QPoint(1000, 0);
        dc.m_dFactorX = fx;
        dc.MoveToMm(4.0, 1.0);
        dc.LineToMm(5.0, 1.0);
        dc.DrawEllipse(CRectD(3.0, 5.0, 0.0, 2.0));
        dc.LineToMm(4.0, 1.0);
        dc.ClosePolyline();
        const ParsedJob job = ParseJobText(dc.m_strOutput, {50.0, dc.m_ptOrigin, fx, 1.0});
        ASSERT_TRUE(job.Ok()) << job.error.toStdString();
        ASSERT_EQ(job.segments.size(), 4u) << dc.m_strOutput.toStdString();
        const JobSegment& circle = job.segments[2];
        ASSERT_EQ(circle.kind, JobSegment::Circle);
        EXPECT_NEAR(circle.centreMm.x, 4.0, 0.02 + 1e-9) << fx;
        EXPECT_NEAR(circle.centreMm.y, 1.0, 0.02 + 1e-9) << fx;
        EXPECT_DOUBLE_EQ(circle.radiusMm, 1.0);
        EXPECT_EQ(job.last, dc.m_ptLast) << fx;
        EXPECT_NEAR(job.segments[3].toMm.x, 4.0, 0.02 + 1e-9) << fx;
    }
}
