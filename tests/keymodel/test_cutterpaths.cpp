// The cutter paths of the laser keys' own wall check held against the
// shapes worked out from their numbers, and the path checker itself on
// texts written by hand.
#include "keymodel/keydimple.h"
#include "tests/keymodel/flatkeyfixtures.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/support/finepath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vm::test;

namespace {

void ExpectCut(const QString& text, const KeyShape& shape, const FineCutter& c, const std::string& what)
{
    const PathReport report = CheckFinePath(text, shape, c);
    EXPECT_TRUE(report.Ok(FineLimits(c))) << what << "\n" << report.Describe().toStdString();
}

struct FixtureCase {
    const char* name;
    std::function<std::unique_ptr<CKey>()> make;
    FineCutter cutter;
};

// A cutter standing still at a point in mm, at a depth, as a job text at
// the fine resolution.
QString StandAt(CPointD at, double depth = 0.0)
{
    const MachineFrame f = FineFrame();
    const QPoint p = f.origin + QPoint(qRound(at.x * f.scale), qRound(at.y * f.scale));
    return QStringLiteral("!PZ%1;PA;PU%2,%3;PD;PR;PD0,0;").arg(qRound(depth * f.scale)).arg(p.x()).arg(p.y());
}

} // namespace

// The keys of the laser keys' own wall check, held against the shapes
// worked out from their numbers: grooves off the centre line, a stepped
// entry, both sides of one groove.
TEST(CutterPaths, LaserFixturesStayWithinTheirWalls)
{
    const std::vector<FixtureCase> cases = {
        {"inside", [] { return std::unique_ptr<CKey>(ThreeCutInsideKey(false)); }, {1.5, 0.5}},
        {"inside_tip", [] { return std::unique_ptr<CKey>(ThreeCutInsideKey(true)); }, {1.5, 0.5}},
        {"inside_tight", [] { return std::unique_ptr<CKey>(TwoCutInsideKey()); }, {2.0, 0.8}},
        {"inside_off_centre", [] { return std::unique_ptr<CKey>(OffCentreInsideKey()); }, {1.5, 0.5}},
        {"inside_stepped", [] { return std::unique_ptr<CKey>(SteppedEntryInsideKey()); }, {1.5, 0.5}},
        {"outside", [] { return std::unique_ptr<CKey>(ThreeCutOutsideKey(false)); }, {1.5, 0.5}},
        {"outside_tip", [] { return std::unique_ptr<CKey>(ThreeCutOutsideKey(true)); }, {1.5, 0.5}},
        {"single_open", [] { return std::unique_ptr<CKey>(ThreeCutSingleKey('A', 0.0)); }, {1.5, 0.5}},
        {"single_strip_b", [] { return std::unique_ptr<CKey>(ThreeCutSingleKey('B', 1.0)); }, {1.5, 0.5}},
        {"route_a", [] { return std::unique_ptr<CKey>(ThreeCutRouteKey(0)); }, {1.5, 0.5}},
        {"route_b", [] { return std::unique_ptr<CKey>(ThreeCutRouteKey(1)); }, {1.5, 0.5}},
        {"route_both", [] { return std::unique_ptr<CKey>(BothSidesRouteKey(true)); }, {1.5, 0.5}},
    };
    for (const FixtureCase& c : cases) {
        auto key = c.make();
        ExpectCut(FinePath(*key, c.cutter), CutShape(*key, c.cutter.diameter / 2), c.cutter, c.name);
    }
}

// A cutter touching the middle of a floor passes; a tenth of a millimetre
// deeper it is in the wall; a tenth short, the floor is not reached.
TEST(PathChecker, SeesACutterInAWallAndAFloorNotReached)
{
    auto key = TwoCutDoubleKey();
    const FineCutter cutter{2.0, 1.0};
    const KeyShape shape = CutShape(*key, 1.0);
    // Side A's first cut: 4 mm out, width left 5.4 of 6, so its floor lies
    // at y = 3 - 5.4 = -2.4, the material above it.
    QString touching, into, short_;
    for (const FloorPoint& f : shape.floors) {
        const double below = f.at.y < 0 ? -1.0 : 1.0;
        touching += StandAt({f.at.x, f.at.y + below});
        into += StandAt({f.at.x, f.at.y + below * (f.what == "side A cut 1" ? 0.9 : 1.0)});
        short_ += StandAt({f.at.x, f.at.y + below * (f.what == "side A cut 1" ? 1.1 : 1.0)});
    }
    // The floor from 3.4 to 4.6 mm is to be reached all along, but for the
    // inner corner at its start: the run-in from the blade's edge at the
    // shoulder (0, -3) falls 0.6 mm over 3.4 mm, keeping the cutter's corner
    // R tan(phi / 2) off; its end meets a deeper cut, an outer corner.
    std::vector<CPointD> first;
    for (const FloorPoint& f : shape.floors)
        if (f.what == "side A cut 1")
            first.push_back(f.at);
    ASSERT_GE(first.size(), 12u);
    EXPECT_NEAR(first.front().x, 3.4 + std::tan(std::atan(0.6 / 3.4) / 2), 1e-9);
    EXPECT_NEAR(first.back().x, 4.6, 1e-9);
    for (const CPointD& p : first)
        EXPECT_NEAR(p.y, -2.4, 1e-9);

    const PathLimits limits = FineLimits(cutter);
    const PathReport good = CheckFinePath(touching, shape, cutter);
    EXPECT_TRUE(good.Ok(limits)) << good.Describe().toStdString();
    const PathReport deep = CheckFinePath(into, shape, cutter);
    EXPECT_FALSE(deep.Ok(limits));
    EXPECT_NEAR(deep.deepest, 0.1, 1e-3);
    EXPECT_NEAR(deep.deepestAt.y, -3.3, 1e-3);
    const PathReport shallow = CheckFinePath(short_, shape, cutter);
    EXPECT_FALSE(shallow.Ok(limits));
    EXPECT_EQ(shallow.unreached.size(), static_cast<qsizetype>(first.size()));
    for (const QString& u : shallow.unreached)
        EXPECT_TRUE(u.startsWith("side A cut 1")) << shallow.Describe().toStdString();
}

// A dimple's bottom: reached at its depth, not below it; and the cutter
// ends in the last dimple.
TEST(PathChecker, SeesADimpleCutTooDeepAndAnEndElsewhere)
{
    CKeyDimple key;
    key.m_dBladeWidth = 9.0;
    key.m_dThickness = 2.5;
    key.m_nRowCount = 1;
    key.m_nDimpleCount[0] = 1;
    key.m_dRowY[0] = 2.5;
    key.m_dDimplePos[0][0] = 6.0;
    key.m_dDimpleDiameter[0][0] = 2.0;
    key.m_nRowDepthCount[0] = 1;
    key.m_dRowDepth[0][0] = 1.8;
    key.m_dDimpleBitting[0][0] = 1;
    const FineCutter cutter{2.0, 1.0};
    const KeyShape shape = CutShape(key, 1.0);
    ASSERT_TRUE(shape.end.has_value());
    EXPECT_NEAR(shape.end->x, 6.0, 1e-9);
    EXPECT_NEAR(shape.end->y, -2.0, 1e-9);

    const PathLimits limits = FineLimits(cutter);
    const PathReport good = CheckFinePath(StandAt({6.0, -2.0}, 1.8), shape, cutter);
    EXPECT_TRUE(good.Ok(limits)) << good.Describe().toStdString();
    const PathReport deep = CheckFinePath(StandAt({6.0, -2.0}, 1.8) + StandAt({6.0, -2.0}, 1.7), shape, cutter);
    EXPECT_NEAR(deep.belowFloor, 0.1, 1e-3);
    EXPECT_FALSE(deep.Ok(limits));
    // What follows the last cut (the cutter lifted and sent home) does not
    // count; a last cut 0.1 mm on does.
    const PathReport home = CheckFinePath(StandAt({6.0, -2.0}, 1.8) + "PA;PU0,0;", shape, cutter);
    ASSERT_TRUE(home.endMiss.has_value());
    EXPECT_NEAR(*home.endMiss, 0.0, 1e-9);
    const PathReport elsewhere = CheckFinePath(StandAt({6.0, -2.0}, 1.8) + "PR;PD100,0;", shape, cutter);
    ASSERT_TRUE(elsewhere.endMiss.has_value());
    EXPECT_NEAR(*elsewhere.endMiss, 0.1, 1e-9);
    EXPECT_FALSE(elsewhere.Ok(limits));
}

// A key measured from the tip whose positions run from the tip up (the
// other way round from what the key model takes) would be cut back and
// forth across its own floors; the path cuts that loop short and so leaves
// floors uncut: the checker sees it either way.
TEST(PathChecker, SeesATipAlignedKeyWithItsPositionsTheWrongWayRound)
{
    for (const bool wrongWay : {false, true}) {
        auto key = TwoCutDoubleKey();
        key->m_nAlignment = 1;
        SetCuts(*key, wrongWay ? std::initializer_list<double>{4.0, 7.0} : std::initializer_list<double>{7.0, 4.0},
                {1.2, 1.2}, {2, 1});
        const FineCutter cutter{1.0, 1.0};
        const PathReport report = CheckFinePath(FinePath(*key, cutter), CutShape(*key, 0.5), cutter);
        EXPECT_EQ(report.Ok(FineLimits(cutter)), !wrongWay) << report.Describe().toStdString();
        if (wrongWay) {
            EXPECT_TRUE(report.deepest > 0.2 || !report.unreached.isEmpty()) << report.Describe().toStdString();
        }
    }
}
