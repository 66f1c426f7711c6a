// The check of a key's numbers, on key files made from the sample AV21
// (a flat double key: blade 8 mm, eight cuts 2.4 mm apart from 5 mm behind
// the shoulder, 1 mm wide, four depths 7.6 ... 6.4 mm of width left) with
// one number damaged each, written and read back as the key database reads
// them.
#include "keymodel/key.h"
#include "keymodel/keynumbers.h"
#include "tools/sample-keys/samplekeys.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

std::unique_ptr<CKey> Sample(const char* name)
{
    for (vm::samples::SampleKey& s : vm::samples::SampleKeys())
        if (s.name == QLatin1String(name))
            return std::move(s.key);
    return nullptr;
}

// The message of a key whose field is named, as the operator reads it.
std::string Refused(const char* field)
{
    return std::string("The key AV21 holds a number no key can have: ") + field +
           ".\r\nCorrect it in the key editor; nothing is cut or sent with this key.";
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Damage {
    const char* name;
    std::function<void(CKey&)> damage;
    std::string message;  // empty: a key real keys may be
    bool unfinished = false;
};

class KeyNumbers : public ::testing::TestWithParam<Damage> {};

} // namespace

TEST_P(KeyNumbers, AreRefusedWithTheFieldOrPassAsRealKeysHaveThem)
{
    const Damage& d = GetParam();
    std::unique_ptr<CKey> made = Sample("AV21");
    ASSERT_NE(made, nullptr);
    d.damage(*made);
    QTemporaryDir dir;
    const QString path = dir.filePath("AV21.vif");
    ASSERT_NE(CKey::SaveToFile(path, made.get()), nullptr);
    const std::unique_ptr<CKey> key = CKey::LoadFromFile(path);
    ASSERT_NE(key, nullptr) << "the file reader takes every one of them";
    bool unfinished = !d.unfinished;
    EXPECT_EQ(vm::ImpossibleKeyNumbers(*key, &unfinished).toStdString(), d.message);
    EXPECT_EQ(unfinished, d.unfinished);
}

INSTANTIATE_TEST_SUITE_P(
    DamagedAV21, KeyNumbers,
    ::testing::Values(
        Damage{"as_made", [](CKey&) {}, ""},
        // Depth number 1 the deepest: keys count their depths either way.
        Damage{"depths_reversed",
               [](CKey& k) {
                   for (int i = 0; i < 4; ++i)
                       k.m_dDepthA[i] = k.m_dDepthB[i] = 6.4 + 0.4 * i;
               },
               ""},
        // A depth the key does not use, and a cut that is a point.
        Damage{"unused_depth_and_pointed_cut",
               [](CKey& k) {
                   k.m_dDepthA[3] = k.m_dDepthB[3] = 0.0;
                   k.m_dWidthA[2] = k.m_dWidthB[2] = 0.0;
               },
               ""},
        Damage{"cut_widths_minus_1",
               [](CKey& k) {
                   k.m_dWidthA.fill(-1.0);
                   k.m_dWidthB.fill(-1.0);
               },
               Refused("width of cut A1, -1 mm")},
        Damage{"cuts_at_one_position",
               [](CKey& k) {
                   k.m_dPositionA.fill(10.0);
                   k.m_dPositionB.fill(10.0);
               },
               Refused("cuts A1 and A2 both at 10 mm")},
        Damage{"depth_minus_3", [](CKey& k) { k.m_dDepthA[1] = -3.0; }, Refused("depth 2 of side A, -3 mm")},
        // Width left of 9 mm on a blade of 8.
        Damage{"depth_beyond_the_blade", [](CKey& k) { k.m_dDepthB[0] = 9.0; }, Refused("depth 1 of side B, 9 mm")},
        Damage{"blade_width_minus_4", [](CKey& k) { k.m_dBladeWidth = -4.0; }, Refused("key width -4 mm")},
        // From the shoulder the cuts lie 21.8, 19.4, ... 5 mm out.
        Damage{"positions_descending",
               [](CKey& k) {
                   for (int i = 0; i < 8; ++i)
                       k.m_dPositionA[i] = k.m_dPositionB[i] = 5.0 + 2.4 * (7 - i);
               },
               Refused("cut A2 at 19.4 mm, not nearer the tip than cut A1 at 21.8 mm")},
        Damage{"depth_count_0", [](CKey& k) { k.m_nDepthCount = 0; }, Refused("8 cuts, but no depths")},
        Damage{"type_99", [](CKey& k) { k.m_nType = 99; }, Refused("key type 99")},
        Damage{"blade_width_nan", [](CKey& k) { k.m_dBladeWidth = kNaN; }, Refused("key width nan mm")},
        Damage{"position_infinite", [](CKey& k) { k.m_dPositionA[0] = kInfinity; }, Refused("position of cut A1, inf mm")},
        Damage{"depth_1e308", [](CKey& k) { k.m_dDepthA[0] = 1e308; }, Refused("depth 1 of side A, 1e+308 mm")},
        // Side B's cut lying back: the double key cuts both sides.
        Damage{"side_b_out_of_order", [](CKey& k) { k.m_dPositionB[5] = 9.0; },
               Refused("cut B6 at 9 mm, not nearer the tip than cut B5 at 14.6 mm")},
        // Not yet described: told before a job, not when it opens.
        Damage{"positions_not_entered",
               [](CKey& k) {
                   k.m_dPositionA.fill(0.0);
                   k.m_dPositionB.fill(0.0);
               },
               "The cut positions of the key AV21 have not been entered yet.\r\nEnter them in the key editor; "
               "nothing is cut or sent before.",
               true},
        Damage{"blade_width_not_entered", [](CKey& k) { k.m_dBladeWidth = 0.0; }, Refused("key width 0 mm"), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Side B's table of a key cut on side A only is not read; a Tibbe key
// without a width is cut with one of its own.
TEST(KeyNumbersOfOtherKeys, OnlyWhatTheKeyUsesCounts)
{
    std::unique_ptr<CKey> single = Sample("AV22");
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(single->m_nSideMode, 0);
    single->m_dDepthB[0] = -3.0;
    single->m_dWidthB.fill(-1.0);
    EXPECT_EQ(vm::ImpossibleKeyNumbers(*single).toStdString(), "");

    std::unique_ptr<CKey> tibbe = Sample("CD7");
    ASSERT_NE(tibbe, nullptr);
    tibbe->m_dBladeWidth = 0.0;
    EXPECT_EQ(vm::ImpossibleKeyNumbers(*tibbe).toStdString(), "");
    // Its cuts lie across the blade in any order, but never two at one place.
    std::swap(tibbe->m_dPositionA[0], tibbe->m_dPositionA[1]);
    EXPECT_EQ(vm::ImpossibleKeyNumbers(*tibbe).toStdString(), "");
    tibbe->m_dPositionA[2] = tibbe->m_dPositionA[0];
    EXPECT_EQ(vm::ImpossibleKeyNumbers(*tibbe).toStdString(),
              "The key CD7 holds a number no key can have: cuts A1 and A3 both at " +
                  QString::number(tibbe->m_dPositionA[0]).toStdString() +
                  " mm.\r\nCorrect it in the key editor; nothing is cut or sent with this key.");
}
