// The cutter rule: a key it lets through is cut within its walls and
// reaches every floor (held against the path checker, which works from the
// key's numbers alone); a key the checker finds cut into is refused, and
// the rule names the narrowest place and the largest cutter that fits.
#include "keymodel/cutterfit.h"
#include "tests/keymodel/flatkeyfixtures.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/support/finepath.h"
#include "tests/support/pathrenderer.h"
#include "tests/support/recordingdc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace vm::test;

namespace {

// A flat key with a valley 0.4 mm wide between steep flanks (widths left
// 7.5, 6.7, 6.5 of a blade of 8 mm): no cutter of the options reaches its
// floor, since each flank keeps the cutter's corner about 0.84 R off it.
std::unique_ptr<CKey> NarrowValleyKey()
{
    auto key = TwoCutDoubleKey();
    key->m_nSideMode = 0;
    key->m_dBladeWidth = 8.0;
    key->m_dBladeWidth2 = 9.0;
    SetDepthTable(*key, {7.5, 6.7, 6.5});
    SetCuts(*key, {3.0, 4.876, 6.611}, {3.0, 0.4, 3.0}, {1, 3, 2});
    return key;
}

// A flat key whose floor 0.2 mm wide (width left 6.9 of 8 mm) lies between
// a deeper cut (6.3) and a step straight up to a shallower one (7.5): the
// step keeps the cutter's corner a whole radius off, and the run-out past
// the floor's other, outer corner must stop there too.
std::unique_ptr<CKey> FloorBeforeStepKey()
{
    auto key = TwoCutDoubleKey();
    key->m_nSideMode = 0;
    key->m_dBladeWidth = 8.0;
    key->m_dBladeWidth2 = 9.0;
    SetDepthTable(*key, {7.5, 6.9, 6.3});
    SetCuts(*key, {3.0, 5.1, 6.7}, {2.0, 0.2, 3.0}, {3, 2, 1});
    return key;
}

// A flat key whose extra cut (one spacing on, 10 mm, 1.2 mm wide, at the
// middle width left 5.0 of 6 mm) lies below a shallow last cut (5.4) and
// ends past the tip (3.3 mm past the last cut): the path's end point, a
// radius short of the tip, lies before the extra cut's floor.
std::unique_ptr<CKey> TipNearExtraCutKey()
{
    auto key = TwoCutDoubleKey();
    key->m_nSideMode = 0;
    key->m_dTipDistance = 3.3;
    SetCuts(*key, {4.0, 7.0, 10.0}, {1.2, 1.2, 1.2}, {2, 1});
    key->m_nCutCount = 2;
    return key;
}

// A flat key with a deep floor (1 mm wide unless given) between 45 degree
// flanks 1 mm high: each flank keeps the corner R tan(22.5 deg) off, so the
// floor takes cutters up to floor / tan(22.5 deg) whole (2.414 mm for 1 mm).
// A larger cutter sits wedged between the flanks, its centre
// 2 R sin(45 deg) - floor / 2 above the floor: for the 2.5 mm cutter on the
// 1 mm floor 1.268 mm, 0.018 mm more than its radius, within a machine step;
// on a floor of 0.97 mm 0.033 mm more, and the 2.4 mm cutter 0.012 mm more.
std::unique_ptr<CKey> FortyFiveDegreeValleyKey(double floor = 1.0)
{
    auto key = TwoCutDoubleKey();
    key->m_nSideMode = 0;
    key->m_dBladeWidth = 8.0;
    key->m_dBladeWidth2 = 9.0;
    SetDepthTable(*key, {7.5, 6.5});
    SetCuts(*key, {3.0, 5.5 + floor / 2, 8.0 + floor}, {3.0, floor, 3.0}, {1, 2, 1});
    return key;
}

std::unique_ptr<CKey> NarrowerFortyFiveDegreeValleyKey() { return FortyFiveDegreeValleyKey(0.97); }

// A flat key whose middle cut has no width: a bend where a flank of under
// 10 degrees from the first floor meets a 45 degree one down to the third
// (widths left 7.5, 7.4, 7.0 of a blade of 8 mm). A point has no floor to
// reach; the cutter passes the bend within 0.02 mm of both flanks.
std::unique_ptr<CKey> BendKey()
{
    auto key = TwoCutDoubleKey();
    key->m_nSideMode = 0;
    key->m_dBladeWidth = 8.0;
    key->m_dBladeWidth2 = 9.0;
    SetDepthTable(*key, {7.5, 7.4, 7.0});
    SetCuts(*key, {3.0, 5.1, 7.0}, {3.0, 0.0, 3.0}, {1, 2, 3});
    return key;
}

// A single track from the tip, open to the edge: blade 6 mm, stopper step
// 1 mm, six cuts 2.5 mm apart (15.5 ... 3 mm), floors 1 mm, all at the
// shallowest depth 1 mm. The run-in from the step (3 mm before the first
// cut) falls 4 mm over 2.5 mm, 58 degrees: the 2 mm cutter touches it and
// the first floor 1 x tan(29 deg) = 0.55 mm along that floor, which its
// 1 mm leave room for.
std::unique_ptr<CKey> SteepRunInKey()
{
    auto key = std::make_unique<CKeyLaserSingle>();
    key->m_nSideMode = 0;
    key->m_nAlignment = 1;
    key->m_dBladeWidth = key->m_dBladeWidth2 = 6.0;
    key->m_dStopperDepth = 1.0;
    SetLaserDepths(*key, {1.0, 1.4, 1.8, 2.2});
    SetLaserCuts(*key, 'A', {15.5, 13.0, 10.5, 8.0, 5.5, 3.0}, 1.0, {1, 1, 1, 1, 1, 1});
    key->m_dTipDistance = 3.0;
    key->m_dTipOpening = 1.0;
    return key;
}

// Outside tracks from the shoulder whose last cut is the deepest: the path
// steps up to the middle depth 1.75 mm further on, a step no pin reads.
std::unique_ptr<CKey> DeepLastCutOutsideKey()
{
    auto key = std::make_unique<CKeyLaserOutside>();
    key->m_nSideMode = 3;
    key->m_nAlignment = 0;
    key->m_dBladeWidth = key->m_dBladeWidth2 = 6.0;
    SetLaserDepths(*key, {5.0, 4.6, 4.2, 3.8});
    for (int side : {'A', 'B'})
        SetLaserCuts(*key, side, {4.0, 6.4, 8.8, 11.2, 13.6, 16.0}, 1.0, {4, 4, 4, 4, 4, 4});
    key->m_dTipDistance = 3.0;
    return key;
}

// An inside track from the shoulder: blade 6 mm, eight cuts 2.2 mm apart
// from 3 mm with floors of 0.8 mm, walls 1.0 ... 1.9 mm from each edge.
std::unique_ptr<CKey> InsideTrackKey(std::initializer_list<double> a, std::initializer_list<double> b)
{
    auto key = std::make_unique<CKeyLaserInside>();
    key->m_nSideMode = 2;
    key->m_dBladeWidth = key->m_dBladeWidth2 = 6.0;
    SetLaserDepths(*key, {1.0, 1.3, 1.6, 1.9});
    const auto at = {3.0, 5.2, 7.4, 9.6, 11.8, 14.0, 16.2, 18.4};
    SetLaserCuts(*key, 'A', at, 0.8, a);
    SetLaserCuts(*key, 'B', at, 0.8, b);
    key->m_dTipDistance = 3.0;
    key->m_dTipOpening = 1.5;
    return key;
}

// Side B's first wall 1.1 mm from the centre line: the groove (3.1 mm at
// every cut) takes a 2.4 mm cutter, entered off the centre line; each
// 0.8 mm floor between flanks of 33 degrees leaves its corners
// 2 x 1.2 tan(16.4 deg) = 0.71 mm.
std::unique_ptr<CKey> InsideZigzagKey() { return InsideTrackKey({1, 4, 1, 4, 1, 4, 1, 4}, {4, 1, 4, 1, 4, 1, 4, 1}); }

// The groove of cut 3 is as wide as a 2.5 mm cutter, and side A's wall
// rises from it towards cut 4 before side B's falls away: the cutter
// cannot leave that floor along the groove.
std::unique_ptr<CKey> InsideStairsKey() { return InsideTrackKey({1, 2, 3, 4, 1, 2, 3, 4}, {2, 3, 4, 1, 2, 3, 4, 1}); }

// Groove 2.2 mm at every cut.
std::unique_ptr<CKey> InsideDeepestKey() { return InsideTrackKey({4, 4, 4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4, 4, 4}); }

struct FitCase {
    const char* name;
    std::function<std::unique_ptr<CKey>()> make;
    double cutter, step;
    bool fits;            // worked out by hand
    const char* where;    // the narrowest place when refused
};

class CutterFitCases : public ::testing::TestWithParam<FitCase> {};

} // namespace

TEST_P(CutterFitCases, RefusesWhatTheCheckerFindsCutIntoAndNamesTheNarrowestPlace)
{
    const FitCase& c = GetParam();
    auto key = c.make();
    const FineCutter cutter{c.cutter, c.step};
    const PathReport report = CheckFinePath(FinePath(*key, cutter), CutShape(*key, c.cutter / 2), cutter);
    const vm::CutterFit fit = vm::CheckCutterFit(*key, c.cutter, c.step);
    EXPECT_EQ(fit.fits, c.fits) << "into " << fit.miss << " at " << fit.where.toStdString();
    if (fit.fits)
        EXPECT_TRUE(report.Ok(FineLimits(cutter))) << report.Describe().toStdString();
    else
        EXPECT_EQ(fit.where.toStdString(), c.where);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CutterFitCases,
    ::testing::Values(FitCase{"valley_thin", NarrowValleyKey, 1.0, 0.5, false, "A2"},
                      FitCase{"valley_default", NarrowValleyKey, 2.0, 0.75, false, "A2"},
                      FitCase{"valley45_24", [] { return FortyFiveDegreeValleyKey(); }, 2.4, 0.75, true, ""},
                      // Held off the floor by 0.018 mm: within a machine step.
                      FitCase{"valley45_25", [] { return FortyFiveDegreeValleyKey(); }, 2.5, 0.75, true, ""},
                      FitCase{"valley45_narrower_24", NarrowerFortyFiveDegreeValleyKey, 2.4, 0.75, true, ""},
                      FitCase{"valley45_narrower_25", NarrowerFortyFiveDegreeValleyKey, 2.5, 0.75, false, "A2"},
                      FitCase{"bend", BendKey, 2.0, 0.75, true, ""},
                      FitCase{"steep_run_in", SteepRunInKey, 2.0, 0.75, true, ""},
                      FitCase{"deep_last_cut", DeepLastCutOutsideKey, 2.0, 0.75, true, ""},
                      FitCase{"tip_before_extra_cut_20", TipNearExtraCutKey, 2.0, 0.75, true, ""},
                      FitCase{"tip_before_extra_cut_25", TipNearExtraCutKey, 2.5, 0.75, true, ""},
                      FitCase{"inside_off_centre_24", InsideZigzagKey, 2.4, 0.75, true, ""},
                      FitCase{"inside_off_centre_25", InsideZigzagKey, 2.5, 0.5, true, ""},
                      FitCase{"inside_stairs_24", InsideStairsKey, 2.4, 0.75, true, ""},
                      FitCase{"inside_stairs_25", InsideStairsKey, 2.5, 0.75, false, "A4"},
                      FitCase{"inside_narrow_24", InsideDeepestKey, 2.4, 0.75, false, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Floors the flanks keep a thin and the default cutter from: the corner
// shifts never carry the cutter over them into the neighbouring flanks; the
// floor stays uncut, and the rule refuses the key there.
TEST(CutterFit, FloorsTooNarrowForTheCutterAreNotCutIntoTheirFlanksAndAreRefused)
{
    const std::pair<const char*, std::unique_ptr<CKey> (*)()> keys[] = {{"valley", NarrowValleyKey},
                                                                         {"step", FloorBeforeStepKey}};
    for (const auto& [name, make] : keys)
        for (const double d : {1.0, 2.0}) {
            auto key = make();
            const FineCutter cutter{d, 0.75};
            const QString text = FinePath(*key, cutter);
            const PathReport report = CheckFinePath(text, CutShape(*key, d / 2), cutter);
            EXPECT_LE(report.deepest, FineLimits(cutter).tolerance) << d << " mm\n" << report.Describe().toStdString();
            EXPECT_EQ(report.unreachable.size(), 1) << d << " mm\n" << report.Describe().toStdString();
            const vm::CutterFit fit = vm::CheckCutterFit(*key, d, 0.75);
            EXPECT_FALSE(fit.fits) << d << " mm";
            EXPECT_EQ(fit.where.toStdString(), "A2") << d << " mm";

            RecordingDC outline;
            key->DrawBlade(outline);
            RenderStyle style;
            style.cutterDiameter = d;
            SaveRenderingIfAsked(RenderKeyPath(outline, ParseJobText(text, FineFrame()), style),
                                 QStringLiteral("narrow_floor_%1_%2mm").arg(QLatin1String(name)).arg(d));
        }
}

// The one-groove key with every cutter and step of the options: cut within
// its walls where the rule lets it through, and let through where every
// floor leaves the cutter's corners room. Its floors are 1 mm wide between
// flanks 0.25 mm long that rise up to 1.8 mm (82 degrees): with R = 0.5
// each corner keeps the cutter at most 0.5 tan(41 deg) = 0.44 mm off, so
// the 1 mm cutter reaches every floor. Floor A2 (side A's second cut, 1.7
// mm from the centre line) lies between flanks of 0.6 and 1.0 mm: its
// corners need R (tan(33.7 deg) + tan(38 deg)) = 1.45 R, more than its
// 1 mm from R = 0.69 on, so every larger cutter of the options is refused
// there.
TEST(CutterFit, OneGrooveKeyIsCutWithinItsWallsOrRefused)
{
    auto key = OneGrooveBothSidesKey();
    for (double d : {1.0, 1.5, 2.0, 2.4, 2.5})
        for (double step : {0.5, 0.75, 1.0}) {
            const FineCutter cutter{d, step};
            const PathReport report = CheckFinePath(FinePath(*key, cutter), CutShape(*key, d / 2), cutter);
            const vm::CutterFit fit = vm::CheckCutterFit(*key, d, step);
            EXPECT_TRUE(!fit.fits || report.Ok(FineLimits(cutter)))
                << d << " mm, step " << step << "\n" << report.Describe().toStdString();
            EXPECT_EQ(fit.fits, d == 1.0) << d << " mm, step " << step << ": " << fit.where.toStdString();
            if (!fit.fits) {
                EXPECT_EQ(fit.where.toStdString(), "A2") << d << " mm, step " << step;
            }
        }
}

TEST(CutterFit, LargestFittingCutterOfTheOffer)
{
    const std::vector<double> offer = {1.0, 1.5, 2.0, 2.4, 2.5};
    EXPECT_EQ(vm::LargestFittingCutter(*FortyFiveDegreeValleyKey(), offer, 0.75), 2.5);
    EXPECT_EQ(vm::LargestFittingCutter(*NarrowerFortyFiveDegreeValleyKey(), offer, 0.75), 2.4);
    EXPECT_EQ(vm::LargestFittingCutter(*NarrowValleyKey(), offer, 0.75), std::nullopt);
}
