#include "keymodel/camdc.h"
#include "keymodel/keytibbe.h"
#include "tools/machine-simulator/jobparser.h"
#include "tests/support/pathrenderer.h"
#include "tests/support/recordingdc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using namespace vm::test;

namespace {

// Tip-aligned, width 5, four depths. Level 2 holds cut 1 (1.6 mm wide,
// narrower than a 2 mm cutter), cut 2 (4 mm, exactly twice the cutter),
// cut 3 (5 mm, wider) with bitting 2, 2.4 and 2; cut 4 is on level 3, and so
// is cut 5, whose 2.5 rounds up.
std::unique_ptr<CKeyTibbe> SmallTibbeKey()
{
    auto key = std::make_unique<CKeyTibbe>();
    key->m_nAlignment = 1;
    key->m_dBladeWidth = 5.0;
    key->m_nCutCount = 5;
    key->m_nDepthCount = 4;
    const double positions[] = {2, 6, 11, 16, 21}, widths[] = {1.6, 4, 5, 3, 3}, bitting[] = {2, 2.4, 2, 3, 2.5};
    for (size_t i = 0; i < 5; ++i) {
        key->m_dPositionA[i] = positions[i];
        key->m_dWidthA[i] = widths[i];
        key->m_dBittingA[i] = bitting[i];
    }
    return key;
}

// The Tibbe dialog's machine interface: origin ("OrgX3" 26 - 4.5) x 50 =
// 1075, material 1 (normal and slow feed 1), fast feed 10.
const MachineFrame kTibbe{50.0, QPoint(1075, 0), 1.0, 1.0};

QString PassText(CKeyTibbe& key, int level, double cutter = 2.0)
{
    CCAMDC dc;
    dc.m_dScale = kTibbe.scale;
    dc.m_ptOrigin = kTibbe.origin;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_nNormalFeed = 1;
    dc.m_nSlowFeed = 1;
    dc.m_nFastFeed = 10;
    dc.m_dCutterDiameter = cutter;
    EXPECT_EQ(key.MakeDepthPass(dc, level), 0);
    dc.ClosePolyline();
    return dc.m_strOutput;
}

} // namespace

// R 1, half width 2.5: clearance line 3.7 (185 units), far line -2.5 (-125
// -> -124 -> -123 after two roundings, 308 below). Cut 1 at -2 is cut once
// at its centre (-100 -> -99 -> -98, 977); the moves to it write the
// pen-down prefix. Cut 2 at -6: flanks at -7 and -5 (727, 827), no middle
// stroke at exactly 4R. Cut 3 at -11: flanks at -12.5 and -9.5 (452, 602)
// and a middle stroke at -11 (527). Then up to 8 mm above the last x at
// fast feed.
TEST(TibbePass, LevelTwoText)
{
    auto key = SmallTibbeKey();
    EXPECT_EQ(PassText(*key, 2).toStdString(),
              "VS10;PA;PU977,400;PD;PA;PU977,185;PD;VS1;PR;PD0,0,0,-308,0,0,0,308;"
              "VS10;PR;PD-250,0;VS1;PR;PD0,0,0,-308,100,0,0,308;"
              "VS10;PR;PD-375,0;VS1;PR;PD0,0,0,-308,150,0,0,308,-75,0,0,-308,0,308;"
              "VS10;PR;PD0,215;");
}

TEST(TibbePass, LevelIsTheBittingRoundedToTheNearest)
{
    struct Case {
        double bitting;
        int level;  // the one level that cuts it, 0 for none
    } const cases[] = {
        {1.0, 1}, {1.49, 1}, {1.5, 2}, {2.4, 2}, {2.5, 3}, {3.0, 3}, {0.4, 0}, {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        auto key = SmallTibbeKey();
        key->m_nCutCount = 1;
        key->m_dBittingA[0] = c.bitting;
        for (int level = 1; level <= 4; ++level)
            EXPECT_EQ(!PassText(*key, level).isEmpty(), level == c.level) << c.bitting << " on level " << level;
    }
}

TEST(TibbePass, NothingOutsideThePasses)
{
    auto key = SmallTibbeKey();
    EXPECT_EQ(PassText(*key, 4), "");
    key->m_nDepthCount = 0;
    EXPECT_EQ(PassText(*key, 2), "");

    CCAMDC dc;
    dc.m_strOutput = "!BP1;";
    EXPECT_FALSE(key->DrawCutPath(dc));
    EXPECT_EQ(dc.m_strOutput, "!BP1;");
    RecordingDC lines;
    key->DrawDepthLines(lines);
    EXPECT_TRUE(lines.ops.empty());
}

TEST(TibbePass, HalfWidthBelowOneAndAHalfBecomesThree)
{
    // The far line is -d: 3 mm wide keeps d = 1.5 (-75 -> -74 -> -73);
    // 2.9 mm gives d = 3 (-150 -> -148).
    for (const auto& [width, far] : {std::pair{3.0, -73}, std::pair{2.9, -148}}) {
        auto key = SmallTibbeKey();
        key->m_dBladeWidth = width;
        key->m_nCutCount = 1;
        const ParsedJob job = ParseJobText(PassText(*key, 2), kTibbe);
        ASSERT_TRUE(job.Ok());
        int lowest = 0;
        for (const JobSegment& seg : job.segments)
            lowest = std::min(lowest, seg.to.y());
        EXPECT_EQ(lowest, far) << width;
    }
}

// Every cut of the level is crossed from the clearance line to the far
// side of the blade, and the cutter's edges cover the notch and no more;
// a notch narrower than the cutter is one cutter wide, at its centre.
TEST(TibbePass, RenderedNotchesOfEveryWidth)
{
    auto key = SmallTibbeKey();
    // One more cut between two and four cutter radii wide: two flank
    // strokes whose cutters overlap.
    key->m_nCutCount = 6;
    key->m_dPositionA[5] = 26;
    key->m_dWidthA[5] = 3.0;
    key->m_dBittingA[5] = 2;
    const double R = 1.0, d = 2.5;
    const ParsedJob job = ParseJobText(PassText(*key, 2), kTibbe);
    ASSERT_TRUE(job.Ok()) << job.error.toStdString();
    // Strokes down into the blade: one flank (the other comes back up), and
    // one more through the middle of a notch wider than 4R.
    struct Notch {
        double centre, width;
        int downs;
    } const notches[] = {{-2, 1.6, 1}, {-6, 4, 1}, {-11, 5, 2}, {-26, 3, 1}};
    const double tol = 0.05;
    for (const Notch& n : notches) {
        const double left = n.centre - std::max(n.width, 2 * R) / 2, right = n.centre + std::max(n.width, 2 * R) / 2;
        double lo = 1e9, hi = -1e9;
        int down = 0;
        for (const JobSegment& seg : job.Cuts()) {
            if (std::abs(seg.toMm.x - seg.fromMm.x) > 1e-9 || seg.toMm.x < left - tol || seg.toMm.x > right + tol)
                continue;
            if (seg.toMm.y < seg.fromMm.y - 2 * d) {
                ++down;
                EXPECT_NEAR(seg.toMm.y, -d, tol);
                EXPECT_GT(seg.fromMm.y, d + R);
            }
            lo = std::min(lo, seg.toMm.x - R);
            hi = std::max(hi, seg.toMm.x + R);
        }
        EXPECT_NEAR(lo, left, tol) << n.centre;
        EXPECT_NEAR(hi, right, tol) << n.centre;
        EXPECT_EQ(down, n.downs) << n.centre;
    }
    // Between the cuts the cutter runs above the blade.
    for (const CPointD& c : job.CutterCentres(0.05)) {
        if (c.y - R < d) {
            EXPECT_FALSE(std::abs(c.x + 16) < 1.5 + R || std::abs(c.x + 21) < 1.5 + R) << "level 3 cut at " << c.x;
        }
    }

    // A blade long enough to hold its cuts in the picture.
    key->m_dTipDistance = 27;
    RecordingDC outline(50.0);
    key->DrawBlade(outline);
    RenderStyle style;
    style.cutterDiameter = 2 * R;
    SaveRenderingIfAsked(RenderKeyPath(outline, job, style), QStringLiteral("tibbe_level2"));
}

TEST(TibbeOutline, DrawsTheBladeFromTheTip)
{
    auto key = SmallTibbeKey();
    key->m_dTipDistance = 1.0;
    key->m_bSystemFile = 0;
    RecordingDC dc(100.0);
    key->DrawBlade(dc);
    // L = 2 + 1 (tip-aligned: first cut); e = -(21 - 1.5); b = -(L + 10).
    const double L = 3, e = -19.5, b = -13, w = 5;
    const std::vector<CPointD> expected = {
        {b, 1 - w / 2}, {-L, 1 - w / 2}, {-L, -w / 2}, {e, -w / 2}, {e, 0.5 - w / 2}, {-0.5, 0.5 - w / 2},
        {0, 1 - w / 2}, {0, w / 2 - 1}, {-0.5, w / 2 - 0.5}, {e, w / 2 - 0.5}, {e, w / 2}, {-L, w / 2},
        {-L, w / 2 - 1}, {b, w / 2 - 1},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(dc.ops[i].pt.x, expected[i].x, 0.011) << i;
        EXPECT_NEAR(dc.ops[i].pt.y, expected[i].y, 0.011) << i;
    }
    EXPECT_EQ(dc.ops[1].colour, QColor(96, 96, 96));
    const DrawOp& last = dc.ops.back();
    EXPECT_EQ(last.kind, DrawOp::Line);
    EXPECT_NEAR(last.pt.x, 0, 1e-9);
    EXPECT_NEAR(last.pt.y, 0, 1e-9);

    // The notch marks: 1 mm wide at -position on both edges, as deep as
    // bitting / depth count of the half width (cut 1: 2 / 4 x 2.5 = 1.25).
    std::vector<CRectD> marks;
    for (const DrawOp& op : dc.ops)
        if (op.kind == DrawOp::Fill) {
            EXPECT_EQ(op.colour, QColor(255, 0, 0));
            marks.push_back(op.rect);
        }
    ASSERT_EQ(marks.size(), 10u);
    EXPECT_EQ(marks[0], CRectD(-2.5, -1.5, -2.5, -(2.5 - 1.25) - 0.25));
    EXPECT_EQ(marks[1], CRectD(-2.5, -1.5, 2.5 - 1.25 + 0.25, 2.5));

    // Label, position and number of every cut stand above the blade.
    std::map<QString, int> texts;
    for (const DrawOp& op : dc.ops)
        if (op.kind == DrawOp::Text) {
            ++texts[op.text];
            EXPECT_LT(op.rect.bottom, -w / 2) << op.text.toStdString();
        }
    EXPECT_EQ(texts["200"], 1);
    EXPECT_EQ(texts["2100"], 1);
    EXPECT_EQ(texts["2.4"], 1);
    EXPECT_EQ(texts["5"], 1);  // cut 5's number
}

TEST(TibbeOutline, WidthOfNoneShowsFiveMillimetresAndLeavesTheKeyAlone)
{
    for (const double width : {0.0, -1.0}) {
        auto key = SmallTibbeKey();
        key->m_dBladeWidth = width;
        RecordingDC dc(100.0);
        key->DrawBlade(dc);
        EXPECT_EQ(key->m_dBladeWidth, width);
        EXPECT_NEAR(dc.ops[2].pt.y, -2.5, 0.011) << width;
        EXPECT_NEAR(dc.ops[11].pt.y, 2.5, 0.011) << width;
        // The texts stand above the 5 mm as well.
        for (const DrawOp& op : dc.ops) {
            if (op.kind == DrawOp::Text) {
                EXPECT_LT(op.rect.bottom, -2.5) << width;
            }
        }
    }
}

TEST(TibbeOutline, KeyWithoutCutsOrDepthsDrawsItsBlank)
{
    for (const char* what : {"no cuts", "no depths"}) {
        auto key = SmallTibbeKey();
        (std::string(what) == "no cuts" ? key->m_nCutCount : key->m_nDepthCount) = 0;
        RecordingDC dc(100.0);
        key->DrawBlade(dc);
        EXPECT_EQ(dc.CountOf(DrawOp::Fill), 0) << what;
        EXPECT_TRUE(dc.Texts().empty()) << what;
        EXPECT_EQ(dc.CountOf(DrawOp::Line), 13 + 4 + 1) << what;
        for (const DrawOp& op : dc.ops)
            EXPECT_TRUE(std::isfinite(op.pt.x) && op.pt.x <= 0.0) << what;
    }
}
