/*
 * Table tests of the cut option rules. They cover the stop a tip-aligned key opens at and whether
 * that stop is announced, how a typed pass step is cleaned against a maximum, how a speed index is
 * cleaned, and when a key's stop or clamp counts as changed. Each row sets only the key fields the
 * rule under test reads.
 */
#include "keymodel/key.h"
#include "machine/jobs/cutoptionrules.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vm;

namespace {

// Builds a tip-aligned key (alignment 1) from its first cut on each side and its tip distance. A
// stopperChoice of -1 leaves no remembered stop, so the rule decides.
std::unique_ptr<CKey> TipKey(int type, double firstA, double firstB, double tipDistance, int stopperChoice = -1)
{
    auto key = CKey::CreateKeyOfType(type);
    key->m_nAlignment = 1;
    key->m_dPositionA[0] = firstA;
    key->m_dPositionB[0] = firstB;
    key->m_dTipDistance = tipDistance;
    key->m_nStopperChoice = stopperChoice;
    return key;
}

} // namespace

TEST(CutOptionRules, TipKeysGoToTheFifthStopFromHalfAMillimetrePastOrgX4)
{
    struct Case {
        const char* what;
        int alignment;
        double firstA, firstB, tipDistance;
        int remembered;
        int stop;
        bool announced;
    };
    // OrgX4 = 29: the fifth stop (index 4) from 29.5 mm on.
    const Case cases[] = {
        {"side A reaches 29.4", 1, 20.0, 0.0, 9.4, -1, 3, false},
        {"side A reaches 29.5", 1, 20.0, 0.0, 9.5, -1, 4, true},
        {"side B alone reaches 29.5", 1, 10.0, 20.0, 9.5, -1, 4, true},
        {"remembered 3 beats the rule", 1, 20.0, 0.0, 9.5, 3, 3, false},
        {"remembered 1 is announced", 1, 0.0, 0.0, 1.0, 1, 1, true},
        {"shoulder key", 0, 20.0, 20.0, 9.5, 2, 0, false},
    };
    for (const Case& c : cases) {
        auto key = TipKey(CKey::TypeLaserInside, c.firstA, c.firstB, c.tipDistance, c.remembered);
        // Overwrites the alignment 1 set by TipKey, so the shoulder row can check that alignment 0
        // gets stop 0 despite a remembered 2.
        key->m_nAlignment = c.alignment;
        const int stop = InitialStop(*key, 29.0);
        EXPECT_EQ(stop, c.stop) << c.what;
        // The announcement depends on the stop returned: stop 4 and a remembered stop 1 are
        // announced, stops 3 and 0 are not.
        EXPECT_EQ(AnnouncesStop(*key, stop), c.announced) << c.what;
    }
}

TEST(CutOptionRules, OkCleansUpThePitch)
{
    struct Case {
        const char* typed;
        double maximum;
        const char* cut;
        bool stored;
    };
    // A maximum no finite step exceeds, as for models 0 and 1, so 1.25 mm is kept as typed.
    const double k2 = std::numeric_limits<double>::max();
    // Text with no positive step ("Single Cut", "0") becomes 10.0 mm and is not stored. A step
    // above the maximum, a negative, NaN or infinite step becomes "0.5" and is stored. A step
    // within the maximum keeps its text.
    const Case cases[] = {
        {"Single Cut", 1.0, "10.0 mm", false},
        {"0", 1.0, "10.0 mm", false},
        {"0.75 mm", 1.0, "0.75 mm", true},
        {"1.0 mm", 1.0, "1.0 mm", true},
        {"1.25", 1.0, "0.5", true},
        {"1.25 mm", 1.0, "0.5", true},
        // Steps the pass loop could never finish with.
        {"-0.5 mm", 1.0, "0.5", true},
        {"-1e-9", 1.0, "0.5", true},
        {"nan", 1.0, "0.5", true},
        {"inf", 1.0, "0.5", true},
        // Models 0 and 1 offer 1.25 mm themselves.
        {"1.25 mm", k2, "1.25 mm", true},
        {"-0.2 mm", k2, "0.5", true},
        {"Single Cut", k2, "10.0 mm", false},
    };
    for (const Case& c : cases) {
        const PitchChoice p = CleanPitch(QString::fromLatin1(c.typed), c.maximum);
        EXPECT_EQ(p.text, QString::fromLatin1(c.cut)) << c.typed;
        EXPECT_EQ(p.store, c.stored) << c.typed;
    }
    // CleanSpeedIndex keeps 3 and turns 5 into 1.
    EXPECT_EQ(CleanSpeedIndex(5), 1);
    EXPECT_EQ(CleanSpeedIndex(3), 3);
}

TEST(CutOptionRules, KeyChoiceChangedForLaserAndFlatKeys)
{
    struct Case {
        const char* what;
        int type;
        int rememberedStop, rememberedClamp;
        int stop, initialStop, auxClamp;
        bool changed;
    };
    // Laser keys count only the stop, which is changed when it differs from both the opened stop
    // and the remembered one. Flat keys count only the aux clamp, compared with a remembered clamp
    // 1, or with off when none or 0 is remembered.
    const Case cases[] = {
        {"laser: stop as opened", CKey::TypeLaserInside, -1, -1, 3, 3, 0, false},
        {"laser: stop moved", CKey::TypeLaserInside, -1, -1, 4, 3, 0, true},
        {"laser: back to the remembered stop", CKey::TypeLaserOutside, 2, -1, 2, 3, 0, false},
        {"laser: away from opened and remembered", CKey::TypeLaserRoute, 2, -1, 1, 3, 0, true},
        {"laser: the clamp does not count", CKey::TypeLaserSingle, -1, 0, 3, 3, 1, false},
        {"flat: none remembered, no aux clamp", CKey::TypeBitDouble, -1, -1, 0, 0, 0, false},
        {"flat: none remembered, aux clamp", CKey::TypeBitDouble, -1, -1, 0, 0, 1, true},
        {"flat: aux clamp remembered and kept", CKey::TypeBitSingle, -1, 1, 0, 0, 1, false},
        {"flat: aux clamp remembered, now off", CKey::TypeBitSingle, -1, 1, 0, 0, 0, true},
        {"flat: plain clamp remembered, now aux", CKey::TypeBitDouble, -1, 0, 0, 0, 1, true},
        {"flat: the stop does not count", CKey::TypeBitDouble, 3, 0, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto key = CKey::CreateKeyOfType(c.type);
        key->m_nStopperChoice = c.rememberedStop;
        key->m_nClampChoice = c.rememberedClamp;
        EXPECT_EQ(KeyChoiceChanged(*key, c.stop, c.initialStop, c.auxClamp), c.changed) << c.what;
    }
}
