#include "keymodel/keytibbe.h"
#include "machine/jobs/cutdatacommand.h"
#include "machine/jobs/tibbejob.h"
#include "tests/machine/jobs/tibbeldvkeys.h"

#include <gtest/gtest.h>
#include <string>

using vm::TibbeJobSettings;

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// Cutter 2 mm, steel, clamp 12 mm, the default origins: the origin is
// ((26 - 4.5) x 50 + 0.5) = 1075 steps.
TibbeJobSettings Settings()
{
    TibbeJobSettings s;
    s.cutterMm = 2.0;
    s.material = 0;
    s.clampHeightMm = 12.0;
    return s;
}

// Level 2 of the 2-4-2 key, worked by hand: R 1, clearance 4.2 (210), far
// line -3 (-150, rounded twice on the way to -148). Cut 0 (3 mm, narrower
// than the cutter) is one stroke at x 150 + 1075; cut 2 (9 mm, 5 mm wide)
// runs 7.5..10.5 mm and, wider than 4R, gets the middle stroke at 9 mm; then
// up to y 8 mm at fast feed.
const char kLevel2Path[] = "VS10;PA;PU1225,400;PD;PA;PU1225,210;PD;VS1;PR;PD0,0,0,-358,0,0,0,358;"
                           "VS10;PR;PD225,0;VS1;PR;PD0,0,0,-358,150,0,0,358,-75,0,0,-358,0,358;"
                           "VS10;PR;PD0,190;";

TEST(TibbeJob, PositioningTextUnsensedMovesOverTheFirstCutAtClampHeight)
{
    CKeyTibbe key;
    vm::test::SetTibbe(key);
    // Thickness 6, clamp 12: (12 + 3) x 200 = 3000.
    EXPECT_EQ(S(vm::TibbePositioningText(key, false, Settings())),
              S("!BP1;IN;!XY0;!ZC8000;!PZ-8000;PA;PU1225,400;PD;!ZC3000;!PZ-3000;PD;!BP1;\r\n"));

    key.m_nAlignment = 1; // tip-aligned: -3 mm is int(-150 + 0.5) = -149 steps, which the
                          // context rounds once more to -148
    EXPECT_EQ(S(vm::TibbePositioningText(key, false, Settings())),
              S("!BP1;IN;!XY0;!ZC8000;!PZ-8000;PA;PU927,400;PD;!ZC3000;!PZ-3000;PD;!BP1;\r\n"));
}

TEST(TibbeJob, PositioningTextSensedCarriesTheKeyData)
{
    CKeyTibbe key;
    vm::test::SetTibbe(key);
    const QString data = vm::BuildCutDataCommand(key, 9, true);
    ASSERT_TRUE(data.startsWith("!SB7,"));
    EXPECT_EQ(S(vm::TibbePositioningText(key, true, Settings())),
              S(QString("!BP1;IN;!XY0;") + data + "!MH9;!ZC150;PR;PU0,1000;PA;!PZ0;PD;!ZC0;!BP1;\r\n"));
}

TEST(TibbeJob, LevelTexts)
{
    CKeyTibbe key;
    vm::test::SetTibbe(key);
    EXPECT_EQ(S(vm::TibbeLevelText(key, 2, false, Settings())),
              S(QString("!BP1;!XY0;!SR1;!ZC3000;!PZ-3000;") + kLevel2Path + "!SR0;!BP1;\r\n"));
    EXPECT_EQ(S(vm::TibbeLevelText(key, 2, true, Settings())),
              S(QString("!BP1;!XY0;!SR1;") + kLevel2Path + "!SR0;!BP1;\r\n"));
    // A level without a notch moves nothing.
    EXPECT_EQ(S(vm::TibbeLevelText(key, 3, true, Settings())),
              S("!BP1;!XY0;!SR1;!SR0;!BP1;\r\n"));
}

TEST(TibbeJob, MaterialSetsTheFeedsAndTheCutterTheNotchWidth)
{
    CKeyTibbe key;
    vm::test::SetTibbe(key, {4});
    TibbeJobSettings s = Settings();
    s.material = 1;
    s.cutterMm = 1.0; // R 0.5: cut 0 runs 2.75..3.25 mm, clearance 3.7 mm
    EXPECT_EQ(S(vm::TibbeLevelText(key, 4, true, s)),
              S("!BP1;!XY0;!SR1;VS10;PA;PU1213,400;PD;PA;PU1213,185;PD;VS2;PR;PD0,0,0,-333,25,0,0,333;"
              "VS10;PR;PD0,215;!SR0;!BP1;\r\n"));
}

TEST(TibbeJob, SettingsFromTheProfileDefaults)
{
    const TibbeJobSettings s = vm::ReadTibbeJobSettings("2.4mm", 1);
    EXPECT_DOUBLE_EQ(s.cutterMm, 2.4);
    EXPECT_EQ(s.material, 1);
    EXPECT_DOUBLE_EQ(s.clampHeightMm, 12.2);
    EXPECT_DOUBLE_EQ(s.orgX3, 26.0);
    EXPECT_DOUBLE_EQ(s.orgY, 0.0);
}

struct StepCase {
    std::initializer_list<double> bitting;
    int depths;
    int first, previousOfFirst, nextOfFirst;
};

TEST(TibbeJob, LevelStepping)
{
    const StepCase cases[] = {
        {{2, 4}, 5, 1, 1, 3},       // levels 2 and 4: opens on 2, next is 4
        {{1, 1}, 5, 0, 0, 0},       // only level 1: index 0, never moves
        {{1, 3, 5}, 5, 2, 2, 4},    // level 1 is never a step; 5 is the last index
        {{2.5, 3}, 5, 2, 2, 2},     // 2.5 is no level: used means equal
        {{6, 2}, 5, 1, 1, 1},       // beyond the depth count
    };
    for (const StepCase& c : cases) {
        CKeyTibbe key;
        vm::test::SetTibbe(key, c.bitting, c.depths);
        const int first = vm::FirstTibbeLevel(key);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(vm::PreviousTibbeLevel(key, first), c.previousOfFirst);
        EXPECT_EQ(vm::NextTibbeLevel(key, first), c.nextOfFirst);
        EXPECT_EQ(vm::NextTibbeLevel(key, vm::NextTibbeLevel(key, first)), c.nextOfFirst);
    }
}

} // namespace
