// Type 5: one groove of constant width, in side mode 3 carrying both sides.
#include "platform/edition.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/keymodel/trackwalls.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vm::test;

namespace {

// A side-mode-3 key of n cuts per side; side A lies nearer the shoulder
// unless bFirst.
std::unique_ptr<CKeyLaserRoute> CodeKey(int n, bool bFirst)
{
    auto key = std::make_unique<CKeyLaserRoute>();
    key->m_nSideMode = 3;
    key->m_nCutCount = n;
    for (int i = 0; i < n; ++i) {
        key->m_dPositionA[i] = 3.0 + 4 * i + (bFirst ? 2 : 0);
        key->m_dPositionB[i] = 3.0 + 4 * i + (bFirst ? 0 : 2);
    }
    key->m_dBittingA.fill(7);
    key->m_dBittingB.fill(7);
    return key;
}

std::vector<double> Bitting(const CKey::Cuts& cuts, int n) { return {cuts.begin(), cuts.begin() + n}; }

struct CodeCase {
    const char* name;
    int cuts;
    bool bFirst;
    const char* text;
    std::vector<double> a, b;
};

class RouteSetCode : public ::testing::TestWithParam<CodeCase> {};

} // namespace

TEST_P(RouteSetCode, ReadsBothSidesInTurn)
{
    const CodeCase& c = GetParam();
    auto key = CodeKey(c.cuts, c.bFirst);
    key->SetCode(QString::fromUtf8(c.text));
    EXPECT_EQ(Bitting(key->m_dBittingA, c.cuts + 1), c.a);
    EXPECT_EQ(Bitting(key->m_dBittingB, c.cuts + 1), c.b);
}

// Default labels, four depths; the entry after the last cut shows that
// nothing is written beyond the key's cuts (it was 7).
INSTANTIATE_TEST_SUITE_P(
    Codes, RouteSetCode,
    ::testing::Values(CodeCase{"AFirst", 2, false, "1234", {1, 3, 7}, {2, 4, 7}},
                      CodeCase{"BFirst", 2, true, "1234", {2, 4, 7}, {1, 3, 7}},
                      CodeCase{"GapAndSeparator", 2, false, "1-_34", {1, 3, 7}, {0, 4, 7}},
                      // 9 is no label; 5 labels a depth beyond the four.
                      CodeCase{"UnknownLabel", 2, false, "1952", {1, 0, 7}, {0, 2, 7}},
                      // Values beyond a side's cuts are dropped, not stored
                      // past them.
                      CodeCase{"MoreThanTheCuts", 2, false, "12341234", {1, 3, 7}, {2, 4, 7}},
                      // Only the cuts the text reaches are cleared first.
                      CodeCase{"ShortText", 3, false, "12", {1, 7, 7, 7}, {2, 7, 7, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CKeyLaserRoute, OtherSideModesReadTheCodeAsEveryKey)
{
    auto key = CodeKey(3, false);
    key->m_nSideMode = 0;
    key->SetCode("123");
    EXPECT_EQ(Bitting(key->m_dBittingA, 3), (std::vector<double>{1, 2, 3}));
}

namespace {

struct DecodeCase {
    const char* name;
    int sideMode;
    bool bFirst;
    const char* reply;
    const char* text;
};

class RouteDecode : public ::testing::TestWithParam<DecodeCase> {};

} // namespace

TEST_P(RouteDecode, InterleavesTheMachinesTwoHalves)
{
    const DecodeCase& c = GetParam();
    auto key = CodeKey(2, c.bFirst);
    key->m_nSideMode = c.sideMode;
    EXPECT_EQ(key->ConvertDecodedCode(QString::fromUtf8(c.reply)).toStdString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RouteDecode,
    ::testing::Values(DecodeCase{"AFirst", 3, false, "1,2,3,4", "1324"},
                      DecodeCase{"BFirst", 3, true, "1,2,3,4", "3142"},
                      // A key cut with A 1 3 and B 2 4 reads back as the text
                      // that sets that bitting.
                      DecodeCase{"ReadBack", 3, false, "1324", "1234"},
                      DecodeCase{"OneSide", 0, false, "1,2,3,4", "1,2,3,4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CKeyLaserRoute, DecodedBittingSetsTheKeyItCameFrom)
{
    auto key = CodeKey(2, false);
    key->SetCode(key->ConvertDecodedCode("1,3,2,4"));
    EXPECT_EQ(Bitting(key->m_dBittingA, 2), (std::vector<double>{1, 3}));
    EXPECT_EQ(Bitting(key->m_dBittingB, 2), (std::vector<double>{2, 4}));
}

TEST(CKeyLaserRoute, HandheldUsesTheReplyAsItComes)
{
    const vm::EditionScope handheld(vm::Edition::Handheld);
    auto key = CodeKey(2, false);
    EXPECT_EQ(key->ConvertDecodedCode("1,2,3,4"), "1,2,3,4");
}

TEST(CKeyLaserRoute, MergesBothSidesAlongTheBlade)
{
    auto key = BothSidesRouteKey(true);
    double sign = 0;
    const auto cuts = key->GrooveCuts(&sign);
    EXPECT_EQ(sign, 1.0);  // side A's cut lies nearer the shoulder
    ASSERT_EQ(cuts.size(), 6u);
    for (size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_EQ(cuts[i].side, i % 2 == 0 ? 'A' : 'B');
        EXPECT_EQ(cuts[i].x, 3.0 + 3.0 * i);
    }
    // Side B's wall is the groove's second one: its cut places the first
    // wall one groove width below (B 1: wall 4 - 2.1, less 3.2).
    EXPECT_NEAR(cuts[3].y, 4.0 - 2.1 - 3.2, 1e-12);
    EXPECT_NEAR(cuts[2].y, 2.7 - 4.0, 1e-12);
}

TEST(CKeyLaserRoute, FirstSideFromTheTipIsTheOneFurthestOut)
{
    auto key = BothSidesRouteKey(false);
    key->m_nAlignment = 1;  // from the tip B's last cut (12) lies further out
    double sign = 0;
    const auto cuts = key->GrooveCuts(&sign);
    EXPECT_EQ(sign, -1.0);
    ASSERT_EQ(cuts.size(), 4u);
    EXPECT_EQ(cuts.front().side, 'B');
    EXPECT_EQ(cuts.front().x, -12.0);
    EXPECT_EQ(cuts.back().x, -3.0);
}

namespace {

struct OrderCase {
    const char* name;
    int sideMode;
    std::vector<double> offsets;  // groove offset of each run, in order
};

class RoutePassOrder : public ::testing::TestWithParam<OrderCase> {};

} // namespace

// Four passes at N = 2.45, 1.65, 0.85, 0.75 (cutter 1.5, step 0.8): runs
// alternate backwards and forwards, starting from the middle one.
TEST_P(RoutePassOrder, RunsThePassesFromTheMiddleOutwards)
{
    auto key = TwoCutRouteKey();
    key->m_nSideMode = GetParam().sideMode;
    const double sign = GetParam().sideMode == 1 ? -1.0 : 1.0;
    RecordingDC dc;
    dc.m_dCutterDiameter = 1.5;
    dc.m_dPassStep = 0.8;
    ASSERT_TRUE(key->DrawCutPath(dc));
    // The runs are the last lines: two start points and four corners each.
    const std::vector<double>& offsets = GetParam().offsets;
    const size_t per = 6;
    ASSERT_GE(dc.ops.size(), offsets.size() * per);
    const size_t first = dc.ops.size() - offsets.size() * per;
    const char side = GetParam().sideMode == 1 ? 'B' : 'A';
    const double wall = key->GetDepthValue(side, 2);  // first cut's wall
    for (size_t r = 0; r < offsets.size(); ++r) {
        const size_t at = first + r * per;
        const bool backwards = r % 2 == 0;
        // The first cut's first corner: fourth point backwards, third forwards.
        const CPointD corner = dc.ops[at + (backwards ? 4 : 2)].pt;
        EXPECT_NEAR(sign * (corner.y - wall), offsets[r], 0.0021) << "run " << r;
        EXPECT_EQ(dc.ops[at].pt.x > dc.ops[at + per - 1].pt.x, backwards) << "run " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Passes, RoutePassOrder,
    ::testing::Values(OrderCase{"SideA", 0, {0.85, 1.65, 0.85, 2.45, 0.75}},
                      // Side mode 1 turns the list round first.
                      OrderCase{"SideB", 1, {1.65, 0.85, 1.65, 0.75, 2.45}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CKeyLaserRoute, CutterAsWideAsTheGrooveRunsItsMiddleTwice)
{
    auto key = TwoCutRouteKey();
    RecordingDC dc;
    dc.m_dCutterDiameter = 3.2;
    dc.m_dPassStep = 0.8;
    ASSERT_TRUE(key->DrawCutPath(dc));
    // The last run comes back over the one before it, point for point,
    // turning where one point is drawn twice.
    const size_t end = dc.ops.size();
    size_t turn = end - 1;
    while (turn > 0 && !(std::abs(dc.ops[turn - 1].pt.x - dc.ops[turn].pt.x) < 1e-9 &&
                         std::abs(dc.ops[turn - 1].pt.y - dc.ops[turn].pt.y) < 1e-9))
        --turn;
    ASSERT_GT(turn, 0u);
    const size_t length = end - turn;
    ASSERT_GE(turn, length);
    for (size_t i = 0; i < length; ++i) {
        EXPECT_NEAR(dc.ops[turn - 1 - i].pt.x, dc.ops[turn + i].pt.x, 1e-9) << i;
        EXPECT_NEAR(dc.ops[turn - 1 - i].pt.y, dc.ops[turn + i].pt.y, 1e-9) << i;
    }
    // Over the middle of each floor the cutter runs half the groove off the
    // wall, where both walls run straight.
    const auto yAt = [&](double x) {
        for (size_t i = turn + 1; i < end; ++i) {
            const CPointD a = dc.ops[i - 1].pt, b = dc.ops[i].pt;
            if (a.x <= x && x <= b.x && b.x > a.x)
                return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }
        ADD_FAILURE() << "the run does not pass x = " << x;
        return 0.0;
    };
    EXPECT_NEAR(yAt(3.0) - key->GetDepthValue('A', 2), 1.6, 0.0021);
    EXPECT_NEAR(yAt(6.0) - key->GetDepthValue('A', 3), 1.6, 0.0021);
}

TEST(CKeyLaserRoute, OtherSideModesDrawNothing)
{
    for (int mode : {2, 4}) {
        auto key = TwoCutRouteKey();
        key->m_nSideMode = mode;
        RecordingDC dc;
        key->DrawBlade(dc);
        EXPECT_FALSE(key->DrawCutPath(dc)) << mode;
        EXPECT_TRUE(dc.ops.empty()) << mode;
    }
}

// Cutter 1.5, step 0.8: the tip opening to and fro, the pocket, then the
// four passes in their order. The strokes end on the edge 0.5 mm below the
// corner of the strip along it; the pocket's first point lies a radius
// from that corner at theta = 45 degrees (-0.22, 1.04 mm from the stroke's
// end). The cutter runs up the stroke past the corner to the pocket's
// start line, 0.5 + 0.75 tan(22.5 deg) = 0.81 mm (41 steps), then along it.
TEST(CKeyLaserRoute, ExactJobOfATwoCutKey)
{
    auto key = TwoCutRouteKey();
    EXPECT_EQ(CutPathText(*key, 1.5, 0.8).toStdString(),
              "PA;PU488,-198;PD;PR;PD-38,0,0,0,0,398,-12,0,0,-398;VS1;PR;PD0,41,-11,11;VS2;PR;PD0,293;VS12;PR;"
              "PD0,-293;VS1;PR;PD-40,40;VS2;PR;PD0,192;VS12;PR;PD0,-192;VS1;PR;PD-40,40;VS2;PR;PD0,90;VS12;"
              "PR;PD0,-90;VS1;PR;PD-22,21;VS2;PR;PD0,38,102,154;VS12;PR;PD0,-293;VS2;PR;PD-102,101;VS1;PR;"
              "PD13,-10,-68,0,-111,-26,-34,0,-125,0,0,76;VS2;PR;PD0,-41,0,6,125,0,55,0,111,25,47,0,0,-40,"
              "-68,0,-111,-26,-34,0,-125,0,0,76,0,-81,0,86,125,0,55,0,111,23,47,0,0,-84,-68,0,-111,-25,-34,"
              "0,-125,0,0,86;");
}

// Side mode 3, two cuts per side: A 3 and 9, B 6 and 12 along one groove,
// merged in the order of x, without corner shifts. The pocket's first point
// lies -0.10, 0.36 mm from the last stroke's end, both a radius (0.75) from
// the opening's corner on the edge (theta = 0.52 rad): the cutter runs up
// the stroke 0.75 tan(theta / 2) = 0.2 mm (10 steps) first.
TEST(CKeyLaserRoute, ExactJobOfBothSidesWithTwoCutsEach)
{
    auto key = BothSidesRouteKey(false);
    EXPECT_EQ(CutPathText(*key, 1.5, 0.8).toStdString(),
              "PA;PU788,-198;PD;PR;PD-38,0,0,0,0,398,-12,0,0,-398;VS1;PR;PD0,10,-5,8;VS2;PR;PD0,361;VS12;PR;PD0,-36"
              "1;VS1;PR;PD-40,72;VS2;PR;PD0,233;VS12;PR;PD0,-233;VS1;PR;PD-40,72;VS2;PR;PD0,105;VS12;PR;PD0,-10"
              "5;VS1;PR;PD-28,48;VS2;PR;PD0,18,108,151;VS12;PR;PD0,-361;VS2;PR;PD-108,192;VS1;PR;PD13,-33,-47,0"
              ",-116,1,-53,0,-113,-16,-34,0,-100,0,-50,0,-125,0,0,74;VS2;PR;PD0,-39,0,4,125,0,50,0,100,0,53,0,1"
              "13,15,18,0,116,-1,63,0,0,-38,-47,0,-116,1,-53,0,-113,-16,-34,0,-100,0,-50,0,-125,0,0,74,0,-79,0,"
              "84,125,0,50,0,100,0,53,0,113,15,18,0,116,-1,63,0,0,-83,-47,0,-116,1,-53,0,-113,-16,-34,0,-100,0,"
              "-50,0,-125,0,0,84;");
}
