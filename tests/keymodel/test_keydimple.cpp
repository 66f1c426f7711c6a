#include "keymodel/camdc.h"
#include "keymodel/keydimple.h"
#include "tools/machine-simulator/jobparser.h"
#include "tests/keymodel/commandkeys.h"
#include "tests/support/pathrenderer.h"
#include "tests/support/recordingdc.h"

#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace vm::test;

namespace {

// The dimple job's machine interface: shoulder-aligned keys mirror X from
// "OrgX6" (39 mm), tip-aligned keys run from "OrgX7" (12 mm); depths at 200
// steps per mm downwards (Z factor -4, not sensed); speed index 1.
MachineFrame JobFrame(int alignment)
{
    return alignment == 0 ? MachineFrame{50.0, QPoint(1950, 0), -1.0, 1.0} : MachineFrame{50.0, QPoint(600, 0), 1.0, 1.0};
}

void SetUpDimpleJob(CCAMDC& dc, int alignment, double cutter, double step)
{
    const MachineFrame frame = JobFrame(alignment);
    dc.m_dScale = frame.scale;
    dc.m_ptOrigin = frame.origin;
    dc.m_dFactorX = frame.factorX;
    dc.m_dFactorY = frame.factorY;
    dc.m_dFactorZ = -4.0;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_nNormalFeed = 2;
    dc.m_nFastFeed = 12;
    dc.m_nSlowFeed = 1;
    dc.m_dCutterDiameter = cutter;
    dc.m_dPassStep = step;
}

QString PathText(CKeyDimple& key, double cutter = 1.0, double step = 0.5, bool* result = nullptr)
{
    CCAMDC dc;
    SetUpDimpleJob(dc, key.m_nAlignment, cutter, step);
    const bool ok = key.DrawCutPath(dc);
    if (result)
        *result = ok;
    else
        EXPECT_TRUE(ok);
    dc.ClosePolyline();
    return dc.m_strOutput;
}

void SetLabels(CKey& key, const char16_t* labels)
{
    key.m_szDepthLabels.fill(u'\0');
    for (size_t i = 0; labels[i] != u'\0'; ++i)
        key.m_szDepthLabels[i] = labels[i];
}

} // namespace

TEST(DimpleRules, CodeEntryFillsRowByRow)
{
    struct Case {
        const char* what;
        const char16_t* text;
        std::vector<double> row0, row1;
    } const cases[] = {
        // Row 0 has 3 depths labelled "AB3", row 1 has 2 depths.
        {"labels and digits", u"AB3-21", {1, 2, 3}, {2, 1}},
        {"digit above the row's depth count", u"4B-3", {0, 2, 51}, {0, 50}},
        {"character of no depth", u"Z", {0, 50, 51}, {49, 50}},
        {"dash first leaves row 0", u"-12", {49, 50, 51}, {1, 2}},
        // The label "3" of depth 3 is not among row 1's two labels; as a
        // digit it is still above the depth count.
        {"label beyond the row's depths", u"-3A", {49, 50, 51}, {0, 1}},
    };
    for (const Case& c : cases) {
        CKeyDimple key;
        SetLabels(key, u"AB3");
        key.m_nRowCount = 2;
        key.m_nDimpleCount = {3, 2};
        key.m_nRowDepthCount = {3, 2};
        key.SetCode(QString::fromUtf16(c.text));
        for (size_t j = 0; j < c.row0.size(); ++j)
            EXPECT_EQ(key.m_dDimpleBitting[0][j], c.row0[j]) << c.what << " row 0 dimple " << j;
        for (size_t j = 0; j < c.row1.size(); ++j)
            EXPECT_EQ(key.m_dDimpleBitting[1][j], c.row1[j]) << c.what << " row 1 dimple " << j;
    }
}

TEST(DimpleRules, CodeEntryIgnoresWhatHasNoRoom)
{
    CKeyDimple key;
    key.m_nRowCount = 5;
    key.m_nRowDepthCount.fill(3);
    // 22 characters in row 0 and a sixth row: the array beyond them (and
    // the next row, which follows row 0 in memory) stays as it was.
    key.SetCode(QString(22, u'2') + "-1-1-1-1-1");
    for (int j = 0; j < 20; ++j)
        EXPECT_EQ(key.m_dDimpleBitting[0][j], 2.0) << j;
    for (int r = 1; r < 5; ++r) {
        EXPECT_EQ(key.m_dDimpleBitting[r][0], 1.0) << r;
        EXPECT_EQ(key.m_dDimpleBitting[r][1], 50.0) << r;
    }
}

TEST(DimpleRules, InputMaskHasOneAPerDimple)
{
    CKeyDimple key;
    EXPECT_EQ(key.GetCode(), "");
    key.m_nRowCount = 2;
    key.m_nDimpleCount = {3, 2};
    EXPECT_EQ(key.GetCode(), "AAA-AA");
    key.m_nRowCount = 3;
    EXPECT_EQ(key.GetCode(), "AAA-AA-");
}

TEST(DimpleRules, DepthLabelsAndDefinedDepthsFollowThePositionsRow)
{
    CKeyDimple key;
    key.m_nRowCount = 2;
    key.m_nDimpleCount = {2, 3};
    key.m_nRowDepthCount = {2, 3};
    key.m_szRowLabels[0][0] = u'P';
    key.m_szRowLabels[1][2] = u'Q';
    // A label beyond the row's depths is not the row's.
    key.m_szRowLabels[0][2] = u'Z';
    // Code "AA-AAA": positions 0, 1 in row 0, 2 the separator, 3..5 row 1.
    struct Case {
        int position, index;
        char16_t label;
        bool defined;
    } const cases[] = {
        {0, 0, u'P', true}, {1, 1, u'2', true}, {1, 2, u'3', false}, {2, 2, u'Q', true},
        {5, 2, u'Q', true}, {5, 0, u'1', true}, {6, 0, u'X', false}, {40, 1, u'X', false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key.GetDepthLabel(c.position, c.index), c.label) << c.position << "/" << c.index;
        EXPECT_EQ(key.IsDepthDefined(c.position, c.index), c.defined) << c.position << "/" << c.index;
    }
    EXPECT_EQ(key.FormatDepth(1), "1");
    EXPECT_EQ(key.FormatDepth(2.5), "3");
    EXPECT_EQ(key.FormatDepth(2.49), "2");
}

TEST(DimpleRules, BladeLengthTakesTheFarthestDimpleOfAnyRow)
{
    CKeyDimple key;
    key.m_dTipDistance = 1.5;
    EXPECT_EQ(key.GetBladeLength(), 1.5);
    key.m_nRowCount = 3;
    key.m_nDimpleCount = {3, 0, 2};
    key.m_dDimplePos[0] = {9.0, 6.0, 3.0};
    key.m_dDimplePos[2] = {11.0, 8.0};
    // What lies before an empty row's first dimple is the end of row 0,
    // beyond its count: it must not count as the row's last dimple.
    key.m_dDimplePos[0][19] = 100.0;
    key.m_nAlignment = 0;
    EXPECT_EQ(key.GetBladeLength(), 8.0 + 1.5);
    key.m_nAlignment = 1;
    EXPECT_EQ(key.GetBladeLength(), 11.0 + 1.5);
}

// Shoulder-aligned: X mirrored from 1950. The travel to (4, -3) rounds once
// (-200 -> -199, y -150 -> -149); every line rounds twice, so the plunge
// writes 0,1. Levels at 2.5 (500 steps -> -499) and 2.0 (-399). Rings of a
// 2.5 mm dimple with a 1 mm cutter: e = 0.75, at 0.5 and 0.75; mirrored,
// the circle radius comes out negative (-25, -75/2 = -37). The slot: e =
// 0.5, one level at 2.5, one ring with its two half circles.
TEST(DimplePath, ShoulderAlignedText)
{
    auto made = SmallDimpleKey(0);
    CKeyDimple& key = *made;
    EXPECT_EQ(PathText(key).toStdString(),
              "PA;PU1751,-149;"
              "!PZ-499;VS1;PR;PD0,1;!DL250;VS2;PR;PD-25,0;CI-25;PR;PD-13,0;CI-37;PR;PD38,0;"
              "!PZ-399;VS1;PR;PD0,0;!DL250;VS2;PR;PD-25,0;CI-25;PR;PD-13,0;CI-37;PR;PD38,0;"
              "PA;PU1601,-149;"
              "!PZ-499;VS1;PR;PD0,1;!DL250;VS2;PR;PD0,25,-25,0;AA1576,-149,180;PR;PD50,2;AA1626,-149,180;"
              "PR;PD-25,2,0,-25;");
}

TEST(DimplePath, TipAlignedText)
{
    auto made = SmallDimpleKey(1);
    CKeyDimple& key = *made;
    EXPECT_EQ(PathText(key).toStdString(),
              "PA;PU800,-149;"
              "!PZ-499;VS1;PR;PD0,1;!DL250;VS2;PR;PD25,0;CI25;PR;PD13,0;CI37;PR;PD-38,0;"
              "!PZ-399;VS1;PR;PD0,0;!DL250;VS2;PR;PD25,0;CI25;PR;PD13,0;CI37;PR;PD-38,0;"
              "PA;PU950,-149;"
              "!PZ-499;VS1;PR;PD0,1;!DL250;VS2;PR;PD0,25,25,0;AA975,-149,180;PR;PD-50,2;AA925,-149,180;"
              "PR;PD25,2,0,-25;");
}

TEST(DimplePath, DimpleNoWiderThanTheCutterGetsOneRingOfRadiusZero)
{
    auto made = SmallDimpleKey(1);
    CKeyDimple& key = *made;
    key.m_nDimpleCount[0] = 1;
    key.m_dDimpleDiameter[0][0] = 1.0;
    // At or above the thickness: one level at the target itself.
    key.m_dRowDepth[0][1] = 3.5;
    // The circle brings the pen back where it began: the line back to the
    // centre has nowhere to go.
    EXPECT_EQ(PathText(key).toStdString(), "PA;PU800,-149;!PZ-699;VS1;PR;PD0,1;!DL250;VS2;PR;PD0,0;CI0;PR;PD0,0;");
}

TEST(DimplePath, CutsOnlyDimplesWithADepthOfTheirRow)
{
    // A new key (49 + index everywhere), no depth (0), and depth numbers
    // beyond the row's depths: nothing is cut, and the outline shows grey
    // squares for the 0 only.
    auto made = SmallDimpleKey(0);
    CKeyDimple& key = *made;
    for (const double bitting : {49.0, 0.0, 3.0, -1.0, std::nan("")}) {
        key.m_dDimpleBitting[0][0] = bitting;
        key.m_dDimpleBitting[0][1] = bitting;
        EXPECT_EQ(PathText(key), "") << bitting;
        RecordingDC outline;
        key.DrawBlade(outline);
        EXPECT_EQ(outline.CountOf(DrawOp::Ellipse), 0) << bitting;
        EXPECT_EQ(outline.CountOf(DrawOp::Fill), bitting > 0.0 ? 0 : 2) << bitting;
    }
}

TEST(DimplePath, KeyWithoutDimplesDrawsItsBlankAndNoPath)
{
    struct Case {
        const char* what;
        int rows, dimples, depths;
    } const cases[] = {
        {"no rows", 0, 2, 2},
        {"empty row", 1, 0, 2},
        {"row without depths", 1, 2, 0},
    };
    for (const Case& c : cases) {
        for (int alignment : {0, 1}) {
            auto made = SmallDimpleKey(alignment);
    CKeyDimple& key = *made;
            key.m_nRowCount = c.rows;
            key.m_nDimpleCount[0] = c.dimples;
            key.m_nRowDepthCount[0] = c.depths;
            CCAMDC dc;
            SetUpDimpleJob(dc, alignment, 1.0, 0.5);
            dc.m_strOutput = "!ZR-300;";
            EXPECT_TRUE(key.DrawCutPath(dc)) << c.what;
            EXPECT_EQ(dc.m_strOutput, "!ZR-300;") << c.what;
            RecordingDC outline;
            key.DrawBlade(outline);
            EXPECT_EQ(outline.CountOf(DrawOp::Line), alignment == 0 ? 9 : 5) << c.what;
            EXPECT_EQ(outline.CountOf(DrawOp::Ellipse), 0) << c.what;
        }
    }
}

TEST(DimplePath, StepOrDepthThatCannotEndTheLevelsIsRefused)
{
    for (const double step : {0.0, -0.5, std::nan("")}) {
        auto made = SmallDimpleKey(0);
    CKeyDimple& key = *made;
        bool ok = true;
        EXPECT_EQ(PathText(key, 1.0, step, &ok), "") << step;
        EXPECT_FALSE(ok) << step;
    }
    // A damaged file may hold depths, thicknesses or diameters that are no
    // number or infinite: the levels or rings would never end either.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        const char* field;
        double value;
    } const cases[] = {
        {"thickness", nan}, {"thickness", inf}, {"depth", nan}, {"depth", -inf}, {"diameter", nan}, {"diameter", inf},
    };
    for (const Case& c : cases) {
        auto made = SmallDimpleKey(0);
    CKeyDimple& key = *made;
        const std::string field = c.field;
        (field == "thickness" ? key.m_dThickness : field == "depth" ? key.m_dRowDepth[0][0] : key.m_dDimpleDiameter[0][1]) =
            c.value;
        bool ok = true;
        EXPECT_EQ(PathText(key, 1.0, 0.5, &ok), "") << c.field << " " << c.value;
        EXPECT_FALSE(ok) << c.field << " " << c.value;
    }
}

TEST(DimplePath, PrintingLeavesThePathOut)
{
    auto made = SmallDimpleKey(0);
    CKeyDimple& key = *made;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    QPainter painter(&pdf);
    CInterfaceDC dc(&painter);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_TRUE(key.DrawCutPath(dc));
    EXPECT_EQ(dc.GetCurrentPos(), QPoint(0, 0));
    painter.end();

    // On the screen the same call draws.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter screenPainter(&image);
    CInterfaceDC screen(&screenPainter);
    EXPECT_TRUE(key.DrawCutPath(screen));
    EXPECT_NE(screen.GetCurrentPos(), QPoint(0, 0));
}

TEST(DimpleOutline, BothAlignments)
{
    // Blade length = tip distance 2 + last dimple 7; head margin 3.5.
    auto made = SmallDimpleKey(0);
    CKeyDimple& key = *made;
    key.m_dTipDistance = 2.0;
    RecordingDC shoulder;
    key.DrawBlade(shoulder);
    const std::vector<CPointD> expectShoulder = {{-3.5, -7},  {0, -7},    {0, -5},  {8.5, -5},
                                                 {9, -4.5},   {9, 4.5},   {8.5, 5}, {0, 5},
                                                 {0, 7},      {-3.5, 7}};
    key.m_nAlignment = 1;
    RecordingDC tip;
    key.DrawBlade(tip);
    // From the tip: blade length = first dimple 4 + 2.
    const std::vector<CPointD> expectTip = {{-9.5, -5}, {-0.5, -5}, {0, -4.5}, {0, 4.5}, {-0.5, 5}, {-9.5, 5}};
    for (const auto& [dc, expect] : {std::pair{&shoulder, expectShoulder}, std::pair{&tip, expectTip}}) {
        std::vector<CPointD> points;
        for (const DrawOp& op : dc->ops)
            if (op.kind == DrawOp::Move || op.kind == DrawOp::Line)
                points.push_back(op.pt);
        ASSERT_EQ(points.size(), expect.size());
        for (size_t i = 0; i < points.size(); ++i) {
            // Negative millimetres lose a unit to the rounding rule.
            EXPECT_NEAR(points[i].x, expect[i].x, 0.0011) << i;
            EXPECT_NEAR(points[i].y, expect[i].y, 0.0011) << i;
        }
        EXPECT_EQ(dc->ops[1].colour, QColor(96, 96, 96));
    }

    // The discs: (thickness - depth) * tan 45 degrees + 0.7, at least 0.2;
    // at +position from the shoulder and -position from the tip.
    key.m_dRowDepth[0][0] = 3.8;  // above the face: the smallest disc
    for (int alignment : {0, 1}) {
        key.m_nAlignment = alignment;
        RecordingDC dc;
        key.DrawBlade(dc);
        std::vector<CRectD> discs;
        for (const DrawOp& op : dc.ops)
            if (op.kind == DrawOp::Ellipse)
                discs.push_back(op.rect);
        ASSERT_EQ(discs.size(), 2u);
        const double s = alignment == 1 ? -1 : 1;
        EXPECT_NEAR(discs[0].CenterPoint().x, s * 4.0, 1e-9);
        EXPECT_NEAR(discs[0].CenterPoint().y, -3.0, 1e-9);
        EXPECT_NEAR(discs[0].Width(), 2 * 1.7, 1e-9);
        EXPECT_NEAR(discs[1].CenterPoint().x, s * 7.0, 1e-9);
        EXPECT_NEAR(discs[1].Width(), 2 * 0.2, 1e-9);
    }
}

// The slot's end caps are half circles that the machine turns in its own
// positive direction. Shoulder-aligned keys are cut with X mirrored, which
// turns the caps outward: the slot gets its round ends. Tip-aligned keys
// are cut unmirrored, so both caps turn inward through the slot and the
// slot ends where its straight sides end. The path is read back in the
// outline's frame (a tip-aligned outline runs towards -x) and rendered.
//
// Each circle brings the pen back where it began, so every ring is centred
// where the plunge stands: the lines round y twice (-150 units -> -148),
// one step off the travel's once-rounded -149, and stay there.
TEST(DimplePath, RenderedDimplesOfBothAlignments)
{
    for (int alignment : {0, 1}) {
        SCOPED_TRACE(alignment);
        auto made = SmallDimpleKey(alignment);
        CKeyDimple& key = *made;
        const QString text = PathText(key);
        MachineFrame frame = JobFrame(alignment);
        const double s = alignment == 1 ? -1.0 : 1.0;
        frame.factorX *= s;
        const ParsedJob job = ParseJobText(text, frame);
        ASSERT_TRUE(job.Ok()) << job.error.toStdString();
        const double tol = 0.03;
        const double step = 1.0 / 50;

        // Round dimple of 2.5 mm with a 1 mm cutter: the cutter's centre
        // reaches e = 0.75 around the disc the outline shows, shifted by the
        // two steps of the lines' rounding.
        std::vector<CPointD> round;
        for (const CPointD& p : job.CutterCentres(0.01))
            if (std::abs(p.x) < 5.5)
                round.push_back(p);
        double farthest = 0;
        for (const CPointD& p : round)
            farthest = std::max(farthest, std::hypot(p.x - s * 4.0, p.y + 3.0));
        EXPECT_NEAR(farthest, 0.75 + 2 * step, tol);
        // The rings' centres: the plunge stands at -148 (-2.96 mm), and so
        // does every ring.
        std::vector<CPointD> ringCentres;
        for (const JobSegment& seg : job.segments)
            if (seg.kind == JobSegment::Circle)
                ringCentres.push_back(seg.centreMm);
        ASSERT_EQ(ringCentres.size(), 4u);
        for (size_t i = 0; i < ringCentres.size(); ++i) {
            EXPECT_NEAR(ringCentres[i].x, s * 4.0, tol) << i;
            EXPECT_NEAR(ringCentres[i].y, -3.0 + 2 * step, 1e-9) << i;
        }

        // The slot, 1 mm between the centres of its 2 mm end circles (e =
        // 0.5): the middle of each cap's arc lies 1 mm from the slot's
        // centre when it turns outward, on the centre when it turns inward.
        int arcs = 0;
        for (const JobSegment& seg : job.segments) {
            if (seg.kind != JobSegment::Arc)
                continue;
            ++arcs;
            EXPECT_NEAR(seg.sweep, 180.0, 1e-9);
            const std::vector<CPointD> arc = ParsedJob{{seg}, {}, {}, {}}.CutterCentres(0.01);
            const CPointD middle = arc[arc.size() / 2];
            EXPECT_NEAR(std::abs(middle.x - s * 7.0), alignment == 0 ? 1.0 : 0.0, tol) << middle.x;
        }
        EXPECT_EQ(arcs, 2);

        RecordingDC outline;
        key.DrawBlade(outline);
        RenderStyle style;
        style.cutterDiameter = 1.0;
        SaveRenderingIfAsked(RenderKeyPath(outline, job, style),
                             alignment == 0 ? QStringLiteral("dimple_shoulder") : QStringLiteral("dimple_tip"));
    }
}
