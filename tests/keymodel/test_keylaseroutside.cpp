// Type 4: the track milled from both edges inwards.
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/keymodel/trackwalls.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vm::test;

namespace {

constexpr double kOutsideMm = 0.0021;  // see the inside-track tests

// Whether the outline has a floor from x0 to x1 at y.
bool HasFloor(const RecordingDC& dc, double x0, double x1, double y)
{
    for (const auto& line : Polylines(dc, QColor(96, 96, 96)))
        for (const WallSegment& s : Segments(line))
            if (std::abs(s.a.x - x0) < kOutsideMm && std::abs(s.b.x - x1) < kOutsideMm && std::abs(s.a.y - y) < kOutsideMm
                && std::abs(s.b.y - y) < kOutsideMm)
                return true;
    return false;
}

} // namespace

// Cutter 2, step 1: per side the move to the tip, the pocket, then the
// passes; side A's last cut (4) is deeper than the middle depth (2.5), so
// it gets the extra cut 1.75 mm further on, side B's last (1) does not.
TEST(CKeyLaserOutside, ExactJobOfATwoCutKey)
{
    auto key = TwoCutOutsideKey();
    EXPECT_EQ(CutPathText(*key, 2.0, 1.0).toStdString(),
              "PA;PU500,-148;PD;VS1;PR;PD-14,0;VS2;PR;PD0,103;VS12;PR;PD0,-103;VS1;PR;PD-50,0;VS2;PR;PD0,51;VS1"
              "2;PR;PD0,-51;VS1;PR;PD-42,0;VS2;PR;PD0,8,92,95;VS12;PR;PD0,-103;VS2;PR;PD-92,0,12,-80,-31,0,-69,"
              "30,-12,0,-105,-50,-45,0,-94,0,0,0,0,0,0,0,0,0,0,0,94,40,45,0,105,60,12,0,69,-30,31,0;VS12;PR;PD0"
              ",-70,-356,0;VS2;PR;PD0,0,0,0,0,0,94,90,45,0,105,60,12,0,69,-30,31,0;VS12;PR;PD0,-120,-356,0;VS2;"
              "PR;PD0,0,0,0,0,0,94,100,45,0,105,60,12,0,69,-30,31,0;VS12;PR;PD0,-130;VS2;PA;PU500,53;PD;VS1;PR;"
              "PD-21,0;VS2;PR;PD0,97;VS12;PR;PD0,-97;VS1;PR;PD-50,35;VS2;PR;PD0,62;VS12;PR;PD0,-62;VS1;PR;PD-50"
              ",35;VS2;PR;PD0,27;VS12;PR;PD0,-27;VS1;PR;PD-50,35;VS2;PR;PD0,-8;VS12;PR;PD0,8;VS1;PR;PD-4,3;VS2;"
              "PR;PD0,-11,154,0;VS12;PR;PD0,-97;VS2;PR;PD-154,108,13,59,-68,0,-114,-20,-11,0,-95,50,0,0,0,0;VS1"
              "2;PR;PD0,0,288,0;VS2;PR;PD0,-80,-68,0,-114,-20,-11,0,-95,100,0,0,0,0;VS12;PR;PD0,0,288,0;VS2;PR;"
              "PD0,-100,-68,0,-114,-20,-11,0,-95,120,0,0,0,0;VS12;PR;PD0,0;VS2;");
}

namespace {

struct ExtraCutCase {
    double lastBitting;
    bool extra;
};

class OutsideExtraCut : public ::testing::TestWithParam<ExtraCutCase> {};

} // namespace

TEST_P(OutsideExtraCut, OnlyBeyondTheMiddleDepth)
{
    auto key = TwoCutOutsideKey();
    key->m_dBittingA[1] = GetParam().lastBitting;
    RecordingDC dc;
    dc.m_bDrawDimensions = false;
    key->DrawBlade(dc);
    // 6 + 1.75, 0.25 wide, at the middle depth 2.5 (width left 5.4).
    EXPECT_EQ(HasFloor(dc, 7.625, 7.875, 4.0 - 5.4), GetParam().extra);
}

INSTANTIATE_TEST_SUITE_P(LastCut, OutsideExtraCut,
                         ::testing::Values(ExtraCutCase{2.0, false}, ExtraCutCase{2.5, false},
                                           ExtraCutCase{3.0, true}, ExtraCutCase{4.0, true}));

TEST(CKeyLaserOutside, TwentyCutKeyGetsItsExtraCutAndKeepsItsTables)
{
    auto key = TwoCutOutsideKey();
    for (int i = 0; i < CKey::kMaxCuts; ++i) {
        key->m_dPositionA[i] = key->m_dPositionB[i] = 3.0 + 2.0 * i;
        key->m_dWidthA[i] = key->m_dWidthB[i] = 1.0;
        key->m_dBittingA[i] = key->m_dBittingB[i] = 1 + i % 4;
    }
    key->m_nCutCount = CKey::kMaxCuts;
    const CKey::Cuts positions = key->m_dPositionA, widths = key->m_dWidthA, bitting = key->m_dBittingA;

    RecordingDC outline;
    outline.m_bDrawDimensions = false;
    key->DrawBlade(outline);
    // The last cut at 41 has depth 4: the extra cut lies at 42.75.
    EXPECT_TRUE(HasFloor(outline, 42.625, 42.875, 4.0 - 5.4));
    EXPECT_TRUE(HasFloor(outline, 42.875, 42.625, 5.4 - 4.0));

    const ParsedJob job = ParseJobText(CutPathText(*key, 2.0, 1.0));
    ASSERT_TRUE(job.Ok());
    // Every pass of both sides ends 0.25 mm past the extra cut's corner.
    int passEnds = 0;
    for (const JobSegment& s : job.Cuts())
        passEnds += std::abs(s.toMm.x - (42.875 + 0.25)) < 0.02;
    EXPECT_GE(passEnds, 2);
    EXPECT_EQ(key->m_dPositionA, positions);
    EXPECT_EQ(key->m_dWidthA, widths);
    EXPECT_EQ(key->m_dBittingA, bitting);
}
