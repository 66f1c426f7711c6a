#include "keymodel/keyldv.h"
#include "machine/jobs/cutdatacommand.h"
#include "machine/jobs/ldvjob.h"
#include "tests/machine/jobs/tibbeldvkeys.h"

#include <gtest/gtest.h>
#include <string>

using vm::LdvJobSettings;

namespace {

std::string LdvS(const QString& text) { return text.toStdString(); }

LdvJobSettings LdvSettings()
{
    LdvJobSettings s;
    s.speed = 0;
    s.cutterMm = 2.0;
    return s;
}

// Worked by hand: one cut at 5 mm (x 250 + 1075), 2 mm wide under a 2 mm
// cutter, so one stroke per level; entry line 5 mm (250), far line -3.1 mm
// (-154.5 -> -154 -> -153); outer depth 1.5, depth 1.0: one level at -1.0 mm,
// -50 -> -49 steps, x 4 -> -196 -> -195. One stroke ends on the far line, so
// the cutter goes back to the entry line at fast feed.
const char kPath[] = "VS10;PA;PU1325,5000;PA;PU1325,400;VS1;!PZ-195;PR;PD0,-150,0,-403;VS10;PR;PD0,403;VS1;";
const char kEnd[] = "!ZC5000;PU;PR;PU0,3000;PA;!VO;!BP1;\r\n";

TEST(LdvJob, UnsensedStartsAtTheClampHeight)
{
    CKeyLDV key;
    vm::test::SetLdv(key);
    EXPECT_EQ(LdvS(vm::LdvJobText(key, false, LdvSettings())),
              LdvS(QString("IN;!BP1;!XY0;!ZR2440;!ZC5000;PU;PR;PU0,3000;PA;!SR1;") + kPath + kEnd));
}

TEST(LdvJob, SensedCarriesTheKeyData)
{
    CKeyLDV key;
    vm::test::SetLdv(key);
    const QString data = vm::BuildCutDataCommand(key, 10, true);
    ASSERT_TRUE(data.startsWith("!SB9,"));
    EXPECT_EQ(LdvS(vm::LdvJobText(key, true, LdvSettings())),
              LdvS(QString("IN;!BP1;") + data + "!MH10;!XY0;!ZC5000;PU;PR;PU0,3000;PA;!SR1;" + kPath + kEnd));
}

TEST(LdvJob, SpeedAndClampHeight)
{
    CKeyLDV key;
    vm::test::SetLdv(key);
    LdvJobSettings s = LdvSettings();
    s.speed = 2;
    s.clampHeightMm = 11.5;
    const QString text = vm::LdvJobText(key, false, s);
    EXPECT_TRUE(text.startsWith("IN;!BP1;!XY0;!ZR2300;")) << text.toStdString();
    EXPECT_TRUE(text.contains("PU1325,400;VS3;!PZ-195;")) << text.toStdString();
}

TEST(LdvJob, SettingsFromTheProfileDefaults)
{
    const LdvJobSettings s = vm::ReadLdvJobSettings(2, "1.4mm");
    EXPECT_EQ(s.speed, 2);
    EXPECT_DOUBLE_EQ(s.cutterMm, 1.4);
    EXPECT_DOUBLE_EQ(s.clampHeightMm, 12.2);
    EXPECT_DOUBLE_EQ(s.orgX3, 26.0);
    EXPECT_DOUBLE_EQ(s.orgY, 0.0);
}

TEST(LdvJob, MirroringTwiceRestoresTheBitting)
{
    CKeyLDV key;
    vm::test::SetLdv(key, {1, 3, 5, 0}, 5);
    vm::MirrorLdvBitting(key);
    EXPECT_EQ(key.m_dBittingA[0], 5);
    EXPECT_EQ(key.m_dBittingA[1], 3);
    EXPECT_EQ(key.m_dBittingA[2], 1);
    EXPECT_EQ(key.m_dBittingA[3], 0); // no cut stays no cut
    vm::MirrorLdvBitting(key);
    EXPECT_EQ(key.m_dBittingA[0], 1);
    EXPECT_EQ(key.m_dBittingA[1], 3);
    EXPECT_EQ(key.m_dBittingA[2], 5);
    EXPECT_EQ(key.m_dBittingA[3], 0);
}

} // namespace
