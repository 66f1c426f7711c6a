/*
 * Tests of CKey and its key-type subclasses: the defaults of a new key, the factory that maps type
 * codes 0 to 9 to a subclass with its presets, the plain CKey given for unknown codes, and
 * CopyFrom. CopyFrom must copy every record field and the picture, but must leave the target's
 * bitting arrays alone. Fixture helpers fill whole records and compare them field by field. Is<T>
 * checks a key's dynamic class so that it can sit in a table of cases.
 */
#include "keymodel/key.h"
#include "keymodel/keybitdouble.h"
#include "keymodel/keybitsingle.h"
#include "keymodel/keydimple.h"
#include "keymodel/keyldv.h"
#include "keymodel/keylaserinside.h"
#include "keymodel/keylaseroutside.h"
#include "keymodel/keylaserroute.h"
#include "keymodel/keylasersingle.h"
#include "keymodel/keytibbe.h"
#include "keymodel/keytubular.h"
#include "tests/keymodel/keyfixtures.h"

#include <gtest/gtest.h>

namespace {
template <class T>
bool Is(const CKey* key)
{
    // This is true when the key's dynamic type is T or a class derived from T.
    return dynamic_cast<const T*>(key) != nullptr;
}
} // namespace

TEST(CKey, NewKeyHasItsDefaults)
{
    const CKey key;
    EXPECT_EQ(key.m_nType, 0);
    EXPECT_EQ(key.m_nCutCount, 8);
    EXPECT_EQ(key.m_nDepthCount, 4);
    // Every one of the kMaxCuts entries gets the defaults, not only the first m_nCutCount of 8.
    for (int i = 0; i < CKey::kMaxCuts; ++i) {
        EXPECT_EQ(key.m_dWidthA[i], 1.0);
        EXPECT_EQ(key.m_dWidthB[i], 1.0);
        EXPECT_EQ(key.m_dPositionA[i], 0.0);
        EXPECT_EQ(key.m_dBittingA[i], 0.0);
    }
    // The labels 1 to 9, then A to F, fill fifteen of the twenty slots and the rest are zero. The
    // comparison is of the whole array, so stray characters in the tail would also fail.
    const std::array<char16_t, 20> labels{u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'A',
                                          u'B', u'C', u'D', u'E', u'F', 0,    0,    0,    0,    0};
    EXPECT_TRUE(key.m_szDepthLabels == labels);
    EXPECT_EQ(key.m_dExtraCutDepth, 1.0);
    EXPECT_EQ(key.m_dExtraCutLength, 4.0);
    EXPECT_EQ(key.m_bSystemFile, 1);
    EXPECT_EQ(key.m_nStopperChoice, -1);
    EXPECT_EQ(key.m_nClampChoice, -1);
    EXPECT_EQ(key.m_nRotation, -1);
    EXPECT_EQ(key.m_dStopperDepth, 0.0);
    EXPECT_EQ(key.m_dGrooveWidth, 0.0);
    EXPECT_TRUE(key.m_hPicture.isEmpty());
    EXPECT_TRUE(key.m_strPassword.isEmpty());
    EXPECT_EQ(CKey::GetFileExtension(), "vif");
}

TEST(CKey, FactoryMakesTheClassOfEachTypeWithItsPreset)
{
    struct Case {
        int type;
        const char* name;
        bool (*isClass)(const CKey*);
        double stopperDepth;
        double grooveWidth;
    };
    // Only type 3 presets a stopper depth (1.0), and only types 5 and 8 preset a groove width;
    // type 5 is built as CKeyLaserRoute.
    const Case cases[] = {
        {0, "Flat(Dbl)", Is<CKeyBitDouble>, 0.0, 0.0},
        {1, "Flat(Sgl)", Is<CKeyBitSingle>, 0.0, 0.0},
        {2, "Laser(Inside Dbl)", Is<CKeyLaserInside>, 0.0, 0.0},
        {3, "Laser(Sgl)", Is<CKeyLaserSingle>, 1.0, 0.0},
        {4, "Laser(Outside)", Is<CKeyLaserOutside>, 0.0, 0.0},
        {5, "Laser(Inside Sgl)", Is<CKeyLaserRoute>, 0.0, 3.2},
        {6, "Dimple", Is<CKeyDimple>, 0.0, 0.0},
        {7, "TIBBE", Is<CKeyTibbe>, 0.0, 0.0},
        {8, "Tubular", Is<CKeyTubular>, 0.0, 4.0},
        {9, "LDV", Is<CKeyLDV>, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<CKey> key = CKey::CreateKeyOfType(c.type);
        ASSERT_TRUE(key);
        EXPECT_TRUE(c.isClass(key.get()));
        EXPECT_EQ(key->m_nType, c.type);
        EXPECT_EQ(CKey::GetTypeName(c.type), c.name);
        EXPECT_EQ(key->m_dStopperDepth, c.stopperDepth);
        EXPECT_EQ(key->m_dGrooveWidth, c.grooveWidth);
        // Whatever the type, the base defaults of 8 cuts and a system-file flag of 1 stay.
        EXPECT_EQ(key->m_nCutCount, 8);
        EXPECT_EQ(key->m_bSystemFile, 1);
    }
}

TEST(CKey, UnknownTypeCodesGiveAPlainKey)
{
    // The codes just below and just above the 0..9 range, and one far above it, all fall back
    // alike.
    for (int type : {-1, 10, 1000}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(CKey::GetTypeName(type), "Unknown");
        const std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
        ASSERT_TRUE(key);
        // The exact typeid must be CKey itself, not a subclass, and m_nType must be reset to 0
        // whatever code was asked for.
        EXPECT_EQ(typeid(*key), typeid(CKey));
        EXPECT_EQ(key->m_nType, 0);
    }
}

TEST(CKey, TubularAndDimpleKeysStartWithTheirOwnDefaults)
{
    const CKeyTubular tubular;
    EXPECT_EQ(tubular.m_dBladeWidth, 980.0);
    EXPECT_EQ(tubular.m_dThickness, 100.0);
    EXPECT_EQ(tubular.m_dCuttingDepth, 90.0);
    // This groove width matches the factory's preset for type 8.
    EXPECT_EQ(tubular.m_dGrooveWidth, 4.0);
    EXPECT_EQ(tubular.m_nAlignment, -1);

    const CKeyDimple dimple;
    EXPECT_EQ(dimple.m_nRowCount, 0);
    for (int r = 0; r < CKeyDimple::kMaxRows; ++r) {
        EXPECT_EQ(dimple.m_nDimpleCount[r], 0);
        EXPECT_EQ(dimple.m_nRowDepthCount[r], 0);
        EXPECT_EQ(dimple.m_szRowLabels[r][0], 0);
        // Every dimple slot of every row starts at 49 plus its index, even though the row count is
        // 0.
        for (int j = 0; j < CKeyDimple::kMaxDimples; ++j)
            EXPECT_EQ(dimple.m_dDimpleBitting[r][j], 49.0 + j);
    }
}

TEST(CKey, CopyTakesEveryFieldButTheBitting)
{
    for (int type = 0; type <= 9; ++type) {
        SCOPED_TRACE(type);
        const std::unique_ptr<CKey> source = CKey::CreateKeyOfType(type);
        vm::test::FillEveryField(*source, type);
        const std::unique_ptr<CKey> target = CKey::CreateKeyOfType(type);
        // The target's bitting and picture are given values that differ from the source's, so a
        // copy of the bitting would show. A picture that is not overwritten would also show.
        target->m_dBittingA.fill(4.0);
        target->m_dBittingB.fill(1.5);
        target->m_hPicture = QByteArray(10, 'x');

        // Source and target are of the same type, so the type's own fields are compared as well.
        target->CopyFrom(*source);

        vm::test::ExpectSameRecord(*source, *target, true, false);
        for (int i = 0; i < CKey::kMaxCuts; ++i) {
            EXPECT_EQ(target->m_dBittingA[i], 4.0);
            EXPECT_EQ(target->m_dBittingB[i], 1.5);
        }
    }
}

TEST(CKey, CopiedPictureIsABlockOfItsOwn)
{
    // The source is held on the heap so that it can be freed in the middle of the test.
    auto source = std::make_unique<CKey>();
    source->m_hPicture = QByteArray("BM picture bytes");
    CKey target;
    target.CopyFrom(*source);
    EXPECT_EQ(target.m_hPicture, "BM picture bytes");
    // Different data pointers show that the copy holds its own buffer, where an ordinary
    // QByteArray copy would share it.
    EXPECT_NE(target.m_hPicture.constData(), source->m_hPicture.constData());

    source.reset();  // freeing the source leaves the copy intact
    EXPECT_EQ(target.m_hPicture, "BM picture bytes");

    CKey empty;
    // Copying from a key with no picture empties the target's picture instead of keeping the old
    // one.
    target.CopyFrom(empty);
    EXPECT_TRUE(target.m_hPicture.isEmpty());
}

TEST(CKey, DimpleCopyFromAPlainKeyKeepsItsRows)
{
    CKeyDimple dimple;
    vm::test::FillDimpleData(dimple, 1);
    CKey plain;
    plain.m_dBladeWidth = 7.5;
    // Copying a plain key takes its base fields, such as the blade width. The dimple rows filled
    // before the copy survive, with the row count still at kMaxRows.
    dimple.CopyFrom(plain);
    EXPECT_EQ(dimple.m_dBladeWidth, 7.5);
    EXPECT_EQ(dimple.m_nRowCount, CKeyDimple::kMaxRows);
}
