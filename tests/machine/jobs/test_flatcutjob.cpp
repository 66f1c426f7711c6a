// The job of flat and laser keys on machine models 2 and 3: whole texts
// worked out by hand from the job's rules.
#include "framework/profile.h"
#include "keymodel/camdc.h"
#include "machine/jobs/clamprules.h"
#include "machine/jobs/flatcutjob.h"
#include "platform/edition.h"
#include "tests/keymodel/flatkeyfixtures.h"
#include "tests/keymodel/laserkeyfixtures.h"
#include "tests/machine/jobs/flatjobtexts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vm;
using namespace vm::test;

namespace {


// One pass of a laser key on a machine interface set up by hand from the
// job's table of settings.
QString LaserPass(CKey& key, QPoint origin, double factorX, double factorY, int normal, int slow, double cutter,
                  double step)
{
    CCAMDC dc;
    dc.m_dScale = 50.0;
    dc.m_ptOrigin = origin;
    dc.m_dFactorX = factorX;
    dc.m_dFactorY = factorY;
    dc.m_dCutterDiameter = cutter;
    dc.m_dPassStep = step;
    dc.m_nNormalFeed = normal;
    dc.m_nFastFeed = 12;
    dc.m_nSlowFeed = slow;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    EXPECT_TRUE(key.DrawCutPath(dc));
    EXPECT_TRUE(dc.m_strOutput.startsWith("PA;PU")) << "the key has a path";
    if (dc.m_strOutput.endsWith(u','))
        dc.m_strOutput.back() = u';';
    return dc.m_strOutput;
}

class FlatCutJobTest : public ::testing::Test {
protected:
    FlatCutJobTest() { Profile::UseFile(dir.filePath("profile.ini")); }

    std::string Job(CKey& key, const FlatCutChoices& c, const FlatCutOrigins& o, const QString& sense = {},
                    const ClampTouchQuestion& ask = {})
    {
        const std::optional<FlatJobFrame> frame = FlatJobFrameOf(key, c, o);
        EXPECT_TRUE(frame.has_value());
        if (!frame)
            return {};
        const std::optional<QString> job = BuildFlatCutJob(key, c, o, *frame, sense, ask);
        return job ? job->toStdString() : std::string("<abandoned>");
    }

    QTemporaryDir dir;
};

FlatCutChoices FlatChoices()
{
    FlatCutChoices c;
    c.speed = 2;
    c.cutter = 2.0;
    c.passStep = 1.0;
    c.autoSense = true;  // never senses a flat key
    return c;
}

} // namespace

// Flat double key, speed index 2: the flat start with 4000, the feeds 3 and
// 2 x 2 + 2 = 6, the three depth commands before the pass. OrgX1 29 gives
// X0 = 29 x 50 + 0.5 -> 1450; OrgY -6 with the Y factor -1 gives 300.5 -> 300.
TEST_F(FlatCutJobTest, DoubleFlatKey)
{
    auto key = TwoCutDoubleKey();
    FlatCutOrigins o;
    o.orgX[0] = 29.0;
    o.orgY = -6.0;
    EXPECT_EQ(Job(*key, FlatChoices(), o),
              std::string("IN;!BP1;!XY0;!SR1;!ZC4000;VS3;!VZ6;!ZR0;!ZC8000;!PZ-400;") + kTwoCutSideA + kTwoCutSideB +
                  kEnd);
}

// With the auxiliary clamp: the Y origin (6 / 2 - 4) x -1 + OrgY, so OrgY -7
// keeps the frame at 300; the depth -2250; side A only while the job is
// built, the key's own side mode afterwards.
TEST_F(FlatCutJobTest, DoubleFlatKeyOnTheAuxiliaryClamp)
{
    auto key = TwoCutDoubleKey();
    FlatCutChoices c = FlatChoices();
    c.auxClamp = true;
    FlatCutOrigins o;
    o.orgX[0] = 29.0;
    o.orgY = -7.0;
    std::string job;
    {
        SideModeScope sideA(*key, true);
        EXPECT_EQ(key->m_nSideMode, 0);
        job = Job(*key, c, o);
    }
    EXPECT_EQ(key->m_nSideMode, 2);
    EXPECT_EQ(job, std::string("IN;!BP1;!XY0;!SR1;!ZC4000;VS3;!VZ6;!ZR0;!ZC8000;!PZ-2250;") + kTwoCutSideA + kEnd);
}

TEST_F(FlatCutJobTest, SingleFlatKey)
{
    auto key = SingleKey();
    FlatCutChoices c = FlatChoices();
    c.passStep = 0.75;
    FlatCutOrigins o;
    o.orgX[0] = 29.0;
    o.orgY = -6.0;
    EXPECT_EQ(Job(*key, c, o),
              std::string("IN;!BP1;!XY0;!SR1;!ZC4000;VS3;!VZ6;!ZR0;!ZC8000;!PZ-400;") + kSinglePath + kEnd);
}

// Laser key, tip-aligned, stop 3, top clamp, speed index 1, not sensed:
// X0 = 29 x 50 + 0.5 -> 1450; the start moves there. Thickness 3, depth 1
// with the calibration 0.25: the reference (3 - 1.5) x 200 = 300, the depth
// 1.25 x 200 = 250; 3 - 1.5 - 1.25 = 0.25 asks nothing.
TEST_F(FlatCutJobTest, LaserKeyUnsensedWithDepthCalibration)
{
    auto key = ThreeCutInsideKey(true);
    key->m_dThickness = 3.0;
    key->m_dCuttingDepth = 1.0;
    FlatCutChoices c;
    c.stop = 3;
    c.speed = 1;
    c.cutter = 1.5;
    c.passStep = 0.5;
    FlatCutOrigins o;
    o.depthCalibration = 0.25;
    int asked = 0;
    const std::string path = LaserPass(*key, {1450, 0}, 1, -1, 2, 1, 1.5, 0.5).toStdString();
    EXPECT_EQ(Job(*key, c, o, {}, [&] { return ++asked, true; }),
              "IN;!BP1;!XY0;!SR1;!ZC7000;PU1450,0;!ZC800;VS2;!VZ2;!ZR300;!PZ250;" + path + kEnd);
    EXPECT_EQ(asked, 0);
}

// The same key sensed: the key-data command, stop number 4, the depth
// without reference and without calibration; on the handheld the machine
// is reset first.
TEST_F(FlatCutJobTest, LaserKeySensed)
{
    auto key = ThreeCutInsideKey(true);
    key->m_dThickness = 3.0;
    key->m_dCuttingDepth = 1.0;
    FlatCutChoices c;
    c.stop = 3;
    c.speed = 1;
    c.cutter = 1.5;
    c.passStep = 0.5;
    c.autoSense = true;
    FlatCutOrigins o;
    o.depthCalibration = 0.25;
    const std::string path = LaserPass(*key, {1450, 0}, 1, -1, 2, 1, 1.5, 0.5).toStdString();
    const std::string rest = "!SB9;!MH4;!XY0;!SR1;!ZC300;VS2;!VZ2;!PZ200;" + path + kEnd;
    EXPECT_EQ(Job(*key, c, o, "!SB9;"), "IN;!BP1;" + rest);
    EditionScope handheld(Edition::Handheld);
    EXPECT_EQ(Job(*key, c, o, "!SB9;"), "!RV;IN;!BP1;" + rest);
}

// Shoulder-aligned laser key on the reverse clamp: OrgX6 39 -> 1950, X
// mirrored, Y not; sensed from stop 6; the unsensed start goes to the
// larger last cut (B's 9.5) + tip 3 + OrgX1 2, (14.5 x 50 + 0.5) -> 725.
TEST_F(FlatCutJobTest, ShoulderAlignedLaserKeyOnTheReverseClamp)
{
    auto key = ThreeCutInsideKey(false);
    key->m_dPositionB[2] = 9.5;
    key->m_dThickness = 3.0;
    key->m_dCuttingDepth = 1.0;
    FlatCutChoices c;
    c.clamp = ClampReverse;
    c.speed = 0;
    c.cutter = 1.5;
    c.passStep = 0.5;
    FlatCutOrigins o;
    o.orgX[0] = 2.0;
    const std::string path = LaserPass(*key, {1950, 0}, -1, 1, 1, 1, 1.5, 0.5).toStdString();
    EXPECT_EQ(Job(*key, c, o), "IN;!BP1;!XY0;!SR1;!ZC7000;PU725,0;!ZC800;VS1;!VZ1;!ZR300;!PZ200;" + path + kEnd);
    c.autoSense = true;
    EXPECT_EQ(Job(*key, c, o, "!SB0;"), "IN;!BP1;!SB0;!MH6;!XY0;!SR1;!ZC300;VS1;!VZ1;!PZ200;" + path + kEnd);
}

// Type 5 with pass index 2: depths 0.5, 1.0, 1.5; the reference only before
// the first; slow feed s + 1 = 2.
TEST_F(FlatCutJobTest, ThreeDepthPasses)
{
    auto key = TwoCutRouteKey();
    key->m_dThickness = 3.5;
    key->m_dCuttingDepth = 1.5;
    FlatCutChoices c;
    c.passIndex = 2;
    c.speed = 1;
    c.cutter = 1.5;
    c.passStep = 0.5;
    FlatCutOrigins o;
    o.orgY = 1.0; // -50 + 0.5 -> -49
    const std::string path = LaserPass(*key, {0, -49}, 1, -1, 2, 2, 1.5, 0.5).toStdString();
    // The start: the last cut 6 + tip 3 + OrgX1 0, (9 x 50 + 0.5) -> 450.
    EXPECT_EQ(Job(*key, c, o), "IN;!BP1;!XY0;!SR1;!ZC7000;PU450,0;!ZC800;VS2;!VZ2;!ZR400;!PZ100;" + path + "!PZ200;" +
                                   path + "!PZ300;" + path + kEnd);
    // Pass index 1: two passes, slow feed 2 whatever the speed.
    c.passIndex = 1;
    c.speed = 3;
    const std::string two = LaserPass(*key, {0, -49}, 1, -1, 4, 2, 1.5, 0.5).toStdString();
    EXPECT_EQ(Job(*key, c, o), "IN;!BP1;!XY0;!SR1;!ZC7000;PU450,0;!ZC800;VS4;!VZ4;!ZR400;!PZ150;" + two + "!PZ300;" +
                                   two + kEnd);
}

// The clamp-touch question before every pass where thickness - 1.5 - z is
// below 0.1; no abandons the job.
TEST_F(FlatCutJobTest, ClampTouchIsAskedOnEveryPassWhereItHolds)
{
    struct Case {
        double thickness, depth, calibration;
        int passIndex;
        std::vector<bool> answers;
        int asked;
        bool sent;
    } const cases[] = {
        {3.0, 1.45, 0.0, 0, {true}, 1, true},             // 3 - 1.5 - 1.45 = 0.05
        {3.0, 1.45, 0.0, 0, {false}, 1, false},
        {3.0, 1.35, 0.0, 0, {}, 0, true},                 // 0.15
        {3.0, 1.35, 0.1, 0, {true}, 1, true},             // the calibration counts: 0.05
        {2.3, 1.5, 0.0, 2, {true, true}, 2, true},        // z = 0.5 (0.3), 1.0 and 1.5 (below)
        {2.0, 1.5, 0.0, 2, {true, false}, 2, false},      // asked at 0.5, no at 1.0
        {2.0, 1.5, 0.0, 2, {true, true, true}, 3, true},
    };
    for (const Case& t : cases) {
        auto key = TwoCutRouteKey();
        key->m_dThickness = t.thickness;
        key->m_dCuttingDepth = t.depth;
        FlatCutChoices c;
        c.passIndex = t.passIndex;
        c.cutter = 1.5;
        c.passStep = 0.5;
        FlatCutOrigins o;
        o.depthCalibration = t.calibration;
        size_t asked = 0;
        const std::string job = Job(*key, c, o, {}, [&] { return asked < t.answers.size() && t.answers[asked++]; });
        EXPECT_EQ(int(asked), t.asked) << t.thickness << " " << t.depth;
        EXPECT_EQ(job != "<abandoned>", t.sent) << t.thickness << " " << t.depth;
    }
    // Sensed jobs and flat keys are not asked.
    auto laser = TwoCutRouteKey();
    laser->m_dThickness = 2.0;
    laser->m_dCuttingDepth = 1.5;
    FlatCutChoices sensed;
    sensed.autoSense = true;
    int asked = 0;
    Job(*laser, sensed, {}, {}, [&] { return ++asked, false; });
    auto flat = TwoCutDoubleKey();
    flat->m_dThickness = 1.0;
    flat->m_dCuttingDepth = 1.5;
    Job(*flat, FlatChoices(), {}, {}, [&] { return ++asked, false; });
    EXPECT_EQ(asked, 0);
}

// The origin table: alignment, clamp and stop give the stop number, the X
// origin and the factors; a tip-aligned key at a stop other than 1 to 4 on
// the top or bottom clamp, and an unknown alignment, have none.
TEST_F(FlatCutJobTest, OriginTable)
{
    struct Case {
        int alignment, clamp, stop;
        int n, x0;
        double fx, fy;
    } const cases[] = {
        {0, ClampTop, 0, 1, 50, 1, -1},      {0, ClampBottom, 3, 1, 50, 1, -1},
        {0, ClampReverse, 0, 6, 1950, -1, 1}, {1, ClampReverse, 0, 7, 600, -1, 1},
        {1, ClampTop, 1, 2, 1150, 1, -1},    {1, ClampBottom, 2, 3, 1300, 1, -1},
        {1, ClampTop, 3, 4, 1450, 1, -1},    {1, ClampTop, 4, 5, 1700, 1, -1},
        {1, ClampTop, 0, 0, 0, 0, 0},        {1, ClampBottom, 5, 0, 0, 0, 0},
        {2, ClampTop, 0, 0, 0, 0, 0},
    };
    FlatCutOrigins o;
    o.orgX[0] = 1.0;
    for (const Case& t : cases) {
        auto key = ThreeCutInsideKey(false);
        key->m_nAlignment = t.alignment;
        FlatCutChoices c;
        c.clamp = t.clamp;
        c.stop = t.stop;
        const std::optional<FlatJobFrame> f = FlatJobFrameOf(*key, c, o);
        ASSERT_EQ(f.has_value(), t.n != 0) << t.alignment << "/" << t.clamp << "/" << t.stop;
        if (!f)
            continue;
        EXPECT_EQ(f->stopNumber, t.n);
        EXPECT_EQ(f->origin, QPoint(t.x0, 0));
        EXPECT_EQ(f->factorX, t.fx);
        EXPECT_EQ(f->factorY, t.fy);
    }
}

// The origins come from the profile's texts by their leading number, with
// this job's defaults.
TEST_F(FlatCutJobTest, OriginsFromTheProfile)
{
    FlatCutOrigins d = ReadFlatCutOrigins();
    EXPECT_EQ(d.orgX, (std::array<double, 7>{0, 23, 26, 29, 34, 39, 12}));
    EXPECT_EQ(d.orgY, 0.0);
    EXPECT_EQ(d.v1YOrg, 4.0);
    EXPECT_EQ(d.depthCalibration, 0.0);
    Profile& p = Profile::App();
    p.WriteString("MACHINING", "OrgX4", "30.50mm");
    p.WriteString("MACHINING", "OrgY", "-0.2");
    p.WriteString("MACHINING", "V1_Y_Org", "3.5mm");
    p.WriteString("MACHINING", "DEPTH_CALIBRATION", "-0.10mm");
    d = ReadFlatCutOrigins();
    EXPECT_EQ(d.orgX[3], 30.5);
    EXPECT_EQ(d.orgY, -0.2);
    EXPECT_EQ(d.v1YOrg, 3.5);
    EXPECT_EQ(d.depthCalibration, -0.1);
}

// A key without cuts has no last cut to start from: no job.
TEST_F(FlatCutJobTest, KeyWithoutCutsGivesNoJob)
{
    auto key = ThreeCutInsideKey(false);
    key->m_nCutCount = 0;
    FlatCutChoices c;
    const std::optional<FlatJobFrame> frame = FlatJobFrameOf(*key, c, {});
    ASSERT_TRUE(frame);
    EXPECT_FALSE(BuildFlatCutJob(*key, c, {}, *frame, {}, {}));
}
