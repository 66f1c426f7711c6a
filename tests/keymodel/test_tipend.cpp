// The tip end of the tracks cut into the face: the blade is milled across
// its whole width from the tip opening to the tip, and each wall runs from
// the last cut straight out to the blade's edge (or to the strip left along
// it) at the opening. The cutter path keeps a radius from those corners:
// the strokes across the opening are tangent to them, the move from the
// last stroke into the pocket goes round the corner, and no run to the tip
// reaches past an opening narrower than the radius.
#include "keymodel/geometry.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/support/finepath.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vm::test;

namespace {

struct TipCase {
    const char* name;
    std::function<std::unique_ptr<CKey>()> make;
    double cutter;
    // The corners at the tip opening, from the fixture's numbers: x = the
    // tip (the last cut plus the tip distance from the shoulder, 0 from the
    // tip) less the opening; y = the blade's edges, or the strips' edges.
    std::vector<CPointD> corners;
};

class TipEnd : public ::testing::TestWithParam<TipCase> {};

std::unique_ptr<CKey> InsideWithoutOpening()
{
    auto key = TwoCutInsideKey();
    key->m_dTipOpening = 0.0;
    return key;
}

} // namespace

TEST_P(TipEnd, TheCutterKeepsItsRadiusFromTheCornersAtTheOpening)
{
    const TipCase& c = GetParam();
    auto key = c.make();
    const double R = c.cutter / 2;
    for (double step : {0.5, 0.75, 1.0}) {
        const FineCutter cutter{c.cutter, step};
        const ParsedJob job = ParseJobText(FinePath(*key, cutter), FineFrame());
        ASSERT_TRUE(job.Ok()) << job.error.toStdString();
        double nearest = 1e300;
        CPointD from, to;
        for (const JobSegment& s : job.Cuts())
            for (const CPointD& corner : c.corners)
                if (const double d = DistanceToSegment(corner, s.fromMm, s.toMm); d < nearest) {
                    nearest = d;
                    from = s.fromMm;
                    to = s.toMm;
                }
        EXPECT_GE(nearest, R - FineLimits(cutter).tolerance)
            << "step " << step << ": the line from (" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y
            << ") cuts " << R - nearest << " mm into a corner";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TipEnd,
    ::testing::Values(
        // From the shoulder: tip at 6 + 3, opening 1.5.
        TipCase{"inside_default", TwoCutInsideKey, 2.0, {{7.5, -3.0}, {7.5, 3.0}}},
        TipCase{"inside_largest", TwoCutInsideKey, 2.5, {{7.5, -3.0}, {7.5, 3.0}}},
        // No opening: the corners are the tip's own.
        TipCase{"inside_no_opening", InsideWithoutOpening, 2.0, {{9.0, -3.0}, {9.0, 3.0}}},
        // From the tip, opening 1: as wide as the default cutter's radius,
        // narrower than the largest's.
        TipCase{"inside_from_tip_default", [] { return ThreeCutInsideKey(true); }, 2.0, {{-1.0, -3.0}, {-1.0, 3.0}}},
        TipCase{"inside_from_tip_largest", [] { return ThreeCutInsideKey(true); }, 2.5, {{-1.0, -3.0}, {-1.0, 3.0}}},
        // Side A open to the far edge: tip at 8 + 3, opening 1; the wall
        // runs out to side A's edge.
        TipCase{"single_open_default", TwoCutSingleKey, 2.0, {{10.0, -3.0}}},
        TipCase{"single_open_largest", TwoCutSingleKey, 2.5, {{10.0, -3.0}}},
        // Side B with a 1 mm strip along the far edge: tip at 12 + 3,
        // opening 1.5; the wall runs out to side B's edge, the strip ends
        // at the far edge.
        TipCase{"single_strip_default", [] { return ThreeCutSingleKey('B', 1.0); }, 2.0, {{13.5, 3.0}, {13.5, -3.0}}},
        TipCase{"single_strip_largest", [] { return ThreeCutSingleKey('B', 1.0); }, 2.5, {{13.5, 3.0}, {13.5, -3.0}}},
        // One groove of side A: tip at 6 + 3, opening 1; strips of 0.5 mm
        // along both edges end at the opening.
        TipCase{"groove_thin", TwoCutRouteKey, 1.5, {{8.0, -3.5}, {8.0, -4.0}, {8.0, 3.5}, {8.0, 4.0}}},
        TipCase{"groove_largest", TwoCutRouteKey, 2.5, {{8.0, -3.5}, {8.0, -4.0}, {8.0, 3.5}, {8.0, 4.0}}},
        // Both sides along one groove, no strips: tip at 12 + 3 (side B's
        // last cut lies further out), opening 1.
        TipCase{"groove_both_sides", [] { return BothSidesRouteKey(false); }, 2.0, {{14.0, -4.0}, {14.0, 4.0}}}),
    [](const auto& info) { return std::string(info.param.name); });
