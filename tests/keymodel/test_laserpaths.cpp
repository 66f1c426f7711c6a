// What every laser-track type must do with its path: stay inside the walls
// its own outline draws, refuse a step that never ends, and cut nothing on
// a key without cuts.
#include "keymodel/camdc.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/keymodel/trackwalls.h"
#include "tests/support/pathrenderer.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace vm::test;

namespace {

const QColor kOutline(96, 96, 96);
constexpr double kMachineStep = 1.0 / 50;

struct WallCase {
    const char* name;
    std::function<std::unique_ptr<CKey>()> make;
    double cutter, step;
    // The outline's polylines that bound the track, and in each the
    // segments that are no wall: the groove's point at the shoulder or the
    // head end where the cutter centre turns, the line across the blade at
    // the tip opening or the tip (open on both sides).
    std::vector<int> polylines;
    std::vector<int> notWalls;  // counted over the listed polylines' segments
};

class LaserWalls : public ::testing::TestWithParam<WallCase> {};

std::vector<WallSegment> Walls(CKey& key, const WallCase& c)
{
    RecordingDC outline;
    outline.m_bDrawDimensions = false;
    key.DrawBlade(outline);
    const auto lines = Polylines(outline, kOutline);
    std::vector<WallSegment> all;
    for (int i : c.polylines) {
        EXPECT_LT(i, static_cast<int>(lines.size()));
        if (i < static_cast<int>(lines.size())) {
            const auto segments = Segments(lines[i]);
            all.insert(all.end(), segments.begin(), segments.end());
        }
    }
    std::vector<WallSegment> walls;
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        if (std::find(c.notWalls.begin(), c.notWalls.end(), i) == c.notWalls.end())
            walls.push_back(all[i]);
    return walls;
}

void SaveRendering(CKey& key, const WallCase& c)
{
    RecordingDC outline;
    key.DrawBlade(outline);
    RenderStyle style;
    style.cutterDiameter = c.cutter;
    SaveRenderingIfAsked(RenderKeyPath(outline, ParseJobText(CutPathText(key, c.cutter, c.step)), style),
                         QStringLiteral("laser_%1").arg(QLatin1String(c.name)));
}

} // namespace

TEST_P(LaserWalls, CutterStaysInsideTheTrack)
{
    const WallCase& c = GetParam();
    auto key = c.make();
    const std::vector<WallSegment> walls = Walls(*key, c);
    ASSERT_FALSE(walls.empty());
    const ParsedJob job = FineCutPath(*key, c.cutter, c.step);
    ASSERT_TRUE(job.Ok()) << job.error.toStdString();
    ASSERT_GT(job.Cuts().size(), 10u);
    const Intrusion worst = DeepestIntrusion(WithoutPocketApproaches(job, 1), walls, c.cutter / 2);
    EXPECT_LE(worst.depth, kMachineStep) << "wall (" << worst.wall.a.x << "," << worst.wall.a.y << ")-("
                                         << worst.wall.b.x << "," << worst.wall.b.y << ") cut ("
                                         << worst.cut.a.x << "," << worst.cut.a.y << ")-(" << worst.cut.b.x
                                         << "," << worst.cut.b.y << ")";
    // The passes reach the walls: the cutter touches them somewhere.
    EXPECT_GE(worst.depth, -kMachineStep);
    SaveRendering(*key, c);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LaserWalls,
    ::testing::Values(
        // Groove: the point at the shoulder, the walls of A, the opening, the
        // walls of B, the point again.
        WallCase{"inside", [] { return ThreeCutInsideKey(false); }, 1.5, 0.5, {1}, {0, 7, 14}},
        WallCase{"inside_tip", [] { return ThreeCutInsideKey(true); }, 1.5, 0.5, {1}, {0, 7, 14}},
        // Side B's wall no wider from the centre than the radius: its first
        // pass is kept off its wall.
        WallCase{"inside_tight", [] { return TwoCutInsideKey(); }, 2.0, 0.8, {1}, {0, 5, 10}},
        // Side B's wall 0.22 mm from the centre: side A's first pass reaches
        // 0.2 mm past it.
        WallCase{"inside_off_centre", [] { return OffCentreInsideKey(); }, 1.5, 0.5, {1}, {0, 5, 10}},
        // The stepped entry is a wall all the way to the shoulder.
        WallCase{"inside_stepped", [] { return SteppedEntryInsideKey(); }, 1.5, 0.5, {1}, {14}},
        // From the head over side A's cuts (the extra cut among them) to the
        // tip and back over side B's: the slopes from the head edge to the
        // first cuts, which the passes cross at their own depth, and the tip.
        WallCase{"outside", [] { return ThreeCutOutsideKey(false); }, 1.5, 0.5, {1}, {0, 9, 16}},
        WallCase{"outside_tip", [] { return ThreeCutOutsideKey(true); }, 1.5, 0.5, {1}, {2, 11, 18}},
        // Open to the far edge: only the bitted boundary is a wall.
        WallCase{"single_open", [] { return ThreeCutSingleKey('A', 0.0); }, 1.5, 0.5, {2}, {}},
        WallCase{"single_strip", [] { return ThreeCutSingleKey('A', 1.0); }, 1.5, 0.5, {1, 2}, {}},
        WallCase{"single_strip_b", [] { return ThreeCutSingleKey('B', 1.0); }, 1.5, 0.5, {1, 2}, {}},
        // First wall from the tip to the head end, across it, second wall.
        WallCase{"route_a", [] { return ThreeCutRouteKey(0); }, 1.5, 0.5, {1}, {7}},
        WallCase{"route_b", [] { return ThreeCutRouteKey(1); }, 1.5, 0.5, {1}, {7}},
        // The extra cut carries the groove on towards the head.
        WallCase{"route_extra_cut",
                 [] {
                     auto key = ThreeCutRouteKey(0);
                     key->m_bExtraCut = 1;
                     key->m_dExtraCutLength = 2.5;
                     key->m_dExtraCutDepth = 1.5;
                     return key;
                 },
                 1.5, 0.5, {1}, {7}},
        WallCase{"route_both", [] { return BothSidesRouteKey(true); }, 1.5, 0.5, {1}, {13}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

std::vector<std::function<std::unique_ptr<CKey>()>> EveryType()
{
    return {[] { return std::unique_ptr<CKey>(ThreeCutInsideKey(false)); },
            [] { return std::unique_ptr<CKey>(SteppedEntryInsideKey()); },
            [] { return std::unique_ptr<CKey>(ThreeCutOutsideKey(false)); },
            [] { return std::unique_ptr<CKey>(ThreeCutOutsideKey(true)); },
            [] { return std::unique_ptr<CKey>(ThreeCutSingleKey('A', 0.0)); },
            [] { return std::unique_ptr<CKey>(ThreeCutRouteKey(0)); },
            [] { return std::unique_ptr<CKey>(BothSidesRouteKey(true)); }};
}

} // namespace

TEST(LaserPaths, RefuseAStepThatNeverEnds)
{
    for (double step : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        for (const auto& make : EveryType()) {
            auto key = make();
            CCAMDC dc;
            SetUpLikeALaserFlow(dc, 1.5, step);
            EXPECT_FALSE(key->DrawCutPath(dc)) << "type " << key->m_nType << " step " << step;
            EXPECT_TRUE(dc.m_strOutput.isEmpty()) << "type " << key->m_nType << " step " << step;
        }
    }
}

TEST(LaserPaths, KeyWithoutCutsShowsTheBlankAndCutsNothing)
{
    for (const auto& make : EveryType()) {
        auto key = make();
        key->m_nCutCount = 0;
        RecordingDC outline;
        key->DrawBlade(outline);
        EXPECT_EQ(Polylines(outline, kOutline).size(), 1u) << "type " << key->m_nType;
        EXPECT_TRUE(CutPathText(*key, 1.5, 0.5).isEmpty()) << "type " << key->m_nType;
    }
}

TEST(LaserPaths, PrintingLeavesThePathOutAndKeepsTheOutline)
{
    for (const auto& make : EveryType()) {
        auto key = make();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        QPainter painter(&pdf);
        CInterfaceDC dc(&painter);
        ASSERT_TRUE(dc.IsPrinting());
        const QPoint mark(7, 7);
        dc.MoveToPt(mark);
        EXPECT_TRUE(key->DrawCutPath(dc)) << "type " << key->m_nType;
        EXPECT_EQ(dc.GetCurrentPos(), mark) << "type " << key->m_nType;
        key->DrawBlade(dc);
        EXPECT_NE(dc.GetCurrentPos(), mark) << "type " << key->m_nType;
    }
}
