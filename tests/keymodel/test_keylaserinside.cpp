// Type 2: the groove along the middle of the blade.
#include "keymodel/camdc.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/keymodel/trackwalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vm::test;

namespace {

// What the recording interface keeps of a millimetre value: its steps of
// 0.001 mm, a negative one moved by up to two of them.
constexpr double kMm = 0.0021;

struct GrooveCase {
    const char* name;
    double bladeWidth, depthA, depthB, cutter;
    bool cuts;
};

class InsideCanCut : public ::testing::TestWithParam<GrooveCase> {};

// One cut, groove = blade width - both walls' depths.
std::unique_ptr<CKeyLaserInside> OneCutKey(const GrooveCase& c)
{
    auto key = std::make_unique<CKeyLaserInside>();
    key->m_dBladeWidth = c.bladeWidth;
    key->m_nDepthCount = 1;
    key->m_dDepthA[0] = c.depthA;
    key->m_dDepthB[0] = c.depthB;
    SetLaserCuts(*key, 'A', {3.0}, 1.0, {1});
    SetLaserCuts(*key, 'B', {3.0}, 1.0, {1});
    return key;
}

// The red lines of a path drawn on a recording interface, in mm.
std::vector<CPointD> PathPoints(CKey& key, double cutter, double step)
{
    RecordingDC dc;
    dc.m_dCutterDiameter = cutter;
    dc.m_dPassStep = step;
    EXPECT_TRUE(key.DrawCutPath(dc));
    std::vector<CPointD> out;
    for (const DrawOp& op : dc.ops)
        if (op.kind == DrawOp::Line)
            out.push_back(op.pt);
    return out;
}

} // namespace

TEST_P(InsideCanCut, ComparesTheNarrowestGrooveWithTheCutter)
{
    const GrooveCase& c = GetParam();
    EXPECT_EQ(OneCutKey(c)->CanCutWithCutter(c.cutter), c.cuts);
}

INSTANTIATE_TEST_SUITE_P(
    Grooves, InsideCanCut,
    ::testing::Values(GrooveCase{"ExactlyAsWide", 6.0, 1.8, 2.2, 2.0, true},
                      GrooveCase{"HundredthNarrower", 6.0, 1.8, 2.21, 2.0, false},
                      GrooveCase{"Wider", 6.0, 1.0, 1.4, 2.0, true},
                      // 6.3 - (1.1 + 2.1) is 3.0999999999999996 in doubles.
                      GrooveCase{"ExactlyAsWideAfterRounding", 6.3, 1.1, 2.1, 3.1, true},
                      GrooveCase{"HundredthNarrowerAfterRounding", 6.3, 1.1, 2.1, 3.11, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CKeyLaserInside, CanCutAsLongAsEveryCutsGrooveTakesTheCutter)
{
    auto key = TwoCutInsideKey();  // grooves 3.6 and 2.0 mm
    EXPECT_TRUE(key->CanCutWithCutter(2.0));
    EXPECT_FALSE(key->CanCutWithCutter(2.01));
    key->m_nCutCount = 1;
    EXPECT_TRUE(key->CanCutWithCutter(3.6));
}

// Cutter 2, step 0.8: the tip strokes at 9 and 8.5 mm, the pocket from the
// opening to where its lines meet, then two loops round the groove. Side
// B's first pass would lie nearer its wall than the radius; the centre
// limit keeps it at the wall plus R. From the last stroke, a radius past
// the opening's corner on the edge, to the pocket's first point, which is
// a radius from that corner too (-0.12, 0.48 mm away, at theta = 0.495 rad
// round it): the straight move would cut 1 - cos(theta / 2) = 0.03 mm off
// the corner, so the cutter first runs up the stroke 1 x tan(theta / 2) =
// 0.25 mm (13 steps) to the pocket's start line, then along it.
TEST(CKeyLaserInside, ExactJobOfATwoCutKey)
{
    auto key = TwoCutInsideKey();
    EXPECT_EQ(CutPathText(*key, 2.0, 0.8).toStdString(),
              "PA;PU500,-148;PD;PR;PD-50,0,0,0,0,298;VS12;PR;PD0,-298;VS2;PR;PD-25,0,0,298;VS12;PR;PD0,-298;"
              "VS2;VS1;PR;PD0,13,-6,11;VS2;PR;PD0,249;VS12;PR;PD0,-249;VS1;PR;PD-40,72;VS2;PR;PD0,89;VS12;PR;"
              "PD0,-89;VS1;PR;PD-23,41;VS2;PR;PD0,0,63,136;VS12;PR;PD0,-249;VS2;PR;PD-63,113,-18,3,-73,0,"
              "-109,-30,-12,0,-94,38,0,0,94,30,12,0,109,-38,73,0,0,0,-73,0,-109,-40,-12,0,-94,48,0,0,94,30,"
              "12,0,109,-38,73,0;");
}

TEST(CKeyLaserInside, WithoutTipOpeningStartsThePocketAtTheTip)
{
    auto key = TwoCutInsideKey();
    key->m_dTipOpening = 0.0;
    // The move to (9 + R, -3), then straight into the pocket's first column.
    EXPECT_TRUE(CutPathText(*key, 2.0, 0.8).startsWith("PA;PU500,-148;PD;VS1;"));
}

TEST(CKeyLaserInside, OpeningNoWiderThanTheRadiusTakesOneStroke)
{
    auto key = TwoCutInsideKey();
    key->m_dTipOpening = 0.8;
    const std::vector<CPointD> p = PathPoints(*key, 2.0, 0.8);
    // From the move to 9 + 1 straight to the one stroke across at
    // 9 - 0.8 + 1: back at the tip (9) the cutter would reach 0.2 mm past
    // the opening (8.2) into the blade's edge.
    ASSERT_GE(p.size(), 4u);
    EXPECT_NEAR(p[0].x, 9.2, kMm);
    EXPECT_NEAR(p[0].y, -3.0, kMm);
    EXPECT_NEAR(p[1].x, 9.2, kMm);
    EXPECT_NEAR(p[1].y, 3.0, kMm);
    EXPECT_NEAR(p[2].y, -3.0, kMm);
    EXPECT_GT(p[3].y, -3.0);  // the pocket follows
}

// Side A needs four passes (v = 1.7, 1.2, 0.7, R), side B two (0.9, R): in
// each of the four loops side A runs its own pass back to the shoulder; B
// repeats its last pass from the second loop on.
TEST(CKeyLaserInside, SideWithFewerPassesRepeatsItsLast)
{
    auto key = TwoCutInsideKey();
    SetLaserCuts(*key, 'B', {3.0, 6.0}, 1.0, {3, 3});
    const std::vector<CPointD> p = PathPoints(*key, 1.0, 0.5);
    const size_t per = 5;  // points of one pass: centre, four corners
    ASSERT_GE(p.size(), 8 * per);
    const auto loop = [&](size_t k, bool sideB) {
        const size_t start = p.size() - (4 - k) * 2 * per + (sideB ? per : 0);
        return std::vector<CPointD>(p.begin() + start, p.begin() + start + per);
    };
    for (size_t k = 1; k < 4; ++k) {
        EXPECT_NE(loop(k, false), loop(k - 1, false)) << "A in loop " << k;
        // Side A runs from the tip back to the centre at the shoulder.
        EXPECT_GT(loop(k, false).front().x, loop(k, false).back().x);
        EXPECT_NEAR(loop(k, false).back().x, 0.5, kMm);
    }
    EXPECT_NE(loop(0, true), loop(1, true));
    EXPECT_EQ(loop(1, true), loop(2, true));
    EXPECT_EQ(loop(2, true), loop(3, true));
    // The last loop touches both walls: A's deepest corner at its wall + R.
    EXPECT_NEAR(loop(3, false)[3].y, 1.0 - 3.0 + 0.5, kMm);
}

// A step of 0.02 mm: side A's passes run from v = 1.7 down to R = 0.5, 61
// of them, far more than a store of 24 would hold; every one is cut.
TEST(CKeyLaserInside, KeepsEveryPassOfASmallStep)
{
    auto key = TwoCutInsideKey();
    const std::vector<CPointD> p = PathPoints(*key, 1.0, 0.02);
    // Each loop passes the centre point at the shoulder twice.
    const auto centre = std::count_if(p.begin(), p.end(), [](CPointD q) {
        return std::abs(q.x - 0.5) < kMm && std::abs(q.y) < kMm;
    });
    EXPECT_EQ(centre / 2, 61);
    // The last loop still ends on side A's wall.
    EXPECT_NEAR(p[p.size() - 8].y, 1.0 - 3.0 + 0.5, kMm);
}

// Side A's first pass reaches 0.2 mm past the centre line with the cutter's
// edge and no further, at every cut.
TEST(CKeyLaserInside, FirstPassesMeetPastTheCentreLine)
{
    auto key = ThreeCutInsideKey(false);
    const double R = 0.5;
    const std::vector<CPointD> p = PathPoints(*key, 2 * R, 0.4);
    // The first loop's side A: its seven points after the pocket.
    const size_t n = 7;
    const auto centreAt = std::find_if(p.begin(), p.end(), [](CPointD q) {
        return std::abs(q.x - 0.5) < kMm && std::abs(q.y) < kMm;
    });
    ASSERT_NE(centreAt, p.end());
    const std::vector<CPointD> sideA(centreAt - (n - 1), centreAt);
    double highest = -10;
    for (const CPointD& q : sideA)
        highest = std::max(highest, q.y);
    EXPECT_NEAR(highest, 0.2 - R, kMm);
}

TEST(CKeyLaserInside, ShoulderAlignedKeyIgnoresTheSteppedEntry)
{
    auto plain = ThreeCutInsideKey(false);
    auto stepped = ThreeCutInsideKey(false);
    stepped->m_nExtraShapeCount = 5;
    const double shape[] = {14.5, 15.5, 17.2, 3.0, 2.0};
    std::copy(std::begin(shape), std::end(shape), stepped->m_dExtraShape.begin());
    RecordingDC a, b;
    plain->DrawBlade(a);
    stepped->DrawBlade(b);
    ASSERT_EQ(a.ops.size(), b.ops.size());
    for (size_t i = 0; i < a.ops.size(); ++i)
        EXPECT_EQ(a.ops[i].pt, b.ops[i].pt);
    EXPECT_EQ(CutPathText(*plain, 1.5, 0.5), CutPathText(*stepped, 1.5, 0.5));
}
