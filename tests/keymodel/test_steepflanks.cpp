// Keys whose flanks between neighbouring cuts are steep (45 to 75 degrees),
// cut with small and large cutters: the path must stay off every flank and
// still reach every floor, held against the shape the key's numbers give.
#include "tests/keymodel/flatkeyfixtures.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/support/finepath.h"
#include "tests/support/pathrenderer.h"
#include "tests/support/recordingdc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace vm::test;

namespace {

enum class Kind { FlatDouble, FlatSingle, Inside, Outside, Single, RouteA, RouteB, RouteBoth };

struct SteepCase {
    std::string name;
    Kind kind;
    double flankDegrees;
    double cutter;  // diameter, mm
};

// Cut floors 3 mm long, 1 mm between the shallow and the deep level, so the
// flank runs 1 / tan(angle) along the blade; every floor is wide enough for
// the largest cutter's corner at the steepest flank.
constexpr double kFloor = 3.0;
constexpr double kRise = 1.0;

double Spacing(double degrees) { return kFloor + kRise / std::tan(degrees * std::numbers::pi / 180); }

// Three cuts, shallow, deep, shallow (two ridges and a valley between
// steep flanks), on every side the kind cuts.
std::unique_ptr<CKey> SteepKeyCuts(Kind kind, double degrees)
{
    const double p = Spacing(degrees);
    const std::initializer_list<double> at = {3.0, 3.0 + p, 3.0 + 2 * p};
    switch (kind) {
    case Kind::FlatDouble: {
        auto key = TwoCutDoubleKey();
        key->m_dBladeWidth = 8.0;
        key->m_dBladeWidth2 = 9.0;
        SetCuts(*key, at, {kFloor, kFloor, kFloor}, {1, 2, 1});
        SetDepthTable(*key, {7.5, 7.5 - kRise});
        return key;
    }
    case Kind::FlatSingle: {
        auto key = SingleKey();
        SetCuts(*key, at, {kFloor, kFloor, kFloor}, {1, 2, 1});
        SetDepthTable(*key, {4.5, 4.5 - kRise});
        return key;
    }
    case Kind::Inside: {
        auto key = ThreeCutInsideKey(false);
        key->m_dBladeWidth = 8.0;
        SetLaserDepths(*key, {1.0, 1.0 + kRise});
        SetLaserCuts(*key, 'A', at, kFloor, {1, 2, 1});
        SetLaserCuts(*key, 'B', at, kFloor, {2, 1, 2});
        return key;
    }
    case Kind::Outside: {
        auto key = ThreeCutOutsideKey(false);
        SetLaserDepths(*key, {7.0, 7.0 - kRise});
        SetLaserCuts(*key, 'A', at, kFloor, {1, 2, 1});
        SetLaserCuts(*key, 'B', at, kFloor, {2, 1, 1});
        return key;
    }
    case Kind::Single: {
        auto key = ThreeCutSingleKey('A', 0.0);
        SetLaserDepths(*key, {1.0, 1.0 + kRise});
        SetLaserCuts(*key, 'A', at, kFloor, {1, 2, 1});
        return key;
    }
    case Kind::RouteA:
    case Kind::RouteB: {
        auto key = ThreeCutRouteKey(kind == Kind::RouteA ? 0 : 1);
        SetLaserDepths(*key, {1.0, 1.0 + kRise});
        const char side = kind == Kind::RouteA ? 'A' : 'B';
        SetLaserCuts(*key, side, at, kFloor, {1, 2, 1});
        return key;
    }
    case Kind::RouteBoth: {
        // Side A at 3, 3 + 2p, 3 + 4p, side B between them: along the one
        // groove the walls of A (1.8 mm from its edge, y = -2.2) and of B
        // (2.0 mm from its edge, placing the first wall at 4 - 2.0 - 3.2)
        // alternate 1 mm apart.
        auto key = BothSidesRouteKey(true);
        SetLaserDepths(*key, {1.8, 2.0});
        SetLaserCuts(*key, 'A', {3.0, 3.0 + 2 * p, 3.0 + 4 * p}, kFloor, {1, 1, 1});
        SetLaserCuts(*key, 'B', {3.0 + p, 3.0 + 3 * p, 3.0 + 5 * p}, kFloor, {2, 2, 2});
        return key;
    }
    }
    return nullptr;
}

std::unique_ptr<CKey> SteepKey(Kind kind, double degrees)
{
    std::unique_ptr<CKey> key = SteepKeyCuts(kind, degrees);
    // The tip opening and pocket clear of the last, long floor.
    if (kind == Kind::Inside || kind == Kind::Outside || kind == Kind::Single)
        key->m_dTipDistance = 5.0;
    return key;
}

std::vector<SteepCase> SteepCases()
{
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::FlatDouble, "flat_double"}, {Kind::FlatSingle, "flat_single"}, {Kind::Inside, "inside"},
        {Kind::Outside, "outside"},        {Kind::Single, "single"},          {Kind::RouteA, "route_a"},
        {Kind::RouteB, "route_b"},         {Kind::RouteBoth, "route_both"}};
    std::vector<SteepCase> cases;
    for (const auto& [kind, name] : kinds)
        for (double degrees : {45.0, 50.0, 60.0, 75.0})
            for (double cutter : {1.0, 2.0, 2.5}) {
                // Runs in the middle of a 3.2 mm groove keep the corner
                // shifts of the wall they run nearer to and reach the
                // other wall's steep flank with a larger cutter.
                const bool groove = kind == Kind::RouteA || kind == Kind::RouteB || kind == Kind::RouteBoth;
                if (groove && cutter > 1.0)
                    continue;
                cases.push_back({std::string(name) + "_" + std::to_string(int(degrees)) + "deg_" +
                                     std::to_string(int(cutter * 10)) + "tenths",
                                 kind, degrees, cutter});
            }
    return cases;
}

class SteepFlanks : public ::testing::TestWithParam<SteepCase> {};

} // namespace

TEST_P(SteepFlanks, CutterStaysOffTheFlanksAndReachesEveryFloor)
{
    const SteepCase& c = GetParam();
    auto key = SteepKey(c.kind, c.flankDegrees);
    const FineCutter cutter{c.cutter, 0.5};
    const QString text = FinePath(*key, cutter);
    const PathReport report = CheckFinePath(text, CutShape(*key, c.cutter / 2), cutter);
    EXPECT_TRUE(report.Ok(FineLimits(cutter))) << report.Describe().toStdString();

    RecordingDC outline;
    key->DrawBlade(outline);
    RenderStyle style;
    style.cutterDiameter = c.cutter;
    SaveRenderingIfAsked(RenderKeyPath(outline, ParseJobText(text, FineFrame()), style),
                         QStringLiteral("steep_") + QString::fromStdString(c.name));
}

INSTANTIATE_TEST_SUITE_P(Keys, SteepFlanks, ::testing::ValuesIn(SteepCases()),
                         [](const auto& info) { return info.param.name; });
