#include "keymodel/camdc.h"
#include "keymodel/cutterfit.h"
#include "keymodel/keytubular.h"
#include "tools/machine-simulator/jobparser.h"
#include "tests/keymodel/commandkeys.h"
#include "tests/support/finepath.h"
#include "tests/support/keyshape.h"
#include "tests/support/pathrenderer.h"
#include "tests/support/recordingdc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace vm::test;

namespace {

// The tubular job's machine interface: 100 steps per mm, no origin, depth
// factor -1, speed index 1 (normal feed 2), fast 12, slow 1; a 1.5 mm
// cutter and 0.4 mm passes.
const MachineFrame kTubular{100.0, QPoint(0, 0), 1.0, 1.0};

void SetUpTubularJob(CCAMDC& dc, double step)
{
    dc.m_dScale = kTubular.scale;
    dc.m_dFactorZ = -1.0;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_nNormalFeed = 2;
    dc.m_nFastFeed = 12;
    dc.m_nSlowFeed = 1;
    dc.m_dCutterDiameter = 1.5;
    dc.m_dPassStep = step;
}

QString PathText(CKeyTubular& key, double step = 0.4, bool* result = nullptr)
{
    CCAMDC dc;
    SetUpTubularJob(dc, step);
    const bool ok = key.DrawCutPath(dc);
    if (result)
        *result = ok;
    else
        EXPECT_TRUE(ok);
    dc.ClosePolyline();
    return dc.m_strOutput;
}

// Plunges at radius 4.9 - 0.9 + 0.75 = 4.75: pin 1 at (475, 0), pin 2 at
// (0, -475 -> -474), one level at -0.4 (-40 -> -39, x -1 -> 39) and two for
// pin 2 (then -0.8: 79); the plunge of pin 2 rounds twice (0,1).
const char* const kPlungeText = "PA;PU475,0;!PZ39;VS1;PR;PD0,0;!DL250;VS2;"
                                "PA;PU0,-474;!PZ39;VS1;PR;PD0,1;!DL250;VS2;!PZ79;VS1;PR;PD0,0;!DL250;VS2;";

// Diameter 9.5, wall 0.9 cut through to the pin circle, seven pins 45
// degrees apart, notches 2 mm wide, eight depths 0.4 mm apart (the car
// key sample's numbers), bitting 1 8 3 6 2 7 4.
std::unique_ptr<CKeyTubular> SevenPinKey()
{
    auto key = std::make_unique<CKeyTubular>();
    key->m_dBladeWidth = 9.5;
    key->m_dThickness = 0.9;
    key->m_dCuttingDepth = 0.9;
    key->m_dGrooveWidth = 2.0;
    key->m_nCutCount = 7;
    const double bitting[] = {1, 8, 3, 6, 2, 7, 4};
    for (size_t i = 0; i < 7; ++i) {
        key->m_dPositionA[i] = 45.0 * static_cast<double>(i);
        key->m_dBittingA[i] = bitting[i];
    }
    key->m_nDepthCount = 8;
    for (size_t i = 0; i < 8; ++i)
        key->m_dDepthA[i] = 0.4 * static_cast<double>(i + 1);
    return key;
}

// Diameter 10, wall 1.5 cut through to the pin circle, notches 3 mm wide:
// each notch's centre lies on the outer surface, so the wall reaches into
// its middle. Five pins 72 degrees apart, depths 0.5 ... 2.0, bitting
// 4 1 3 0 2 (the fourth pin uncut).
std::unique_ptr<CKeyTubular> WideNotchKey()
{
    auto key = std::make_unique<CKeyTubular>();
    key->m_dBladeWidth = 10.0;
    key->m_dThickness = 1.5;
    key->m_dCuttingDepth = 1.5;
    key->m_dGrooveWidth = 3.0;
    key->m_nCutCount = 5;
    const double bitting[] = {4, 1, 3, 0, 2};
    for (size_t i = 0; i < 5; ++i) {
        key->m_dPositionA[i] = 72.0 * static_cast<double>(i);
        key->m_dBittingA[i] = bitting[i];
    }
    key->m_nDepthCount = 4;
    for (size_t i = 0; i < 4; ++i)
        key->m_dDepthA[i] = 0.5 * static_cast<double>(i + 1);
    return key;
}

} // namespace

// Every cutter the tubular options offer, at every pass step: a cutter no
// wider than the notch cuts it whole, within 0.02 mm of its edge, down to
// its floor everywhere the wall reaches (the path checker, from the key's
// numbers), and the rule lets it through; a wider one cuts into the wall
// and is refused. By hand: the seven-pin key's 2 mm notches take every
// cutter up to 2.0 (1.0 on an arc that leaves the key, 1.2 to 1.6 all
// round, 2.0 plunged); the 3 mm notches take all of them, 1.0 to 1.4 with
// a second circle for the notch's middle.
TEST(TubularCutters, EveryOfferedCutterCutsTheWholeNotchOrIsRefused)
{
    struct Case {
        const char* name;
        std::unique_ptr<CKeyTubular> (*make)();
        double widestFitting;
    } const cases[] = {{"seven_pins", SevenPinKey, 2.0}, {"wide_notches", WideNotchKey, 3.0}};
    for (const Case& c : cases)
        for (const double diameter : {1.0, 1.2, 1.4, 1.5, 1.6, 2.0, 2.4, 2.5, 3.0, 3.2})
            for (const double step : {0.25, 0.5, 0.75, 1.0}) {
                SCOPED_TRACE(testing::Message() << c.name << " cutter " << diameter << " step " << step);
                auto key = c.make();
                const FineCutter cutter{diameter, step};
                const PathReport report =
                    CheckFinePath(FinePath(*key, cutter), CutShape(*key, diameter / 2), cutter);
                const vm::CutterFit fit = vm::CheckCutterFit(*key, diameter, step);
                const bool fits = diameter <= c.widestFitting;
                EXPECT_EQ(report.Ok(FineLimits(cutter)), fits) << report.Describe().toStdString();
                EXPECT_EQ(fit.fits, fits) << "miss " << fit.miss << " at " << fit.where.toStdString();
            }
}

// The job places the key by its own origin: the key has no blade length.
TEST(TubularRules, HasNoBladeLength)
{
    EXPECT_EQ(CKeyTubular().GetBladeLength(), 0.0);
}

// Groove 4 wider than the 1.5 cutter: groove centre at 2 + 4.9 - 0.9 = 6,
// cutter circle e = 1.25 about it, crossing the circle of 5.65 about the
// key's centre at a = 5.53, q = 1.158 (start 553,116). The arc about (600,
// 0) turns 135.828 degrees through the groove's bottom. Pin 2 has two
// levels: between them the cutter goes back to the start at fast feed, from
// where the arc left the pen: its plunge stands a step off the start the
// travel rounded once (116,-551 for 116,-552), and the turn about (0,-599)
// ends at -117,-553.
TEST(TubularPath, WideGrooveText)
{
    auto key = SmallTubularKey(4.0);
    EXPECT_EQ(PathText(*key).toStdString(),
              "PA;PU553,116;!PZ39;VS1;PR;PD0,0;AA600,0,135.828;"
              "PA;PU116,-552;!PZ39;VS1;PR;PD0,1;AA0,-599,135.828;VS12;PR;PD233,2;!PZ79;VS1;PR;PD0,0;"
              "AA0,-599,135.828;");
}

TEST(TubularPath, GrooveAsWideAsTheCutterIsPlunged)
{
    auto key = SmallTubularKey(1.5);
    EXPECT_EQ(PathText(*key).toStdString(), kPlungeText);
}

// Groove 2: centre at 1 + 4.9 - 0.9 = 5.0, e = 0.25; the cutter's circle
// (out to 5.25) lies wholly inside the circle of 5.65 where the cutter
// leaves the key, so the cutter goes all round it: from its point furthest
// out (525,0) half a circle to the bottom and half a circle back. A plunge
// would cut the notch only 1.5 of its 2 mm wide.
TEST(TubularPath, GrooveCircleInsideTheKeyIsCutAllRound)
{
    auto key = SmallTubularKey(2.0);
    EXPECT_EQ(PathText(*key).toStdString(),
              "PA;PU525,0;!PZ39;VS1;PR;PD0,0;AA500,0,180;AA500,0,180;"
              "PA;PU0,-524;!PZ39;VS1;PR;PD0,1;AA0,-499,180;AA0,-499,180;VS12;PR;PD0,0;"
              "!PZ79;VS1;PR;PD0,0;AA0,-499,180;AA0,-499,180;");
}

// Groove 3: centre at 5.5, e = 0.75, a = 5.601 lies beyond the centre, so
// the way round through the bottom is more than half a circle, which one
// machine arc cannot turn: two arcs of 97.73 degrees meet at the bottom.
TEST(TubularPath, GrooveArcOverHalfACircleIsSplitAtTheBottom)
{
    auto key = SmallTubularKey(3.0);
    EXPECT_EQ(PathText(*key).toStdString(),
              "PA;PU560,74;!PZ39;VS1;PR;PD0,0;AA550,0,97.7323;AA550,0,97.7323;"
              "PA;PU74,-559;!PZ39;VS1;PR;PD0,1;AA0,-549,97.7323;AA0,-549,97.7323;VS12;PR;PD148,2;"
              "!PZ79;VS1;PR;PD0,0;AA0,-549,97.7323;AA0,-549,97.7323;");
}

TEST(TubularPath, PinsWithoutADepthAreSkipped)
{
    // Depth number 0 names no depth: nothing before the table is read, and
    // nothing beyond the depth count.
    for (const double bitting : {0.0, 0.5, -1.0, 4.0, 20.0, std::nan("")}) {
        auto key = SmallTubularKey(1.5);
        key->m_dDepthA[19] = 5.0;
        for (int i = 0; i < 3; ++i)
            key->m_dBittingA[i] = bitting;
        EXPECT_EQ(PathText(*key), "") << bitting;
    }
}

TEST(TubularPath, DepthOfZeroGivesOneLevelAtZero)
{
    auto key = SmallTubularKey(1.5);
    key->m_nCutCount = 1;
    key->m_dDepthA[0] = 0.0;
    EXPECT_EQ(PathText(*key).toStdString(), "PA;PU475,0;!PZ0;VS1;PR;PD0,0;!DL250;VS2;");
}

TEST(TubularPath, StepOrDepthThatCannotEndTheLevelsIsRefused)
{
    for (const double step : {0.0, -0.4, std::nan("")}) {
        auto key = SmallTubularKey(4.0);
        bool ok = true;
        EXPECT_EQ(PathText(*key, step, &ok), "") << step;
        EXPECT_FALSE(ok) << step;
    }
    for (const double depth : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto key = SmallTubularKey(4.0);
        key->m_dDepthA[1] = depth;
        bool ok = true;
        EXPECT_EQ(PathText(*key, 0.4, &ok), "") << depth;
        EXPECT_FALSE(ok) << depth;
    }
}

TEST(TubularPath, NoDepthPassAndNoStopMarks)
{
    auto key = SmallTubularKey(4.0);
    CCAMDC dc;
    EXPECT_EQ(key->MakeDepthPass(dc, 1), 0);
    EXPECT_TRUE(dc.m_strOutput.isEmpty());
    RecordingDC marks;
    key->DrawStopMarks(marks);
    EXPECT_TRUE(marks.ops.empty());
}

// Read back, every groove is cut where it belongs: the cutter's centre
// stays on its circle of e about the groove's centre, starts and ends
// where it just touches the key's outer surface, and passes the groove's
// bottom, or goes all round between the bottom and the point furthest out;
// plunges stand at 4.75 from the centre. The machine turns each arc from
// where the cutter stands, so a single arc of over half a circle would end
// elsewhere than the interface believes; split, both agree.
TEST(TubularPath, RenderedGrooves)
{
    const double R = 0.75, outer = 4.9 + R, tol = 0.03;
    struct Case {
        double groove;
        const char* name;
        bool allRound;
    } const cases[] = {{4.0, "tubular_wide", false},
                       {3.0, "tubular_wide_split", false},
                       {2.0, "tubular_all_round", true},
                       {1.5, "tubular_narrow", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto key = SmallTubularKey(c.groove);
        CCAMDC dc;
        SetUpTubularJob(dc, 0.4);
        ASSERT_TRUE(key->DrawCutPath(dc));
        dc.ClosePolyline();
        const ParsedJob job = ParseJobText(dc.m_strOutput, kTubular);
        ASSERT_TRUE(job.Ok()) << job.error.toStdString();
        EXPECT_LE(std::abs(job.last.x() - dc.m_ptLast.x()), 2);
        EXPECT_LE(std::abs(job.last.y() - dc.m_ptLast.y()), 2);

        const double e = c.groove / 2 - R;
        const double rho = c.groove / 2 + 4.9 - 0.9;
        for (const double angle : {0.0, 90.0}) {
            const double theta = -angle * 0.01745328888888889;
            const CPointD groove(rho * std::cos(theta), rho * std::sin(theta));
            const bool plunged = c.groove == 2 * R;
            double nearest = 1e9, furthest = 0.0;
            int near = 0;
            for (const JobSegment& seg : job.Cuts()) {
                const double toPin = std::hypot(seg.fromMm.x - groove.x, seg.fromMm.y - groove.y);
                if (toPin > 2.0)
                    continue;
                ++near;
                if (plunged) {
                    EXPECT_NEAR(std::hypot(seg.toMm.x, seg.toMm.y), 4.9 - 0.9 + R, tol);
                    continue;
                }
                if (seg.kind != JobSegment::Arc)
                    continue;
                for (const CPointD& p : ParsedJob{{seg}, {}, {}, {}}.CutterCentres(0.01)) {
                    EXPECT_NEAR(std::hypot(p.x - groove.x, p.y - groove.y), e, tol);
                    nearest = std::min(nearest, std::hypot(p.x, p.y));
                    furthest = std::max(furthest, std::hypot(p.x, p.y));
                }
                // Each arc runs between the outer surface (or the point
                // furthest out) and the bottom.
                const double top = c.allRound ? rho + e : outer;
                for (const CPointD& end : {seg.fromMm, seg.toMm}) {
                    const double r = std::hypot(end.x, end.y);
                    EXPECT_TRUE(std::abs(r - top) < tol || std::abs(r - (rho - e)) < tol) << r;
                }
            }
            EXPECT_GT(near, 0) << angle;
            if (!plunged) {
                EXPECT_NEAR(nearest, rho - e, tol) << angle;
                EXPECT_NEAR(furthest, c.allRound ? rho + e : outer, tol) << angle;
            }
        }

        RecordingDC outline;
        key->DrawBlade(outline);
        RenderStyle style;
        style.cutterDiameter = 2 * R;
        // The outline turns its angles the other way round (y down).
        SaveRenderingIfAsked(RenderKeyPath(outline, ParseJobText(dc.m_strOutput, {100.0, {0, 0}, 1.0, -1.0}), style),
                             QString::fromLatin1(c.name));
    }
}

TEST(TubularOutline, DiscsNotchAndPins)
{
    auto key = SmallTubularKey(4.0);
    RecordingDC dc(100.0);
    key->DrawBlade(dc);
    EXPECT_DOUBLE_EQ(dc.m_dScale, 120.0);
    std::vector<CRectD> discs;
    for (const DrawOp& op : dc.ops)
        if (op.kind == DrawOp::Ellipse)
            discs.push_back(op.rect);
    ASSERT_EQ(discs.size(), 2u + 3u);
    EXPECT_NEAR(discs[0].Width(), 9.8, 1e-9);
    EXPECT_NEAR(discs[0].CenterPoint().x, 0.0, 1e-9);
    EXPECT_NEAR(discs[1].Width(), 7.8, 1e-9);
    EXPECT_NEAR(discs[1].CenterPoint().y, 0.0, 1e-9);
    // Pins on the circle of 4.9 + 1.5 - 0.9 = 5.5, at +angle (y down).
    EXPECT_NEAR(discs[2].CenterPoint().x, 5.5, 1e-9);
    EXPECT_NEAR(discs[3].CenterPoint().y, 5.5, 1e-6);
    EXPECT_NEAR(discs[4].CenterPoint().x, -5.5, 1e-6);
    EXPECT_NEAR(discs[4].Width(), 3.0, 1e-9);

    ASSERT_EQ(dc.CountOf(DrawOp::Fill), 1);
    for (const DrawOp& op : dc.ops)
        if (op.kind == DrawOp::Fill) {
            EXPECT_NEAR(op.rect.left, 4.9 - 9.8 / 16, 1e-9);
            EXPECT_NEAR(op.rect.right, 4.9 + 9.8 / 4, 1e-9);
            EXPECT_NEAR(op.rect.top, -0.5, 1e-9);
            EXPECT_NEAR(op.rect.bottom, 0.5, 1e-9);
            EXPECT_EQ(op.colour, QColor(128, 128, 128));
        }
    const std::vector<QString> texts = dc.Texts();
    ASSERT_EQ(texts, (std::vector<QString>{"1", "2", "0"}));
    for (const DrawOp& op : dc.ops)
        if (op.kind == DrawOp::Text) {
            EXPECT_EQ(op.colour, QColor(255, 0, 0));
            EXPECT_NEAR(op.rect.CenterPoint().x, discs[2 + (op.text == "1" ? 0 : op.text == "2" ? 1 : 2)].CenterPoint().x,
                        0.01);
        }
}
