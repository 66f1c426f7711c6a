// The job of machine models 0 and 1: whole texts worked out by hand from
// the job's rules.
#include "framework/profile.h"
#include "keymodel/camdc.h"
#include "machine/jobs/k2cutjob.h"
#include "machine/link/machinesettings.h"
#include "tests/keymodel/flatkeyfixtures.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/machine/jobs/flatjobtexts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vm;
using namespace vm::test;

namespace {

// One pass on a machine interface set up by hand from the job's table.
std::string Pass(CKey& key, QPoint origin, double fx, double fy, int normal, int fast, int slow, double cutter,
                 double step, bool cutTip = false)
{
    CCAMDC dc;
    dc.m_dScale = 50.0;
    dc.m_ptOrigin = origin;
    dc.m_dFactorX = fx;
    dc.m_dFactorY = fy;
    dc.m_dCutterDiameter = cutter;
    dc.m_dPassStep = step;
    dc.m_bCutTip = cutTip;
    dc.m_nNormalFeed = normal;
    dc.m_nFastFeed = fast;
    dc.m_nSlowFeed = slow;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    EXPECT_TRUE(key.DrawCutPath(dc));
    EXPECT_TRUE(dc.m_strOutput.startsWith("PA;PU")) << "the key has a path";
    if (dc.m_strOutput.endsWith(u','))
        dc.m_strOutput.back() = u';';
    return dc.m_strOutput.toStdString();
}

class K2CutJobTest : public ::testing::Test {
protected:
    K2CutJobTest() { Profile::UseFile(dir.filePath("profile.ini")); }

    static std::string Job(int model, CKey& key, const K2CutChoices& c, const K2Origins& o,
                           const ClampTouchQuestion& ask = {})
    {
        const std::optional<K2JobFrame> frame = K2JobFrameOf(model, key, c, o);
        EXPECT_TRUE(frame.has_value());
        if (!frame)
            return {};
        const std::optional<QString> job = BuildK2CutJob(model, key, c, o, *frame, ask);
        return job ? job->toStdString() : std::string("<abandoned>");
    }

    QTemporaryDir dir;
};

K2CutChoices Choices(int speed, double cutter, double step)
{
    K2CutChoices c;
    c.speed = speed;
    c.cutter = cutter;
    c.passStep = step;
    return c;
}

} // namespace

// Model 1, flat double key, shoulder, top clamp: X0 = 29 x 50 + 0.5 -> 1450,
// y = -6 x 50 x -1 + 0.5 -> 300; the start carries OrgX1 x 50 = 1450 and
// OrgY x 50 = -300; before the pass 120, 0 and max(6, 0 + 4) x 160 = 960.
// With the cut across the tip the path ends on its own line, closed.
TEST_F(K2CutJobTest, ModelK2FlatKey)
{
    auto key = TwoCutDoubleKey();
    K2Origins o = FactoryK2Origins(ModelK2);
    o.orgX1 = 29.0;
    o.orgY = -6.0;
    const std::string start = "IN;!BP1;!XY0;!SR1;!ZC3200;PU1450,-300;!ZC800;VS3;!VZ6;!PZ120;!ZR0;!ZC960;";
    K2CutChoices c = Choices(2, 2.0, 1.0);
    EXPECT_EQ(Job(ModelK2, *key, c, o), start + kTwoCutSideA + kTwoCutSideB + kEnd);
    c.cutTip = true;
    EXPECT_EQ(Job(ModelK2, *key, c, o), start + kTwoCutSideA + kTwoCutSideB + "PA;PU2100,449;PD;PR;PD0,-298;" + kEnd);
    // A key 3 mm thick: (3 + 4) x 160 = 1120; the stop choice changes nothing.
    key->m_dThickness = 3.0;
    c.cutTip = false;
    c.stop = 3;
    EXPECT_EQ(Job(ModelK2, *key, c, o), "IN;!BP1;!XY0;!SR1;!ZC3200;PU1450,-300;!ZC800;VS3;!VZ6;!PZ120;!ZR0;!ZC1120;" +
                                            std::string(kTwoCutSideA) + kTwoCutSideB + kEnd);
}

// Model 0, flat key, shoulder, top clamp, factory origins: X origin 65,
// X0 3250; the start (65 + 4) x 50 = 3450 and 0; the depth (2 + 0.5) x 160
// = 400; Y factor -S = +1.
TEST_F(K2CutJobTest, ModelK5FlatKey)
{
    auto key = TwoCutDoubleKey();
    key->m_dThickness = 2.0;
    const K2Origins o = FactoryK2Origins(ModelK5);
    const std::string path = Pass(*key, {3250, 0}, 1, 1, 3, 16, 1, 2.0, 1.0);
    EXPECT_EQ(Job(ModelK5, *key, Choices(2, 2.0, 1.0), o),
              "IN;!BP1;!XY0;!ZC800;!MH3450,0,0,0;!SR1;VS3;!VZ6;!PZ400;" + path + kEnd);
}

// Model 0, a tip-aligned laser key on the top clamp at stop 2: X origin 86,
// the start (86 - 4) x 50 = 4100; two passes at 0.5 and 1.0: 80 and 160.
TEST_F(K2CutJobTest, ModelK5LaserKeyAtTheTip)
{
    auto key = ThreeCutInsideKey(true);
    key->m_dCuttingDepth = 1.0;
    K2CutChoices c = Choices(1, 1.5, 0.5);
    c.stop = 2;
    c.passIndex = 1;
    const K2Origins o = FactoryK2Origins(ModelK5);
    const std::string path = Pass(*key, {4300, 0}, 1, 1, 2, 12, 2, 1.5, 0.5);
    EXPECT_EQ(Job(ModelK5, *key, c, o),
              "IN;!BP1;!XY0;!ZC800;!MH4100,0,0,0;!SR1;VS2;!VZ2;!PZ80;" + path + "!PZ160;" + path + kEnd);
}

// Model 1, laser key on the top clamp with the calibration -0.10 and depth
// 1.0: (-0.10 + 1.0) x 160 = 144, the reference 3 x 160 = 480 before every
// pass; tip-aligned, the start goes to X0 = 26 x 50 + 0.5 -> 1300.
TEST_F(K2CutJobTest, ModelK2LaserKeyOnTheTopClamp)
{
    auto key = ThreeCutInsideKey(true);
    key->m_dThickness = 3.0;
    key->m_dCuttingDepth = 1.0;
    K2CutChoices c = Choices(1, 1.5, 0.5);
    c.stop = 1;
    const K2Origins o = ReadK2Origins(ModelK2);
    EXPECT_EQ(o.depthCalibration, -0.10);
    const std::string path = Pass(*key, {1300, 0}, 1, -1, 2, 12, 1, 1.5, 0.5);
    EXPECT_EQ(Job(ModelK2, *key, c, o), "IN;!BP1;!XY0;!SR1;!ZC3200;PU1300,0;!ZC800;VS2;!VZ2;!PZ144;!ZR480;" + path + kEnd);
}

// Model 1, laser key on the bottom clamp, thickness 3: the depth without
// calibration, the clamp-touch question where 3 - 3.5 - d is below -1.9,
// the reference (3 - 3.5) x 160 = -80 after it, before every pass. The
// shoulder-aligned start goes to (9 + 3 + 0) x 50 + 0.5 -> 600.
TEST_F(K2CutJobTest, ModelK2LaserKeyOnTheBottomClamp)
{
    auto key = ThreeCutInsideKey(false);
    key->m_dThickness = 3.0;
    key->m_dCuttingDepth = 1.5;
    K2CutChoices c = Choices(0, 1.5, 0.5);
    c.clamp = 1;
    c.passIndex = 2;
    const K2Origins o = FactoryK2Origins(ModelK2);
    // X origin OrgX5 + 5 = 36 -> 1800, X mirrored, Y factor S = +1.
    const std::string path = Pass(*key, {1800, 0}, -1, 1, 1, 12, 1, 1.5, 0.5);
    int asked = 0;
    EXPECT_EQ(Job(ModelK2, *key, c, o, [&] { return ++asked, true; }),
              "IN;!BP1;!XY0;!SR1;!ZC3200;PU600,0;!ZC800;VS1;!VZ1;!PZ80;!ZR-80;" + path + "!PZ160;!ZR-80;" + path +
                  "!PZ240;!ZR-80;" + path + kEnd);
    EXPECT_EQ(asked, 1);  // only 1.5: 3 - 3.5 - 1.5 = -2.0
    EXPECT_EQ(Job(ModelK2, *key, c, o, [] { return false; }), "<abandoned>");
    // The top clamp asks nothing.
    c.clamp = 0;
    asked = 0;
    Job(ModelK2, *key, c, o, [&] { return ++asked, false; });
    EXPECT_EQ(asked, 0);
}

TEST_F(K2CutJobTest, FrameTable)
{
    struct Case {
        int model, alignment, clamp, stop;
        double x;
        double fx, fy;
        int y0;
    } const cases[] = {
        // OrgY 1: S = -1 gives -49.5 -> -49, S = +1 gives 50.5 -> 50.
        {1, 0, 0, 0, 0, 1, -1, -49},   {1, 0, 1, 0, 36, -1, 1, 50},   {1, 1, 0, 0, 2, 1, -1, -49},
        {1, 1, 0, 1, 26, 1, -1, -49},  {1, 1, 0, 2, 21, 1, -1, -49},  {1, 1, 0, 3, 31, 1, -1, -49},
        {1, 1, 0, 7, 26, 1, -1, -49},  {1, 1, 1, 2, 21, -1, 1, 50},   {0, 0, 0, 0, 65, 1, 1, 49},
        {0, 0, 1, 0, 101, -1, -1, 50}, {0, 1, 0, 2, 86, 1, 1, 49},    {0, 1, 1, 0, 67, -1, -1, 50},
    };
    for (const Case& t : cases) {
        K2Origins o = FactoryK2Origins(t.model);
        o.orgY = 1.0;
        auto key = TwoCutDoubleKey();
        key->m_nAlignment = t.alignment;
        K2CutChoices c;
        c.clamp = t.clamp;
        c.stop = t.stop;
        const std::optional<K2JobFrame> f = K2JobFrameOf(t.model, *key, c, o);
        ASSERT_TRUE(f);
        const std::string what = std::to_string(t.model) + "/" + std::to_string(t.alignment) + "/" +
                                 std::to_string(t.clamp) + "/" + std::to_string(t.stop);
        EXPECT_EQ(f->xOrigin, t.x) << what;
        EXPECT_EQ(f->factorX, t.fx) << what;
        EXPECT_EQ(f->factorY, t.fy) << what;
        EXPECT_EQ(f->origin, QPoint(int(t.x * 50), t.y0)) << what;
    }
    auto key = TwoCutDoubleKey();
    key->m_nAlignment = 2;
    EXPECT_FALSE(K2JobFrameOf(1, *key, {}, FactoryK2Origins(1)));
}

// Stored origins replace the factory ones only when not empty.
TEST_F(K2CutJobTest, StoredOriginsReplaceTheFactoryOnes)
{
    Profile& p = Profile::App();
    p.WriteString("MACHINING", "OrgX3", "80");
    p.WriteString("MACHINING", "OrgX4", "");
    p.WriteString("MACHINING", "OrgY", "0.50mm");
    p.WriteString("MACHINING", "DEPTH_CALIBRATION", "0.05mm");
    const K2Origins o = ReadK2Origins(ModelK5);
    EXPECT_EQ(o.orgX1, 65.0);
    EXPECT_EQ(o.orgX3, 80.0);
    EXPECT_EQ(o.orgX4, 91.0);
    EXPECT_EQ(o.orgX5, 96.0);
    EXPECT_EQ(o.orgY, 0.5);
    EXPECT_EQ(o.depthCalibration, 0.05);
    EXPECT_EQ(ReadK2Origins(ModelK2).orgX3, 80.0);
    EXPECT_EQ(ReadK2Origins(ModelK2).orgX5, 31.0);
}

// The far tip stop (3) for a tip-aligned key whose first cut lies at least
// OrgX4 + 0.5 from the tip, on either side; never for types 2 and 5 or a
// single-sided laser value.
TEST_F(K2CutJobTest, InitialStop)
{
    struct Case {
        int type, alignment;
        double firstA, firstB, single;
        int stop;
    } const cases[] = {
        {0, 0, 30, 30, 0, 0},  {0, 1, 21.4, 21.4, 0, 1}, {0, 1, 21.5, 0, 0, 3}, {0, 1, 0, 22, 0, 3},
        {3, 1, 22, 22, 0, 3},  {2, 1, 22, 22, 0, 1},     {5, 1, 22, 22, 0, 1},  {3, 1, 22, 22, 1.0, 1},
    };
    const K2Origins o = FactoryK2Origins(ModelK2);  // OrgX4 26
    for (const Case& t : cases) {
        auto key = CKey::CreateKeyOfType(t.type);
        key->m_nAlignment = t.alignment;
        key->m_dTipDistance = 5.0;
        key->m_dPositionA[0] = t.firstA;
        key->m_dPositionB[0] = t.firstB;
        key->m_dLaserSingleValue = t.single;
        EXPECT_EQ(K2InitialStop(*key, o), t.stop) << t.type << " " << t.firstA << " " << t.firstB;
    }
}

TEST_F(K2CutJobTest, PortName)
{
    EXPECT_EQ(K2JobPortName("com7"), "COM7:");
    EXPECT_EQ(K2JobPortName("COM12:"), "COM12:");
    EXPECT_EQ(K2JobPortName("bt1"), "COM6:");
    EXPECT_EQ(K2JobPortName("/dev/ttyUSB0"), "/dev/ttyUSB0");
}
