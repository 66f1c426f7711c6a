/*
 * Tests the key file format: writing in the version-19 layout (version 17 in the handheld
 * edition), round trips through files and byte arrays, reading older versions produced by
 * WriteKeyFile, the value corrections made on load, and rejection of damaged or truncated files.
 * The offset constants locate fields in the file of an empty key, and Patched overwrites one
 * 32-bit field at such an offset to break a limit. The fixture lowers the password hashing cost
 * for each test, sets it back to Interactive afterwards, and gives each test its own temporary
 * directory.
 */
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/keylasersingle.h"
#include "keymodel/keypassword.h"
#include "platform/edition.h"
#include "tests/keymodel/keyfixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using vm::test::ExpectSameRecord;
using vm::test::FillEveryField;
using vm::test::WriteKeyFile;

namespace {

// Byte offsets in a version-19 file whose texts are all empty.
constexpr int kOffArrayLength = 32;
// The layout lengths follow from one another: the rotation is 4 bytes at 1596, the picture length
// is 4 bytes at 1600, and the empty file ends at 1604.
constexpr int kOffCutCount = 36;
constexpr int kOffDepthCount = 360;
constexpr int kOffThickness = 724;
constexpr int kOffDimensionRows = 892;
constexpr int kOffStopperDepth = 1532;
constexpr int kOffRotation = 1596;
constexpr int kOffPicture = 1600;
constexpr int kEmptyFileSize = 1604;
// The dimple block right after it.
constexpr int kOffRowCount = 1608;
// These offsets are only valid for a dimple key with exactly one row.
constexpr int kOffFirstDimpleCount = 1620;

class KeyFile : public ::testing::Test {
protected:
    // Minimal cost for the test's duration; TearDown restores Interactive so the cost setting does
    // not carry over past the test.
    void SetUp() override { vm::SetPasswordHashCost(vm::PasswordHashCost::Minimal); }
    void TearDown() override { vm::SetPasswordHashCost(vm::PasswordHashCost::Interactive); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A fresh directory per test, removed with the fixture.
    QTemporaryDir m_dir;
};

// Reads 4 little-endian bytes with no bounds check, so the offset must lie inside the array.
int32_t Int32At(const QByteArray& bytes, int offset) { return qFromLittleEndian<int32_t>(bytes.constData() + offset); }

double DoubleAt(const QByteArray& bytes, int offset) { return qFromLittleEndian<double>(bytes.constData() + offset); }

// Takes the array by value, so the caller's file stays unchanged.
QByteArray Patched(QByteArray bytes, int offset, int32_t value)
{
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // An unopenable file reads as an empty array, so comparisons still work after a failed save.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A filled key whose file stays small (for loops over every byte).
std::unique_ptr<CKey> SmallFilledKey(int type)
{
    std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
    FillEveryField(*key, type);
    // A short code list, a 64-byte picture and no password keep the file small, since the
    // truncation test loads every prefix of it.
    key->m_strCodeList = QStringLiteral("1,2,3");
    key->m_hPicture = QByteArray(64, '\x5a');
    key->m_strPassword.clear();
    return key;
}

} // namespace

TEST_F(KeyFile, EmptyKeyIsWrittenInTheVersion19Layout)
{
    CKey key;
    const QByteArray bytes = CKey::SaveToBytes(key);
    ASSERT_EQ(bytes.size(), kEmptyFileSize);
    EXPECT_EQ(Int32At(bytes, 0), 19);
    EXPECT_EQ(Int32At(bytes, 4), 0);
    // Each of the four empty texts is the marker ff fe ff followed by a one-byte length of 0.
    for (int text : {8, 12, 16, 20})
        EXPECT_EQ(bytes.mid(text, 4), QByteArray::fromHex("fffeff00")) << text;
    // 20 is the largest array length a file may give; 21 is rejected as damaged further down.
    EXPECT_EQ(Int32At(bytes, kOffArrayLength), 20);
    EXPECT_EQ(Int32At(bytes, kOffCutCount), 8);
    EXPECT_EQ(Int32At(bytes, kOffDepthCount), 4);
    EXPECT_EQ(DoubleAt(bytes, 1156), 1.0);  // first width of side A
    EXPECT_EQ(bytes.mid(1492, 6), QByteArray::fromHex("310032003300"));  // labels "123"
    EXPECT_EQ(DoubleAt(bytes, 1544), 1.0);  // extra-cut depth
    EXPECT_EQ(Int32At(bytes, 1576), 1);     // system file
    // An empty key stores rotation -1 and a picture length of 0.
    EXPECT_EQ(Int32At(bytes, kOffRotation), -1);
    EXPECT_EQ(Int32At(bytes, kOffPicture), 0);
}

TEST_F(KeyFile, TextOf300CharactersTakesTheSixteenBitLength)
{
    CKey key;
    key.m_strRemark = QString(300, u'Ж');
    const QByteArray bytes = CKey::SaveToBytes(key);
    // 300 characters don't fit the one-byte length: the ff escape is followed by a 16-bit length,
    // 2c 01 = 300, then 300 UTF-16 units of 2 bytes. That is 2 + 600 bytes beyond the 4 of an
    // empty text.
    EXPECT_EQ(bytes.size(), kEmptyFileSize + 2 + 600);
    EXPECT_EQ(bytes.mid(12, 6), QByteArray::fromHex("fffeffff2c01"));
    EXPECT_EQ(bytes.mid(18, 2), QByteArray::fromHex("1604"));  // U+0416, little-endian
}

TEST_F(KeyFile, HandheldWritesVersion17WithoutRotationAndPicture)
{
    vm::EditionScope handheld(vm::Edition::Handheld);
    CKey key;
    key.m_hPicture = QByteArray(100, 'p');
    const QByteArray bytes = CKey::SaveToBytes(key);
    // Without the rotation and the picture length the file ends at 1596, where the rotation would
    // start.
    EXPECT_EQ(bytes.size(), kEmptyFileSize - 8);
    EXPECT_EQ(Int32At(bytes, 0), 17);
}

TEST_F(KeyFile, EveryTypeRoundTripsEveryFieldButTheName)
{
    // 42 stands for a type number outside the known ones.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42}) {
        SCOPED_TRACE(type);
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
        FillEveryField(*key, type);
        // The number is set back to 42 after filling, so the unknown type is what gets saved.
        if (type == 42)
            key->m_nType = 42;
        const QString path = Path(QStringLiteral("Key %1.vif").arg(type));
        // SaveToFile returns the saved key on success and nullptr on failure.
        ASSERT_EQ(CKey::SaveToFile(path, key.get()), key.get());

        const std::unique_ptr<CKey> loaded = CKey::LoadFromFile(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(typeid(*loaded), typeid(*key));
        // The loaded name comes from the file name without its extension.
        EXPECT_EQ(loaded->m_strName, QStringLiteral("Key %1").arg(type));
        ExpectSameRecord(*key, *loaded, false, false);
        // Bittings are not stored, so every loaded bitting is 0.
        for (int i = 0; i < CKey::kMaxCuts; ++i) {
            EXPECT_EQ(loaded->m_dBittingA[i], 0.0);
            EXPECT_EQ(loaded->m_dBittingB[i], 0.0);
        }
    }
}

TEST_F(KeyFile, HandheldRoundTripKeepsAllButRotationAndPicture)
{
    vm::EditionScope handheld(vm::Edition::Handheld);
    for (int type : {0, 6, 8}) {
        SCOPED_TRACE(type);
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
        FillEveryField(*key, type);
        const std::unique_ptr<CKey> loaded = CKey::LoadFromBytes(CKey::SaveToBytes(*key));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->m_nRotation, -1);
        EXPECT_TRUE(loaded->m_hPicture.isEmpty());
        // The source is made to match what the handheld format drops, so the record comparison
        // covers everything else.
        key->m_nRotation = -1;
        key->m_hPicture.clear();
        ExpectSameRecord(*key, *loaded, true, false);
    }
}

TEST_F(KeyFile, NameIsTheFileNameWithoutTheExtension)
{
    // Only a final ".vif", in any letter case, is removed. A name without it, or with ".vifx",
    // stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"ABC.VIF", "ABC"},   {"a.b.vif", "a.b"},       {"fiv.Vif", "fiv"},
        {"vif.vif", "vif"},   {"no extension", "no extension"}, {"key.vifx", "key.vifx"},
    };
    CKey key;
    key.m_strName = QStringLiteral("stored name");
    for (const auto& [file, name] : cases) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(CKey::SaveToFile(Path(file), &key));
        const std::unique_ptr<CKey> loaded = CKey::LoadFromFile(Path(file));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->m_strName, name);
    }
    // Bytes carry no file name, so the stored name survives.
    const std::unique_ptr<CKey> fromBytes = CKey::LoadFromBytes(CKey::SaveToBytes(key));
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->m_strName, "stored name");
}

TEST_F(KeyFile, MissingFileGivesNoKey)
{
    EXPECT_FALSE(CKey::LoadFromFile(Path("missing.vif")));
    // A directory is not a key file.
    EXPECT_FALSE(CKey::LoadFromFile(m_dir.path()));
    CKey key;
    // A missing folder and a null key both give nullptr.
    EXPECT_EQ(CKey::SaveToFile(Path("no such folder/key.vif"), &key), nullptr);
    EXPECT_EQ(CKey::SaveToFile(Path("key.vif"), nullptr), nullptr);
}

TEST_F(KeyFile, FailedSaveKeepsTheOldFile)
{
    CKey old;
    old.m_strRemark = QStringLiteral("the old file");
    const QString path = Path("key.vif");
    ASSERT_TRUE(CKey::SaveToFile(path, &old));
    const QByteArray before = ReadFile(path);

    CKey bigger;
    // 64 KiB of picture is far past the 4096-byte limit set below.
    bigger.m_hPicture = QByteArray(64 * 1024, 'x');
    // A file size limit below the new file makes the write fail half way.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, crossing the size limit makes the write fail with an error instead of
    // killing the test process.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    CKey* result = CKey::SaveToFile(path, &bigger);
    // The limit and handler are restored before any expectation, so a failure cannot leave them in
    // place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, nullptr);
    // The old file must be byte for byte unchanged, and no partial or temporary file may be left
    // beside it.
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"key.vif"});
}

TEST_F(KeyFile, SingleSidedLaserKeyTurnsStopperDepth0Into1)
{
    CKeyLaserSingle key;
    key.m_dStopperDepth = 0.0;
    const QByteArray bytes = CKey::SaveToBytes(key);
    // The file stores the 0, while the key object reads 1 after the save, and loading also gives
    // 1.
    EXPECT_EQ(DoubleAt(bytes, kOffStopperDepth), 0.0);
    EXPECT_EQ(key.m_dStopperDepth, 1.0);
    const std::unique_ptr<CKey> loaded = CKey::LoadFromBytes(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_dStopperDepth, 1.0);

    CKey plain;  // another type keeps its 0
    // Type 2 gets no such change, so its stopper depth stays 0.
    plain.m_nType = 2;
    const std::unique_ptr<CKey> other = CKey::LoadFromBytes(CKey::SaveToBytes(plain));
    EXPECT_EQ(other->m_dStopperDepth, 0.0);
}

// --- Files of older versions -------------------------------------------------

TEST_F(KeyFile, LegacyVersionsReadTheOldLayout)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        std::unique_ptr<CKey> source = CKey::CreateKeyOfType(0);
        FillEveryField(*source, 3);
        source->m_nCutCount = 12;
        source->m_dThickness = 2.0;
        source->m_dCuttingDepth = 1.2;
        source->m_dWidthA[0] = 1.7;
        source->m_nFourthCodeFrom = 77;
        source->m_nFourthCodeTo = 78;

        const std::unique_ptr<CKey> key = CKey::LoadFromBytes(WriteKeyFile(*source, version));
        ASSERT_TRUE(key);
        EXPECT_EQ(key->m_strRemark, source->m_strRemark);
        EXPECT_EQ(key->m_strPassword, source->m_strPassword);
        EXPECT_EQ(key->m_nCutCount, 12);
        EXPECT_EQ(key->m_nDepthCount, source->m_nDepthCount);
        for (int i = 0; i < CKey::kMaxCuts; ++i) {
            SCOPED_TRACE(i);
            // The old layout only holds cut-count entries, here 12. Later entries keep 0, or the
            // default width 1.0. Both sides' widths read 1.7 from the single stored width.
            const bool inFile = i < 12;
            EXPECT_EQ(key->m_dPositionA[i], inFile ? source->m_dPositionA[i] : 0.0);
            EXPECT_EQ(key->m_dPositionB[i], inFile ? source->m_dPositionB[i] : 0.0);
            EXPECT_EQ(key->m_dDepthB[i], inFile ? source->m_dDepthB[i] : 0.0);
            EXPECT_EQ(key->m_dWidthA[i], inFile ? 1.7 : 1.0);
            EXPECT_EQ(key->m_dWidthB[i], inFile ? 1.7 : 1.0);
        }
        EXPECT_EQ(key->m_nTrunkCodeTo, source->m_nTrunkCodeTo);
        // The fourth code exists in version 2 files only.
        EXPECT_EQ(key->m_nFourthCodeFrom, version == 2 ? 77 : 0);
        EXPECT_EQ(key->m_nFourthCodeTo, version == 2 ? 78 : 0);
        EXPECT_EQ(key->m_strFixedDepthMask, source->m_strFixedDepthMask);
        EXPECT_EQ(key->m_dBladeWidth2, source->m_dBladeWidth2);
        EXPECT_TRUE(key->m_dExtraShape == source->m_dExtraShape);
        // 2.0 + 0.5, whatever cutting depth was written.
        EXPECT_EQ(key->m_dCuttingDepth, 2.5);  // flat keys: thickness + 0.5
        // Nothing later than the cutting depth is in the file.
        EXPECT_EQ(key->m_dGrooveWidth, 0.0);
        EXPECT_EQ(key->m_nReserved1, 0);
        EXPECT_EQ(key->m_strPresetCode, "");
        EXPECT_EQ(key->m_dTipDistance, 0.0);
        EXPECT_EQ(key->m_bSystemFile, 0);
        EXPECT_EQ(key->m_szDepthLabels[9], u'A');
    }
}

TEST_F(KeyFile, CuttingDepthCorrections)
{
    struct Case {
        int version;
        int type;
        double thickness;
        double cuttingDepth;
        double expected;
    };
    const Case cases[] = {
        {2, 0, 2.0, 1.2, 2.5},  // legacy flat: thickness + 0.5 whatever was read
        {1, 1, 2.0, 0.0, 2.5},
        {2, 2, 2.0, 0.0, 1.0},  // legacy other types: 0 becomes 1.0
        {2, 2, 2.0, 1.2, 1.2},
        {3, 0, 2.0, 1.2, 1.2},  // version 3 keeps what was read
        {3, 0, 2.0, 0.0, 2.5},  // ... but 0 becomes thickness + 0.5 for flat keys
        {3, 1, 0.8, 0.0, 3.5},  // with the corrected thickness
        {19, 4, 2.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " type " << c.type);
        std::unique_ptr<CKey> source = CKey::CreateKeyOfType(c.type);
        source->m_dThickness = c.thickness;
        source->m_dCuttingDepth = c.cuttingDepth;
        const std::unique_ptr<CKey> key = CKey::LoadFromBytes(WriteKeyFile(*source, c.version));
        ASSERT_TRUE(key);
        EXPECT_EQ(key->m_dCuttingDepth, c.expected);
    }
}

TEST_F(KeyFile, ThicknessBelow1BecomesThreeFromVersion3)
{
    // Versions 1 and 2 keep a thickness below 1; from version 3 on it becomes 3.0.
    const std::pair<int, double> cases[] = {{1, 0.8}, {2, 0.8}, {3, 3.0}, {12, 3.0}, {19, 3.0}};
    for (const auto& [version, expected] : cases) {
        SCOPED_TRACE(version);
        CKey source;
        source.m_dThickness = 0.8;
        const std::unique_ptr<CKey> key = CKey::LoadFromBytes(WriteKeyFile(source, version));
        ASSERT_TRUE(key);
        EXPECT_EQ(key->m_dThickness, expected);
    }
}

// The rule is for a thickness a file left unset; a tubular key's wall is
// thinner than 1 mm and its file's value is what its job sends.
TEST_F(KeyFile, ATubularWallThinnerThan1IsKept)
{
    struct Case {
        int type;
        int version;
        double written;
        double expected;
    };
    // A tubular key keeps any positive thickness, even below 1. Zero or negative becomes 3.0, as
    // it does for other types.
    const Case cases[] = {
        {CKey::TypeTubular, 19, 0.85, 0.85},
        {CKey::TypeTubular, 3, 0.1, 0.1},
        {CKey::TypeTubular, 19, 0.0, 3.0},   // unset
        {CKey::TypeTubular, 19, -0.5, 3.0},
        {CKey::TypeBitDouble, 19, 0.85, 3.0},
        {CKey::TypeTibbe, 19, 0.85, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " version " << c.version << " thickness " << c.written);
        std::unique_ptr<CKey> source = CKey::CreateKeyOfType(c.type);
        source->m_dThickness = c.written;
        const std::unique_ptr<CKey> key = CKey::LoadFromBytes(WriteKeyFile(*source, c.version));
        ASSERT_TRUE(key);
        EXPECT_EQ(key->m_dThickness, c.expected);
    }
}

TEST_F(KeyFile, GrooveWidthFromVersion4)
{
    struct Case {
        int version;
        int type;
        double written;
        double expected;
    };
    // A version-3 file has no groove width, so the value depends only on the type. Version 4 reads
    // it, and turns a 0 into 3.2.
    const Case cases[] = {
        {3, 0, 2.0, 0.0},  // not in the file: the default
        {3, 5, 2.0, 3.2},  // not in the file: the factory preset
        {3, 8, 2.0, 4.0},  // not in the file: the tubular default
        {4, 0, 0.0, 3.2},  // 0 read becomes 3.2
        {4, 0, 2.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " type " << c.type);
        CKey source;
        source.m_nType = c.type;
        source.m_dGrooveWidth = c.written;
        const std::unique_ptr<CKey> key = CKey::LoadFromBytes(WriteKeyFile(source, c.version));
        ASSERT_TRUE(key);
        EXPECT_EQ(key->m_dGrooveWidth, c.expected);
    }
}

TEST_F(KeyFile, Version6KeepsTheDefaultsOfLaterItems)
{
    std::unique_ptr<CKey> source = CKey::CreateKeyOfType(2);
    FillEveryField(*source, 6);
    source->m_dGrooveWidth = 0.0;
    source->m_dThickness = 0.8;
    const std::unique_ptr<CKey> key = CKey::LoadFromBytes(WriteKeyFile(*source, 6));
    ASSERT_TRUE(key);
    // Items of versions 4 to 6 are read (and corrected).
    EXPECT_EQ(key->m_dThickness, 3.0);
    EXPECT_EQ(key->m_dGrooveWidth, 3.2);
    EXPECT_EQ(key->m_nReserved1, source->m_nReserved1);
    EXPECT_EQ(key->m_nReserved2, source->m_nReserved2);
    EXPECT_EQ(key->m_nReserved4, source->m_nReserved4);
    EXPECT_EQ(key->m_nDimensionRows, source->m_nDimensionRows);
    EXPECT_TRUE(key->m_dDimensions == source->m_dDimensions);
    EXPECT_TRUE(key->m_dWidthB == source->m_dWidthB);
    EXPECT_EQ(key->m_strCodeList, source->m_strCodeList);
    EXPECT_EQ(key->m_strMemoPicture, source->m_strMemoPicture);
    // Later items keep their defaults.
    const CKey defaults;
    EXPECT_EQ(key->m_dTipDistance, 0.0);
    EXPECT_TRUE(key->m_szDepthLabels == defaults.m_szDepthLabels);
    EXPECT_EQ(key->m_dStopperDepth, 0.0);
    EXPECT_EQ(key->m_bExtraCut, 0);
    EXPECT_EQ(key->m_dExtraCutDepth, 1.0);
    EXPECT_EQ(key->m_dExtraCutLength, 4.0);
    EXPECT_EQ(key->m_dThickness2, 0.0);
    EXPECT_EQ(key->m_dThickness3, 0.0);
    EXPECT_EQ(key->m_bSystemFile, 0);
    EXPECT_EQ(key->m_nStopperChoice, -1);
    EXPECT_EQ(key->m_nClampChoice, -1);
    EXPECT_EQ(key->m_dValetDepth, 0.0);
    EXPECT_EQ(key->m_nRotation, -1);
    EXPECT_TRUE(key->m_hPicture.isEmpty());
}

TEST_F(KeyFile, TipDistanceOf0IsCorrectedFromVersion7)
{
    struct Case {
        int version;
        int type;
        int alignment;
        double written;
        double expected;
    };
    // From version 7 a zero tip distance is corrected according to type and alignment: type 5 with
    // alignment 1 keeps 0, alignment 0 gives 5.0, and the other listed cases give 2.5. Nonzero
    // values are kept, and a version-6 file reads 0 whatever was written.
    const Case cases[] = {
        {8, 5, 1, 0.0, 0.0},  // tip-aligned single-inside laser keeps 0
        {8, 4, 1, 0.0, 2.5},
        {8, 0, 0, 0.0, 5.0},  // shoulder-aligned, any type
        {8, 5, 0, 0.0, 5.0},
        {8, 4, 1, 1.25, 1.25},
        {7, 2, 2, 0.0, 2.5},
        {6, 4, 1, 7.0, 0.0},  // not in a version-6 file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " type " << c.type << " alignment " << c.alignment);
        CKey source;
        source.m_nType = c.type;
        source.m_nAlignment = c.alignment;
        source.m_dTipDistance = c.written;
        const std::unique_ptr<CKey> key = CKey::LoadFromBytes(WriteKeyFile(source, c.version));
        ASSERT_TRUE(key);
        EXPECT_EQ(key->m_dTipDistance, c.expected);
    }
}

TEST_F(KeyFile, EachVersionAddsItsItems)
{
    std::unique_ptr<CKey> source = CKey::CreateKeyOfType(0);
    FillEveryField(*source, 8);
    source->m_bSystemFile = 1;
    struct Case {
        int version;
        bool labels, stopper, extraCut, thicknesses, systemFile, stopperChoice, clampChoice, valet, rotation, picture;
    };
    // Each row lists which item groups a file of that version carries. Version 8 has only the
    // labels, 12 and 14 add the stopper through the system flag, 16 adds the stopper and clamp
    // choices, 18 adds the valet depth and rotation, and 19 adds the picture.
    const Case cases[] = {
        {8, true, false, false, false, false, false, false, false, false, false},
        {12, true, true, true, true, true, false, false, false, false, false},
        {14, true, true, true, true, true, false, false, false, false, false},
        {16, true, true, true, true, true, true, true, false, false, false},
        {18, true, true, true, true, true, true, true, true, true, false},
        {19, true, true, true, true, true, true, true, true, true, true},
    };
    const CKey d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::unique_ptr<CKey> key = CKey::LoadFromBytes(WriteKeyFile(*source, c.version));
        ASSERT_TRUE(key);
        const CKey& s = *source;
        EXPECT_TRUE(key->m_szDepthLabels == (c.labels ? s : d).m_szDepthLabels);
        EXPECT_EQ(key->m_dStopperDepth, (c.stopper ? s : d).m_dStopperDepth);
        EXPECT_EQ(key->m_dExtraCutDepth, (c.extraCut ? s : d).m_dExtraCutDepth);
        // A value of 0 means the second thickness was not read; isinf means it came from the
        // filled source.
        EXPECT_EQ(std::isinf(key->m_dThickness2), c.thicknesses);
        EXPECT_EQ(key->m_bSystemFile, c.systemFile ? 1 : 0);
        EXPECT_EQ(key->m_nStopperChoice, (c.stopperChoice ? s : d).m_nStopperChoice);
        EXPECT_EQ(key->m_nClampChoice, (c.clampChoice ? s : d).m_nClampChoice);
        EXPECT_EQ(key->m_dValetDepth, (c.valet ? s : d).m_dValetDepth);
        EXPECT_EQ(key->m_nRotation, (c.rotation ? s : d).m_nRotation);
        EXPECT_EQ(key->m_hPicture, (c.picture ? s : d).m_hPicture);
    }
}

TEST_F(KeyFile, Version12ReadsTheSystemFileFlagAsStored)
{
    for (int flag : {0, 1}) {
        CKey source;
        source.m_bSystemFile = flag;
        EXPECT_EQ(CKey::LoadFromBytes(WriteKeyFile(source, 12))->m_bSystemFile, flag);
        // Below version 12 the flag is always read as 0.
        EXPECT_EQ(CKey::LoadFromBytes(WriteKeyFile(source, 11))->m_bSystemFile, 0);
    }
}

TEST_F(KeyFile, LaterVersionLoadsAsFarAsVersion19Goes)
{
    std::unique_ptr<CKey> source = CKey::CreateKeyOfType(7);
    FillEveryField(*source, 2);
    // Version 23 and trailing bytes: the loader reads the version-19 layout and ignores everything
    // after it.
    QByteArray bytes = Patched(CKey::SaveToBytes(*source), 0, 23);
    bytes.append("items of a later version");
    const std::unique_ptr<CKey> key = CKey::LoadFromBytes(bytes);
    ASSERT_TRUE(key);
    ExpectSameRecord(*source, *key, true, false);
}

TEST_F(KeyFile, DimpleBlockFollowsTheLastItemOfTheFilesVersion)
{
    CKeyDimple source;
    FillEveryField(source, 4);
    for (int version : {2, 12, 18, 19}) {
        SCOPED_TRACE(version);
        const std::unique_ptr<CKey> key = CKey::LoadFromBytes(WriteKeyFile(source, version));
        ASSERT_TRUE(key);
        const auto* dimple = dynamic_cast<const CKeyDimple*>(key.get());
        ASSERT_TRUE(dimple);
        // The dimple data loads whatever the version, because it is read after whatever item ends
        // that version's layout.
        EXPECT_EQ(dimple->m_nRowCount, 5);
        EXPECT_TRUE(dimple->m_dDimpleBitting == source.m_dDimpleBitting);
        EXPECT_TRUE(dimple->m_szRowLabels == source.m_szRowLabels);
        EXPECT_TRUE(dimple->m_dRowDepth == source.m_dRowDepth);
    }
}

TEST_F(KeyFile, DimpleRowsNotInTheFileKeepTheirDefaults)
{
    CKeyDimple source;
    source.m_nRowCount = 1;
    source.m_nDimpleCount[0] = 2;
    source.m_dDimpleBitting[0][0] = 3.0;
    source.m_dDimpleBitting[0][1] = 1.0;
    const std::unique_ptr<CKey> key = CKey::LoadFromBytes(CKey::SaveToBytes(source));
    const auto* dimple = dynamic_cast<const CKeyDimple*>(key.get());
    ASSERT_TRUE(dimple);
    EXPECT_EQ(dimple->m_dDimpleBitting[0][0], 3.0);
    // Entries beyond the stored counts keep the values a new dimple key starts with.
    EXPECT_EQ(dimple->m_dDimpleBitting[0][2], 51.0);
    EXPECT_EQ(dimple->m_dDimpleBitting[1][0], 49.0);
}

TEST_F(KeyFile, HandheldReadsNoFurtherThanVersion17)
{
    std::unique_ptr<CKey> source = CKey::CreateKeyOfType(3);
    FillEveryField(*source, 5);
    const QByteArray desktopFile = CKey::SaveToBytes(*source);
    // The file is written by the desktop edition and then read by the handheld one.
    vm::EditionScope handheld(vm::Edition::Handheld);
    const std::unique_ptr<CKey> key = CKey::LoadFromBytes(desktopFile);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->m_dValetDepth, source->m_dValetDepth);
    // The rotation and picture are not read, and keep their defaults.
    EXPECT_EQ(key->m_nRotation, -1);
    EXPECT_TRUE(key->m_hPicture.isEmpty());
}

TEST_F(KeyFile, HandheldRefusesDimpleFilesAboveVersion17)
{
    CKeyDimple source;
    FillEveryField(source, 1);
    vm::EditionScope handheld(vm::Edition::Handheld);
    // The handheld edition accepts dimple files up to version 17 and rejects versions 18 and 19.
    for (int version : {12, 17})
        EXPECT_TRUE(CKey::LoadFromBytes(WriteKeyFile(source, version))) << version;
    for (int version : {18, 19})
        EXPECT_FALSE(CKey::LoadFromBytes(WriteKeyFile(source, version))) << version;
    // Other key types of those versions still load.
    CKey flat;
    EXPECT_TRUE(CKey::LoadFromBytes(WriteKeyFile(flat, 19)));
}

// --- Damaged files -------------------------------------------------------

TEST_F(KeyFile, FilesBreakingALimitAreDamaged)
{
    CKey plain;
    const QByteArray good = CKey::SaveToBytes(plain);
    CKeyDimple dimple;
    dimple.m_nRowCount = 1;
    dimple.m_nDimpleCount[0] = 1;
    const QByteArray goodDimple = CKey::SaveToBytes(dimple);
    ASSERT_TRUE(CKey::LoadFromBytes(good));
    ASSERT_TRUE(CKey::LoadFromBytes(goodDimple));
    ASSERT_EQ(Int32At(goodDimple, kOffRowCount), 1);
    ASSERT_EQ(Int32At(goodDimple, kOffFirstDimpleCount), 1);

    struct Case {
        const char* what;
        // A reference is enough, since good and goodDimple outlive the case table.
        const QByteArray& file;
        int offset;
        int32_t value;
    };
    // Limits checked: version above 0; array length, cut count and depth count 0..20; dimension
    // rows 0..32; a picture length that is non-negative and within the remaining bytes; dimple
    // rows 0..5; dimples and row depths per row 0..20.
    const Case cases[] = {
        {"version 0", good, 0, 0},
        {"negative version", good, 0, -3},
        {"array length 21", good, kOffArrayLength, 21},
        {"negative array length", good, kOffArrayLength, -1},
        {"cut count 21", good, kOffCutCount, 21},
        {"negative cut count", good, kOffCutCount, -1},
        {"depth count 21", good, kOffDepthCount, 21},
        {"negative depth count", good, kOffDepthCount, -2},
        {"dimension rows 33", good, kOffDimensionRows, 33},
        {"negative dimension rows", good, kOffDimensionRows, -1},
        {"negative picture size", good, kOffPicture, -1},
        {"picture beyond the end", good, kOffPicture, 1},
        {"huge picture", good, kOffPicture, INT32_MAX},
        {"6 dimple rows", goodDimple, kOffRowCount, 6},
        {"negative dimple rows", goodDimple, kOffRowCount, -1},
        {"21 dimples", goodDimple, kOffFirstDimpleCount, 21},
        {"negative dimples", goodDimple, kOffFirstDimpleCount, INT32_MIN},
        {"21 row depths", goodDimple, kOffFirstDimpleCount + 4 + 24, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(CKey::LoadFromBytes(Patched(c.file, c.offset, c.value)));
    }
    // Within the limits the same items load.
    EXPECT_TRUE(CKey::LoadFromBytes(Patched(good, kOffCutCount, 20)));
    EXPECT_TRUE(CKey::LoadFromBytes(Patched(good, kOffDimensionRows, 32)));
    EXPECT_TRUE(CKey::LoadFromBytes(Patched(goodDimple, kOffRowCount, 0)));
}

TEST_F(KeyFile, TextLengthsBeyondTheEndAreDamaged)
{
    // Version 19 (0x13) and a zero int, followed by a first text whose length goes past the 4
    // bytes "abcd" that follow. Even "05" asks for 5.
    const QByteArray head = QByteArray::fromHex("13000000" "00000000");
    const QByteArray lengths[] = {
        QByteArray::fromHex("05"),                       // 5 single-byte characters
        QByteArray::fromHex("ff0001"),                   // 256 single-byte characters
        QByteArray::fromHex("ffffffffffff7f"),           // 2^31 - 1 single-byte characters
        QByteArray::fromHex("fffeff05"),                 // 5 UTF-16 characters
        QByteArray::fromHex("fffeffffffffffffffff"),     // 2^32 - 1 UTF-16 characters
    };
    for (const QByteArray& length : lengths) {
        SCOPED_TRACE(length.toHex().constData());
        EXPECT_FALSE(CKey::LoadFromBytes(head + length + "abcd"));
    }
}

TEST_F(KeyFile, EveryTruncationIsDamaged)
{
    // Current, version-1 and version-12 files of four key types.
    std::vector<QByteArray> files;
    for (int type : {0, 3, 6, 8}) {
        const std::unique_ptr<CKey> key = SmallFilledKey(type);
        files.push_back(CKey::SaveToBytes(*key));
        files.push_back(WriteKeyFile(*key, 1));
        files.push_back(WriteKeyFile(*key, 12));
    }
    for (const QByteArray& file : files) {
        ASSERT_TRUE(CKey::LoadFromBytes(file));
        // Every shorter prefix, from 0 bytes up, must fail. ASSERT stops at the first failure so
        // the output does not fill with repeats.
        for (qsizetype size = 0; size < file.size(); ++size)
            ASSERT_FALSE(CKey::LoadFromBytes(file.left(size))) << "size " << size << " of " << file.size();
    }
}
