// One groove carrying both sides' cuts, the walls climbing steeply between
// them: the runs along it either keep clear of both walls and reach every
// floor, or the cutter rule refuses the cutter; and where the groove is too
// narrow for the cutter they enter the walls no deeper than runs that just
// follow the profile, shifted across the groove without corner shifts.
// Depths come from the path checker, which knows only the key's numbers.
#include "keymodel/camdc.h"
#include "keymodel/cutterfit.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/support/finepath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <random>
#include <string>
#include <tuple>

using namespace vm::test;

namespace {

// How much deeper than the plain runs the key's own may measure: the
// checker's rounding to the fine step.
constexpr double kMeasureSlack = 0.002;

// The key's own job up to the end of its tip pocket (the line after its
// last fast return); nothing after it is drawn until Resume.
class UpToThePocket : public CCAMDC {
public:
    explicit UpToThePocket(int fastReturns) : m_fastReturns(fastReturns) {}

    int fastReturns = 0;

    void SetFastFeed(bool on) override
    {
        CCAMDC::SetFastFeed(on);
        if (!on && ++fastReturns == m_fastReturns)
            m_lastLine = true;
    }
    bool LineTo(int x, int y) override
    {
        if (m_stopped)
            return true;
        m_stopped = m_lastLine;
        return CCAMDC::LineTo(x, y);
    }
    void Resume()
    {
        m_stopped = false;
        m_lastLine = false;
        m_fastReturns = INT_MAX;
    }

private:
    int m_fastReturns;
    bool m_lastLine = false;
    bool m_stopped = false;
};

// Runs that follow the groove's profile shifted across it by N = g - R,
// g - R - step, ... and R (g/2 alone for a cutter half as wide as the
// groove g), without corner shifts, from the head end of the groove to
// 0.25 mm past the last cut, in the key's order: the middle run backwards,
// then outwards, forwards and backwards in turn.
std::vector<std::vector<CPointD>> PlainRuns(const CKeyLaserRoute& key, double R, double step)
{
    double sign = 1.0;
    const auto cuts = key.GrooveCuts(&sign);
    const double g = key.m_dGrooveWidth;
    const double xs = cuts.front().x - std::max(g / 2, key.m_dTipDistance), ys = cuts.front().y;
    std::vector<double> offsets;
    if (R >= g / 2)
        offsets.push_back(g / 2);
    else {
        for (double N = g - R; N > R; N -= step)
            offsets.push_back(N);
        offsets.push_back(R);
    }
    std::vector<std::vector<CPointD>> passes;
    for (double N : offsets) {
        std::vector<CPointD> run{{xs, ys + sign * (g - N)}, {xs, ys + sign * N}};
        for (const auto& c : cuts) {
            run.push_back({c.x - c.width / 2, c.y + sign * N});
            run.push_back({c.x + c.width / 2, c.y + sign * N});
        }
        run.push_back({run.back().x + 0.25, run.back().y});
        passes.push_back(run);
    }
    const auto backwards = [](std::vector<CPointD> run) {
        std::reverse(run.begin(), run.end());
        return run;
    };
    const size_t F = passes.size();
    if (F == 1)
        return {backwards(passes[0]), passes[0]};
    std::vector<std::vector<CPointD>> runs{backwards(passes[F / 2])};
    for (size_t d = F / 2; d-- > 0;) {
        runs.push_back(passes[d]);
        runs.push_back(backwards(passes[F - 1 - d]));
    }
    return runs;
}

// The key's tip opening and pocket, then the plain runs.
QString PlainPath(CKeyLaserRoute& key, const FineCutter& cutter)
{
    UpToThePocket count(INT_MAX);
    key.DrawCutPath(FineInterface(count, cutter));
    UpToThePocket dc(count.fastReturns);
    key.DrawCutPath(FineInterface(dc, cutter));
    dc.Resume();
    for (const auto& run : PlainRuns(key, cutter.diameter / 2, cutter.passStep))
        for (const CPointD& p : run)
            dc.LineToMmPt(p);
    dc.ClosePolyline();
    return dc.m_strOutput;
}

struct Outcome {
    double deepest = 0.0;  // the key's own path, past a wall
    double plain = 0.0;    // the plain runs'
    bool ok = false;       // within the walls, every floor reached
    bool fits = false;     // the cutter rule lets it through
};

Outcome Cut(CKeyLaserRoute& key, const FineCutter& cutter)
{
    const KeyShape shape = CutShape(key, cutter.diameter / 2);
    const PathReport own = CheckFinePath(FinePath(key, cutter), shape, cutter);
    EXPECT_TRUE(own.error.isEmpty()) << own.error.toStdString();
    Outcome c{own.deepest, 0.0, own.Ok(FineLimits(cutter)),
              vm::CheckCutterFit(key, cutter.diameter, cutter.passStep).fits};
    // A path that touches no wall is no deeper than any.
    if (c.deepest > kMeasureSlack) {
        const PathReport plain = CheckFinePath(PlainPath(key, cutter), shape, cutter);
        EXPECT_TRUE(plain.error.isEmpty()) << plain.error.toStdString();
        c.plain = plain.deepest;
    }
    return c;
}

class OneGrooveCutters : public ::testing::TestWithParam<std::tuple<double, double>> {};

} // namespace

// The figures of this key with the 2 mm cutter and step 0.5: runs without
// corner shifts enter a wall 0.86 mm; runs that take the shifts of the wall
// they run nearer to, 1.10 mm.
TEST(OneGroovePaths, SteepKeyNoDeeperThanThePlainRunsAndRefused)
{
    auto key = OneGrooveBothSidesKey();
    const Outcome c = Cut(*key, {2.0, 0.5});
    EXPECT_NEAR(c.plain, 0.86, 0.005);
    EXPECT_LE(c.deepest, c.plain + kMeasureSlack);
    EXPECT_FALSE(c.fits);
}

// Where the steep key's groove climbs 1.8 mm between two cuts (A3 after
// B2), its walls' corners come within sqrt(0.25^2 + 1.4^2) = 1.422 mm of
// each other: a 1 mm cutter passes between them; a larger one can do no
// better than enter both corners by half the difference.
TEST(OneGroovePaths, SteepKeyPassesItsNarrowestPlaceOrEntersBothWallsEqually)
{
    const double gap = std::hypot(0.25, 1.4);
    // Mirrored: the sides' cuts swapped, side B's wall the groove's first.
    for (bool mirrored : {false, true})
        for (double step : {0.5, 0.75, 1.0})
            for (double d : {1.0, 1.5, 2.0, 2.5}) {
                auto key = OneGrooveBothSidesKey();
                if (mirrored) {
                    SetLaserCuts(*key, 'A', {15.5, 13.0, 10.5, 8.0, 5.5, 3.0}, 1.0, {2, 1, 3, 4, 2, 4});
                    SetLaserCuts(*key, 'B', {16.75, 14.25, 11.75, 9.25, 6.75, 4.25}, 1.0, {3, 3, 1, 4, 2, 1});
                }
                const std::string what = std::to_string(d) + " mm, step " + std::to_string(step) +
                                         (mirrored ? ", mirrored" : "");
                const FineCutter cutter{d, step};
                const PathReport report = CheckFinePath(FinePath(*key, cutter), CutShape(*key, d / 2), cutter);
                EXPECT_EQ(report.Ok(FineLimits(cutter)), d < gap) << what << "\n" << report.Describe().toStdString();
                if (d > gap) {
                    EXPECT_NEAR(report.deepest, (d - gap) / 2, 0.003) << what;
                }
                EXPECT_EQ(vm::CheckCutterFit(*key, d, step).fits, d < gap) << what;
            }
}

// The steep key's bitting drawn at random, 25 times (the same 25 for every
// cutter and step of the options).
TEST_P(OneGrooveCutters, RandomBittingsNoDeeperThanThePlainRunsAndWithinTheWallsOrRefused)
{
    const auto [d, step] = GetParam();
    std::mt19937 random(34);
    int refused = 0, entered = 0;
    double worstGain = 0.0;
    for (int k = 0; k < 25; ++k) {
        auto key = OneGrooveBothSidesKey();
        for (int i = 0; i < key->m_nCutCount; ++i) {
            key->m_dBittingA[i] = 1 + static_cast<int>(random() % 4);
            key->m_dBittingB[i] = 1 + static_cast<int>(random() % 4);
        }
        const Outcome c = Cut(*key, {d, step});
        refused += c.fits ? 0 : 1;
        entered += c.deepest > FineLimits({d, step}).tolerance ? 1 : 0;
        if (c.deepest > kMeasureSlack)
            worstGain = std::max(worstGain, c.plain - c.deepest);
        EXPECT_LE(c.deepest, std::max(c.plain, 0.0) + kMeasureSlack) << "key " << k;
        EXPECT_TRUE(c.ok || !c.fits) << "key " << k << ": " << c.deepest << " mm into a wall";
    }
    std::cout << d << " mm, step " << step << ": " << refused << " of 25 refused, " << entered
              << " enter a wall by more than a step; up to " << worstGain << " mm less deep than the plain runs\n";
}

INSTANTIATE_TEST_SUITE_P(Offered, OneGrooveCutters,
                         ::testing::Combine(::testing::Values(1.0, 1.5, 2.0, 2.4, 2.5),
                                            ::testing::Values(0.5, 0.75, 1.0)),
                         [](const auto& info) {
                             return "d" + std::to_string(std::lround(std::get<0>(info.param) * 10)) + "_step" +
                                    std::to_string(std::lround(std::get<1>(info.param) * 100));
                         });
