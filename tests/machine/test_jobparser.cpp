/*
 * Draws a path through the machine drawing context and parses the job text it wrote back into
 * moves, checking each move's kind, ends, depth and speed. A second test parses hand-written job
 * text with relative moves, a depth command, a trailing zero byte and malformed commands.
 */
#include "keymodel/camdc.h"
#include "tests/support/jobparser.h"

#include <gtest/gtest.h>

using vm::test::JobSegment;
using vm::test::ParseJob;

namespace {

void ExpectPoint(QPointF actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
}

TEST(JobParser, ReadsBackWhatTheMachineDrawingWrites)
{
    CCAMDC dc;
    // At 50 units per mm, the origin of 100 units lies 2 mm along x, so every drawn x parses 2 mm
    // larger: MoveToMm(1, 2) comes back as a travel to (3, 2).
    dc.m_dScale = 50.0;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_nNormalFeed = 3;
    dc.m_ptOrigin = QPoint(100, 0); // 2 mm
    dc.m_strOutput = "IN;!BP1;";
    dc.SetFastFeed(false);
    dc.SetDepthSteps(100); // 0.5 mm at 200 steps per mm
    dc.MoveToMm(1.0, 2.0);
    dc.LineToMm(1.5, 2.0);
    dc.LineToMm(1.5, 3.0);
    dc.DrawArc(CRectD(0.5, 2.5, 1.0, 3.0), 1.5, 3.0, 2.5, 2.0); // a quarter turn about (1.5, 2)
    dc.LineToMm(2.5, 1.0); // relative to where the arc ended
    dc.DrawEllipse(CRectD(2.0, 3.0, 0.5, 1.5));
    dc.TravelToMm(0.0, 0.0);
    dc.ClosePolyline();
    const QString job = dc.m_strOutput + "PU;!VO;!BP1;\r\n";

    // The parser gets the same 50 units per mm and 200 depth steps per mm as the drawing, so 100
    // steps reads back as a depth of 0.5.
    const vm::test::JobPath path = ParseJob(job, {50.0, 200.0});
    ASSERT_TRUE(path.ok()) << path.malformed.join(' ').toStdString();
    ASSERT_EQ(path.segments.size(), 7u); // the closing "PU;" moves nowhere
    EXPECT_EQ(path.segments[0].kind, JobSegment::Kind::Travel);
    ExpectPoint(path.segments[0].to, 3.0, 2.0);
    EXPECT_EQ(path.segments[1].kind, JobSegment::Kind::Line);
    ExpectPoint(path.segments[1].from, 3.0, 2.0);
    ExpectPoint(path.segments[1].to, 3.5, 2.0);
    ExpectPoint(path.segments[2].to, 3.5, 3.0);
    EXPECT_DOUBLE_EQ(path.segments[2].depth, 0.5);
    EXPECT_EQ(path.segments[2].speed, 3);
    EXPECT_EQ(path.segments[3].kind, JobSegment::Kind::Arc);
    ExpectPoint(path.segments[3].centre, 3.5, 2.0);
    EXPECT_DOUBLE_EQ(path.segments[3].sweepDegrees, 90.0);
    // The arc was drawn ending at (2.5, 2) mm, which the 2 mm origin shift makes (4.5, 2).
    ExpectPoint(path.segments[3].to, 4.5, 2.0); // where the drawing takes the machine to be
    EXPECT_EQ(path.segments[4].kind, JobSegment::Kind::Line);
    ExpectPoint(path.segments[4].to, 4.5, 1.0);
    EXPECT_EQ(path.segments[5].kind, JobSegment::Kind::Circle);
    ExpectPoint(path.segments[5].centre, 4.5, 1.0);
    EXPECT_DOUBLE_EQ(path.segments[5].radius, 0.5);
    EXPECT_EQ(path.segments[6].kind, JobSegment::Kind::Travel);
    ExpectPoint(path.segments[6].to, 2.0, 0.0);
    EXPECT_TRUE(path.commands.contains("!VO"));
}

TEST(JobParser, RelativeMovesTheZeroByteAndBadNumbers)
{
    const QByteArray bytes("IN;PU100,50;PR;PU0,100;PD50,0,0,-50;!PZ-400;PA;PD0,0;\r\n", 53);
    // The zero byte after the 53 bytes must not count as malformed. After PR, PU0,100 moves from
    // (2, 1) by (0, 2) to (2, 3).
    vm::test::JobPath path = ParseJob(bytes + QByteArray(1, '\0'), {50.0, 160.0});
    ASSERT_TRUE(path.ok());
    ASSERT_EQ(path.segments.size(), 5u);
    ExpectPoint(path.segments[1].to, 2.0, 3.0);
    ExpectPoint(path.segments[3].to, 3.0, 2.0);
    EXPECT_DOUBLE_EQ(path.segments[3].depth, 0.0);
    EXPECT_EQ(path.segments[4].kind, JobSegment::Kind::Line);
    ExpectPoint(path.segments[4].to, 0.0, 0.0);
    // !PZ-400 at 160 steps per mm gives -2.5, and that depth is kept for the absolute line after
    // PA.
    EXPECT_DOUBLE_EQ(path.segments[4].depth, -2.5);

    path = ParseJob(QString("PD5,;CI;AA1,2;!ST name.;"));
    EXPECT_EQ(path.malformed, (QStringList{"PD5,", "CI", "AA1,2"}));
}

} // namespace
