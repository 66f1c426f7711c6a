// Type 3: the track along one edge of the face.
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/keymodel/trackwalls.h"

#include <gtest/gtest.h>

using namespace vm::test;

// Cutter 2, step 1: one stroke across the tip opening, the pocket, the
// facing strokes from the far edge (y = 3) to 1 mm above the shallowest
// wall, each back at the fast feed along the edge; then the profile passes,
// side A's from the tip back to the head, the last one down the stopper
// step at the head. The pocket's first point lies -0.14, 0.52 mm from the
// stroke, both a radius from the opening's corner (theta = 0.536 rad round
// it): the cutter runs up the stroke 1 x tan(theta / 2) = 0.28 mm (14
// steps) to the pocket's start line first, instead of cutting 0.035 mm off
// the corner.
TEST(CKeyLaserSingle, ExactJobOfATwoCutKey)
{
    auto key = TwoCutSingleKey();
    EXPECT_EQ(CutPathText(*key, 2.0, 1.0).toStdString(),
              "PA;PU600,-148;PD;PR;PD-50,0,0,0,0,298;VS12;PR;PD0,-298;VS2;VS1;PR;PD0,14,-7,12;VS2;PR;PD0,272;VS12;"
              "PR;PD0,-272;VS1;PR;PD-50,83;VS2;PR;PD0,189;VS12;PR;PD0,-189;VS1;PR;PD-50,81;VS2;PR;PD0,108;"
              "VS12;PR;PD0,-108;VS1;PR;PD-18,30;VS2;PR;PD0,78,118,0;VS12;PR;PD0,-272;VS2;PR;PD-118,194,0,78,"
              "-375,0;VS12;PR;PD375,0;VS2;PR;PD0,-50,-344,0;VS12;PR;PD-31,50,375,0;VS2;PR;PD0,-100,-279,0;"
              "VS12;PR;PD-96,100,375,0;VS2;PR;PD13,-125,-75,0,-107,-25,-12,0,-194,150;VS12;PR;PD388,0;VS2;PR;"
              "PD0,-125,-75,0,-107,-48,-12,0,-163,123,-31,50;");
}

TEST(CKeyLaserSingle, DrawsOnlyOneSide)
{
    for (int mode : {2, 3, -1}) {
        auto key = TwoCutSingleKey();
        key->m_nSideMode = mode;
        RecordingDC dc;
        key->DrawBlade(dc);
        EXPECT_TRUE(dc.ops.empty()) << mode;
        EXPECT_TRUE(key->DrawCutPath(dc)) << mode;
        EXPECT_TRUE(dc.ops.empty()) << mode;
    }
}

TEST(CKeyLaserSingle, SideBMirrorsSideA)
{
    auto a = ThreeCutSingleKey('A', 1.0);
    auto b = ThreeCutSingleKey('B', 1.0);
    RecordingDC da, db;
    da.m_bDrawDimensions = db.m_bDrawDimensions = false;
    a->DrawBlade(da);
    b->DrawBlade(db);
    ASSERT_EQ(da.ops.size(), db.ops.size());
    // The blade itself first; then the track, y mirrored.
    for (size_t i = 4; i < da.ops.size(); ++i) {
        EXPECT_NEAR(da.ops[i].pt.x, db.ops[i].pt.x, 0.0021);
        EXPECT_NEAR(da.ops[i].pt.y, -db.ops[i].pt.y, 0.0021);
    }
}
