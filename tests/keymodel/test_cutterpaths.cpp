// The cutter path of every key type held against the shape its key must
// have: every sample key (all ten types, both sides, both alignments) with
// bittings from the shallowest to the deepest and the steepest flanks, cut
// with its flow's default cutter, drawn at a resolution where the machine's
// rounding does not count. And the checker itself, on texts written by hand.
#include "keymodel/camdc.h"
#include "keymodel/keydimple.h"
#include "keymodel/keydepthpass.h"
#include "tests/keymodel/flatkeyfixtures.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/support/pathchecker.h"
#include "tests/support/pathrenderer.h"
#include "tests/support/recordingdc.h"
#include "tools/sample-keys/samplekeys.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vm::test;

namespace {

// One machine step at 50 steps per mm.
constexpr double kStep = 0.02;
// Fine enough that rounding to it moves nothing by more than a micrometre.
constexpr double kFineScale = 1000.0;
const QPoint kFineOrigin(1000000, 1000000);
// A step of that resolution, and the two a negative depth loses to the
// machine interface's rounding toward zero (once in mm, once by its
// factor).
constexpr double kDepthTolerance = 3 / kFineScale;

struct Cutter {
    double diameter, passStep;
};

// The defaults of the options each flow starts with: 2 mm cutters and
// 0.75 mm passes, the dimple options' 1.4 mm cutter, the LDV path's own
// pass step of 1 mm.
Cutter DefaultCutter(int type)
{
    if (type == CKey::TypeDimple)
        return {1.4, 0.75};
    if (type == CKey::TypeLDV)
        return {2.0, 1.0};
    return {2.0, 0.75};
}

CCAMDC& FineInterface(CCAMDC& dc, const Cutter& c)
{
    dc.m_dScale = kFineScale;
    dc.m_ptOrigin = kFineOrigin;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_dCutterDiameter = c.diameter;
    dc.m_dPassStep = c.passStep;
    return dc;
}

PathReport Check(const QString& text, const KeyShape& shape, const Cutter& c)
{
    PathLimits limits;
    limits.cutterRadius = c.diameter / 2;
    limits.tolerance = kStep;
    limits.depthTolerance = kDepthTolerance;
    limits.depthStepsPerMm = kFineScale;
    return CheckCutterPath(text, MachineFrame{kFineScale, kFineOrigin, 1.0, 1.0}, shape, limits);
}

QString FinePath(CKey& key, const Cutter& c)
{
    CCAMDC dc;
    key.DrawCutPath(FineInterface(dc, c));
    dc.ClosePolyline();
    return dc.m_strOutput;
}

// Depth numbers of a bitting pattern for cut i of n, with k depths.
using Pattern = std::function<double(int i, int k)>;

const std::vector<std::pair<const char*, Pattern>>& Patterns()
{
    static const std::vector<std::pair<const char*, Pattern>> patterns = {
        {"shallowest", [](int, int) { return 1.0; }},
        {"deepest", [](int, int k) { return double(k); }},
        {"zigzag", [](int i, int k) { return i % 2 == 0 ? 1.0 : double(k); }},
        {"zagzig", [](int i, int k) { return i % 2 == 0 ? double(k) : 1.0; }},
        {"stairs", [](int i, int k) { return double(1 + i % k); }},
    };
    return patterns;
}

void SetBitting(CKey& key, const Pattern& a, const Pattern& b)
{
    const int k = key.m_nDepthCount;
    for (int i = 0; i < key.m_nCutCount; ++i) {
        key.m_dBittingA[static_cast<size_t>(i)] = a(i, k);
        key.m_dBittingB[static_cast<size_t>(i)] = b(i, k);
    }
    if (auto* dimple = dynamic_cast<CKeyDimple*>(&key))
        for (int r = 0; r < dimple->m_nRowCount; ++r)
            for (int j = 0; j < dimple->m_nDimpleCount[static_cast<size_t>(r)]; ++j)
                dimple->m_dDimpleBitting[static_cast<size_t>(r)][static_cast<size_t>(j)] =
                    a(j + r, dimple->m_nRowDepthCount[static_cast<size_t>(r)]);
}

// With VM_RENDER_DIR set, the key's outline with the path on top, for a
// person to look at.
void SaveRendering(CKey& key, const Cutter& c, const QString& name)
{
    RecordingDC outline;
    key.DrawBlade(outline);
    RenderStyle style;
    style.cutterDiameter = c.diameter;
    QString file = QStringLiteral("sample_") + name;
    file.replace(u' ', u'_');
    SaveRenderingIfAsked(
        RenderKeyPath(outline, ParseJobText(FinePath(key, c), MachineFrame{kFineScale, kFineOrigin, 1.0, 1.0}), style),
        file);
}

void ExpectCut(const QString& text, const KeyShape& shape, const Cutter& c, const std::string& what)
{
    PathLimits limits;
    limits.cutterRadius = c.diameter / 2;
    limits.tolerance = kStep;
    limits.depthTolerance = kDepthTolerance;
    const PathReport report = Check(text, shape, c);
    EXPECT_TRUE(report.Ok(limits)) << what << "\n" << report.Describe().toStdString();
}

} // namespace

// Every sample with every pattern on side A, and the patterns reversed on
// side B, so that neighbouring cuts of the two sides differ too; Tibbe
// keys level by level; LDV keys also on their second side, with the depth
// numbers mirrored.
TEST(CutterPaths, EverySampleIsCutWithinItsWalls)
{
    int checked = 0;
    for (vm::samples::SampleKey& sample : vm::samples::SampleKeys()) {
        CKey& key = *sample.key;
        const Cutter cutter = DefaultCutter(key.m_nType);
        for (const auto& [name, pattern] : Patterns()) {
            const Pattern reversed = [p = pattern](int i, int k) { return p(i + 1, k); };
            SetBitting(key, pattern, reversed);
            const std::string what = sample.name.toStdString() + " " + name;
            if (key.m_nType == CKey::TypeTibbe) {
                for (int level = 2; level <= key.m_nDepthCount; ++level) {
                    CCAMDC dc;
                    static_cast<CKeyDepthPass&>(key).MakeDepthPass(FineInterface(dc, cutter), level);
                    dc.ClosePolyline();
                    if (!dc.m_strOutput.isEmpty())
                        ExpectCut(dc.m_strOutput, TibbeLevelShape(key, level, cutter.diameter / 2), cutter,
                                  what + " level " + std::to_string(level));
                }
                ++checked;
                continue;
            }
            ExpectCut(FinePath(key, cutter), CutShape(key, cutter.diameter / 2), cutter, what);
            if (std::string(name) == "zigzag")
                SaveRendering(key, cutter, sample.name);
            if (key.m_nType == CKey::TypeLDV) {
                for (int i = 0; i < key.m_nCutCount; ++i)
                    key.m_dBittingA[static_cast<size_t>(i)] = key.m_nDepthCount + 1 - key.m_dBittingA[static_cast<size_t>(i)];
                ExpectCut(FinePath(key, cutter), CutShape(key, cutter.diameter / 2), cutter, what + " side B");
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

namespace {

struct FixtureCase {
    const char* name;
    std::function<std::unique_ptr<CKey>()> make;
    Cutter cutter;
};

// A cutter standing still at a point in mm, at a depth, as a job text at
// the fine resolution.
QString StandAt(CPointD at, double depth = 0.0)
{
    const QPoint p = kFineOrigin + QPoint(qRound(at.x * kFineScale), qRound(at.y * kFineScale));
    return QStringLiteral("!PZ%1;PA;PU%2,%3;PD;PR;PD0,0;").arg(qRound(depth * kFineScale)).arg(p.x()).arg(p.y());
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
    const Cutter cutter{2.0, 1.0};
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
    ASSERT_EQ(shape.floors.size(), 4u);
    EXPECT_NEAR(shape.floors[0].at.x, 4.0, 1e-9);
    EXPECT_NEAR(shape.floors[0].at.y, -2.4, 1e-9);

    PathLimits limits;
    limits.cutterRadius = 1.0;
    const PathReport good = Check(touching, shape, cutter);
    EXPECT_TRUE(good.Ok(limits)) << good.Describe().toStdString();
    const PathReport deep = Check(into, shape, cutter);
    EXPECT_FALSE(deep.Ok(limits));
    EXPECT_NEAR(deep.deepest, 0.1, 1e-3);
    EXPECT_NEAR(deep.deepestAt.y, -3.3, 1e-3);
    const PathReport shallow = Check(short_, shape, cutter);
    EXPECT_FALSE(shallow.Ok(limits));
    EXPECT_EQ(shallow.unreached.size(), 1);
    EXPECT_TRUE(shallow.unreached.value(0).startsWith("side A cut 1")) << shallow.Describe().toStdString();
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
    const Cutter cutter{2.0, 1.0};
    const KeyShape shape = CutShape(key, 1.0);
    ASSERT_TRUE(shape.end.has_value());
    EXPECT_NEAR(shape.end->x, 6.0, 1e-9);
    EXPECT_NEAR(shape.end->y, -2.0, 1e-9);

    PathLimits limits;
    limits.cutterRadius = 1.0;
    limits.depthTolerance = kDepthTolerance;
    const PathReport good = Check(StandAt({6.0, -2.0}, 1.8), shape, cutter);
    EXPECT_TRUE(good.Ok(limits)) << good.Describe().toStdString();
    const PathReport deep = Check(StandAt({6.0, -2.0}, 1.8) + StandAt({6.0, -2.0}, 1.7), shape, cutter);
    EXPECT_NEAR(deep.belowFloor, 0.1, 1e-3);
    EXPECT_FALSE(deep.Ok(limits));
    // What follows the last cut (the cutter lifted and sent home) does not
    // count; a last cut 0.1 mm on does.
    const PathReport home = Check(StandAt({6.0, -2.0}, 1.8) + "PA;PU0,0;", shape, cutter);
    ASSERT_TRUE(home.endMiss.has_value());
    EXPECT_NEAR(*home.endMiss, 0.0, 1e-9);
    const PathReport elsewhere = Check(StandAt({6.0, -2.0}, 1.8) + "PR;PD100,0;", shape, cutter);
    ASSERT_TRUE(elsewhere.endMiss.has_value());
    EXPECT_NEAR(*elsewhere.endMiss, 0.1, 1e-9);
    EXPECT_FALSE(elsewhere.Ok(limits));
}

// A key measured from the tip whose positions run from the tip up (the
// other way round from what the key model takes) is cut back and forth
// across its own floors: the checker sees the cutter in the walls.
TEST(PathChecker, SeesATipAlignedKeyWithItsPositionsTheWrongWayRound)
{
    for (const bool wrongWay : {false, true}) {
        auto key = TwoCutDoubleKey();
        key->m_nAlignment = 1;
        SetCuts(*key, wrongWay ? std::initializer_list<double>{4.0, 7.0} : std::initializer_list<double>{7.0, 4.0},
                {1.2, 1.2}, {2, 1});
        const Cutter cutter{1.0, 1.0};
        PathLimits limits;
        limits.cutterRadius = 0.5;
        const PathReport report = Check(FinePath(*key, cutter), CutShape(*key, 0.5), cutter);
        EXPECT_EQ(report.Ok(limits), !wrongWay) << report.Describe().toStdString();
        if (wrongWay) {
            EXPECT_GT(report.deepest, 0.2);
        }
    }
}
