/*
 * Writes key files item by item in each version's layout, without going through CKey's own saver,
 * fills keys with a value of their own in every field, and compares two keys field by field.
 * WriteKeyFile sends versions up to 2 to Legacy and the rest to Current, then appends DimpleBlock
 * for dimple keys. Current writes the items of version 3 and then adds each later version's items
 * in rising order, so a file of version n holds every item of version n-1 plus that version's
 * items at the end. FillEveryField draws most doubles from one counter and hands dimple keys on to
 * FillDimpleData. ExpectSameRecord compares doubles by their bit patterns, so NaN, infinities and
 * denormals must come back exactly.
 */
#include "tests/keymodel/keyfixtures.h"

#include "keymodel/keydimple.h"
#include "platform/bytestream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vm::test {
namespace {

// Writes the first n entries of v in order; n must not exceed the length of the array behind v.
void Doubles(ByteWriter& w, const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        w.WriteF64(v[i]);
}

// The block opens with the fixed value 14 and the row count. Then each row writes its Y, its
// dimples, its depths with their labels, and its bitting. Only the counted dimples and depths are
// written, so each count must stay within its array's size.
void DimpleBlock(ByteWriter& w, const CKeyDimple& k)
{
    w.WriteI32(14);
    w.WriteI32(k.m_nRowCount);
    for (int r = 0; r < k.m_nRowCount; ++r) {
        w.WriteF64(k.m_dRowY[r]);
        w.WriteI32(k.m_nDimpleCount[r]);
        for (int j = 0; j < k.m_nDimpleCount[r]; ++j) {
            w.WriteF64(k.m_dDimplePos[r][j]);
            w.WriteF64(k.m_dDimpleDiameter[r][j]);
            w.WriteF64(k.m_dDimpleLength[r][j]);
        }
        w.WriteI32(k.m_nRowDepthCount[r]);
        for (int d = 0; d < k.m_nRowDepthCount[r]; ++d) {
            w.WriteF64(k.m_dRowDepth[r][d]);
            w.WriteChar16(k.m_szRowLabels[r][d]);
        }
        // The bitting goes last in the row, one value for each dimple written above.
        Doubles(w, k.m_dDimpleBitting[r].data(), k.m_nDimpleCount[r]);
    }
}

// Arrays of 12 and no tip opening. The slot that later versions use for m_dTipOpening holds the
// width of side A's first cut instead, and only version 2 appends the fourth code range.
void Legacy(ByteWriter& w, const CKey& k, int version)
{
    w.WriteI32(version);
    w.WriteI32(k.m_nType);
    w.WriteArchiveText(k.m_strName);
    w.WriteArchiveText(k.m_strRemark);
    w.WriteArchiveText(k.m_strNotice);
    w.WriteArchiveText(k.m_strPassword);
    w.WriteI32(k.m_nSideMode);
    w.WriteI32(k.m_nAlignment);
    w.WriteI32(k.m_nCutCount);
    Doubles(w, k.m_dPositionA.data(), 12);
    Doubles(w, k.m_dPositionB.data(), 12);
    w.WriteI32(k.m_nDepthCount);
    Doubles(w, k.m_dDepthA.data(), 12);
    Doubles(w, k.m_dDepthB.data(), 12);
    for (int32_t v : {k.m_nDoorCodeFrom, k.m_nDoorCodeTo, k.m_nIgnitionCodeFrom, k.m_nIgnitionCodeTo,
                      k.m_nTrunkCodeFrom, k.m_nTrunkCodeTo})
        w.WriteI32(v);
    w.WriteF64(k.m_dBladeWidth);
    w.WriteF64(k.m_dThickness);
    w.WriteF64(k.m_dWidthA[0]);
    w.WriteI32(k.m_nReserved3);
    w.WriteF64(k.m_dLaserSingleValue);
    w.WriteF64(k.m_dBladeWidth2);
    w.WriteI32(k.m_nExtraShapeCount);
    Doubles(w, k.m_dExtraShape.data(), 12);
    w.WriteArchiveText(k.m_strFixedDepthMask);
    w.WriteF64(k.m_dCuttingDepth);
    // Version 1 ends with the cutting depth.
    if (version == 2) {
        w.WriteI32(k.m_nFourthCodeFrom);
        w.WriteI32(k.m_nFourthCodeTo);
    }
}

// Every later version writes the arrays with 20 entries and all eight code values. Each version
// check below adds that version's items behind everything older, so the order of these blocks is
// the file layout.
void Current(ByteWriter& w, const CKey& k, int version)
{
    w.WriteI32(version);
    w.WriteI32(k.m_nType);
    w.WriteArchiveText(k.m_strName);
    w.WriteArchiveText(k.m_strRemark);
    w.WriteArchiveText(k.m_strNotice);
    w.WriteArchiveText(k.m_strPassword);
    w.WriteI32(k.m_nSideMode);
    w.WriteI32(k.m_nAlignment);
    // Written before the cut count; the position, depth and width arrays below each have 20
    // entries.
    w.WriteI32(20);
    w.WriteI32(k.m_nCutCount);
    Doubles(w, k.m_dPositionA.data(), 20);
    Doubles(w, k.m_dPositionB.data(), 20);
    w.WriteI32(k.m_nDepthCount);
    Doubles(w, k.m_dDepthA.data(), 20);
    Doubles(w, k.m_dDepthB.data(), 20);
    for (int32_t v : {k.m_nDoorCodeFrom, k.m_nDoorCodeTo, k.m_nIgnitionCodeFrom, k.m_nIgnitionCodeTo,
                      k.m_nTrunkCodeFrom, k.m_nTrunkCodeTo, k.m_nFourthCodeFrom, k.m_nFourthCodeTo})
        w.WriteI32(v);
    w.WriteF64(k.m_dBladeWidth);
    w.WriteF64(k.m_dThickness);
    w.WriteF64(k.m_dTipOpening);
    w.WriteI32(k.m_nReserved3);
    w.WriteF64(k.m_dLaserSingleValue);
    w.WriteF64(k.m_dBladeWidth2);
    w.WriteI32(k.m_nExtraShapeCount);
    Doubles(w, k.m_dExtraShape.data(), 12);
    w.WriteArchiveText(k.m_strFixedDepthMask);
    w.WriteF64(k.m_dCuttingDepth);
    if (version >= 4)
        w.WriteF64(k.m_dGrooveWidth);
    if (version >= 5) {
        w.WriteI32(k.m_nReserved2);
        w.WriteI32(k.m_nReserved1);
    }
    if (version >= 6) {
        w.WriteI32(k.m_nReserved4);
        w.WriteI32(k.m_nDimensionRows);
        Doubles(w, k.m_dDimensions.data(), 32);
        w.WriteArchiveText(k.m_strPresetCode);
        Doubles(w, k.m_dWidthA.data(), 20);
        Doubles(w, k.m_dWidthB.data(), 20);
        w.WriteArchiveText(k.m_strCodeList);
        w.WriteArchiveText(k.m_strMemoPicture);
    }
    if (version >= 7)
        w.WriteF64(k.m_dTipDistance);
    // One char16_t for each entry of m_szDepthLabels, whatever the depth count.
    if (version >= 8)
        for (char16_t c : k.m_szDepthLabels)
            w.WriteChar16(c);
    if (version >= 9)
        w.WriteF64(k.m_dStopperDepth);
    if (version >= 10) {
        w.WriteI32(k.m_bExtraCut);
        w.WriteF64(k.m_dExtraCutDepth);
        w.WriteF64(k.m_dExtraCutLength);
    }
    if (version >= 11) {
        w.WriteF64(k.m_dThickness2);
        w.WriteF64(k.m_dThickness3);
    }
    if (version >= 12)
        w.WriteI32(k.m_bSystemFile);
    // Nothing is added for versions 13 and 14, so a file of version 13 or 14 is laid out like one
    // of version 12.
    if (version >= 15)
        w.WriteI32(k.m_nStopperChoice);
    if (version >= 16)
        w.WriteI32(k.m_nClampChoice);
    if (version >= 17)
        w.WriteF64(k.m_dValetDepth);
    if (version >= 18)
        w.WriteI32(k.m_nRotation);
    if (version >= 19) {
        // The picture is stored as an int32 size followed by that many raw bytes.
        w.WriteI32(static_cast<int32_t>(k.m_hPicture.size()));
        w.WriteBytes(k.m_hPicture);
    }
}

// Appends piece until length is reached and then cuts off the surplus. For "12," with 70000, 23334
// copies give 70002 characters, which are cut to 70000.
QString Repeat(const QString& piece, int length)
{
    QString s;
    while (s.size() < length)
        s += piece;
    s.truncate(length);
    return s;
}

// Comparing bit patterns makes NaN equal to itself and tells -0.0 from 0.0. An index of -1 marks a
// single field rather than an array entry.
void ExpectSameDouble(double a, double b, const char* what, int index = -1)
{
    EXPECT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b)) << what << "[" << index << "]: " << a << " vs " << b;
}

template <size_t N>
void ExpectSameDoubles(const std::array<double, N>& a, const std::array<double, N>& b, const char* what)
{
    for (size_t i = 0; i < N; ++i)
        ExpectSameDouble(a[i], b[i], what, static_cast<int>(i));
}

} // namespace

QByteArray WriteKeyFile(const CKey& key, int version)
{
    ByteWriter w;
    // Any version of 2 or less, including 0 and negative ones, takes the old layout.
    if (version <= 2)
        Legacy(w, key, version);
    else
        Current(w, key, version);
    // Keys that are not dimple keys end with the record.
    if (const auto* dimple = dynamic_cast<const CKeyDimple*>(&key))
        DimpleBlock(w, *dimple);
    return w.Take();
}

void FillEveryField(CKey& k, int seed)
{
    const double s = seed;
    // Each call returns seed * 1000 plus the next multiple of 0.25. For seed 3 the calls return
    // 3000.25, 3000.5, 3000.75 and so on, so moving a call moves every later value.
    auto next = [n = 0, s]() mutable { return s * 1000.0 + 0.25 * ++n; };
    k.m_strName = QStringLiteral("钥匙 %1").arg(seed);
    k.m_strRemark = Repeat(QStringLiteral("备注 Bemerkung ключ 🔑 "), 300);
    k.m_strNotice = QStringLiteral("트렁크 핀: %1").arg(seed);
    k.m_strPassword = QStringLiteral("pässwörd%1").arg(seed);
    k.m_nReserved1 = -7 - seed;
    k.m_nReserved2 = 123456 + seed;
    k.m_nAlignment = seed % 2;
    k.m_nSideMode = seed % 4;
    // 20, 19 or 18 cuts, by seed modulo 3.
    k.m_nCutCount = 20 - seed % 3;
    // The six arrays are filled whole, one after another, including the entries past the cut
    // count.
    for (auto* a : {&k.m_dPositionA, &k.m_dPositionB, &k.m_dWidthA, &k.m_dWidthB, &k.m_dDepthA, &k.m_dDepthB})
        for (double& v : *a)
            v = next();
    // 17 to 20 depths.
    k.m_nDepthCount = 17 + seed % 4;
    for (int i = 0; i < CKey::kMaxDepths; ++i)
        k.m_szDepthLabels[i] = static_cast<char16_t>(u'가' + seed * 20 + i);
    k.m_nReserved3 = INT32_MIN;
    k.m_dBladeWidth = next();
    k.m_dBladeWidth2 = next();
    k.m_dThickness = 1.0;  // the lowest thickness that is not corrected
    // The negated counter value makes this field negative.
    k.m_dCuttingDepth = -next();
    k.m_dGrooveWidth = next();
    // NaN, infinities, the largest double, 1e300 and the smallest denormal are set so that a save
    // and load must keep them bit for bit.
    k.m_dTipOpening = std::numeric_limits<double>::quiet_NaN();
    k.m_dLaserSingleValue = std::numeric_limits<double>::infinity();
    k.m_dStopperDepth = next();
    k.m_dTipDistance = -std::numeric_limits<double>::max();
    k.m_bExtraCut = 1;
    k.m_dExtraCutDepth = next();
    k.m_dExtraCutLength = 1e300;
    k.m_dThickness2 = -std::numeric_limits<double>::infinity();
    k.m_dThickness3 = std::numeric_limits<double>::denorm_min();
    k.m_nDoorCodeFrom = 1 + seed;
    k.m_nDoorCodeTo = 2 + seed;
    k.m_nIgnitionCodeFrom = 3 + seed;
    k.m_nIgnitionCodeTo = 4 + seed;
    k.m_nTrunkCodeFrom = 5 + seed;
    k.m_nTrunkCodeTo = 6 + seed;
    k.m_nFourthCodeFrom = -5000;
    k.m_nFourthCodeTo = INT32_MAX;
    // A negative count is kept as it stands.
    k.m_nExtraShapeCount = -3;
    for (double& v : k.m_dExtraShape)
        v = next();
    k.m_nReserved4 = 99;
    k.m_nDimensionRows = 32;
    for (double& v : k.m_dDimensions)
        v = next();
    k.m_strFixedDepthMask = QStringLiteral("__5_Ä_");
    k.m_strPresetCode = QStringLiteral("1234-4321");
    // Past 0xFFFE code units the length takes its 32-bit form.
    k.m_strCodeList = Repeat(QStringLiteral("12,"), 70000 + seed);
    k.m_strMemoPicture = QStringLiteral("图片%1").arg(seed);
    k.m_bSystemFile = 0;
    k.m_nStopperChoice = 2 + seed;
    k.m_nClampChoice = 3 + seed;
    k.m_nRotation = 1;
    k.m_hPicture = QByteArray(1000 + seed, '\0');
    // Each byte is i * 7 + seed cut to a char, so the values wrap every 256.
    for (int i = 0; i < k.m_hPicture.size(); ++i)
        k.m_hPicture[i] = static_cast<char>(i * 7 + seed);
    for (double& v : k.m_dBittingA)
        v = 2.5;
    for (double& v : k.m_dBittingB)
        v = 3.0;
    k.m_dValetDepth = next();
    // Only dimple keys get the rows, dimples and depths.
    if (auto* dimple = dynamic_cast<CKeyDimple*>(&k))
        FillDimpleData(*dimple, seed);
}

void FillDimpleData(CKeyDimple& k, int seed)
{
    // One running value starts at seed * 100 and rises by 0.5 for every field written, across all
    // rows, so no two dimple fields are equal.
    double v = seed * 100.0;
    k.m_nRowCount = CKeyDimple::kMaxRows;
    for (int r = 0; r < CKeyDimple::kMaxRows; ++r) {
        k.m_dRowY[r] = v += 0.5;
        k.m_nDimpleCount[r] = CKeyDimple::kMaxDimples;
        k.m_nRowDepthCount[r] = CKeyDimple::kMaxRowDepths;
        for (int j = 0; j < CKeyDimple::kMaxDimples; ++j) {
            k.m_dDimplePos[r][j] = v += 0.5;
            k.m_dDimpleDiameter[r][j] = v += 0.5;
            k.m_dDimpleLength[r][j] = v += 0.5;
            k.m_dDimpleBitting[r][j] = v += 0.5;
        }
        for (int d = 0; d < CKeyDimple::kMaxRowDepths; ++d) {
            k.m_dRowDepth[r][d] = v += 0.5;
            // Row labels are letters counted up from 'a' by row plus depth index, so neighbouring
            // rows share letters.
            k.m_szRowLabels[r][d] = static_cast<char16_t>(u'a' + r + d);
        }
    }
}

void ExpectSameRecord(const CKey& e, const CKey& a, bool withName, bool withBitting)
{
    if (withName) {
        // Left out when asked, so a key whose name differs can still match.
        EXPECT_EQ(e.m_strName, a.m_strName);
    }
    EXPECT_EQ(e.m_strRemark, a.m_strRemark);
    EXPECT_EQ(e.m_strNotice, a.m_strNotice);
    EXPECT_EQ(e.m_strPassword, a.m_strPassword);
    EXPECT_EQ(e.m_nReserved1, a.m_nReserved1);
    EXPECT_EQ(e.m_nReserved2, a.m_nReserved2);
    EXPECT_EQ(e.m_nType, a.m_nType);
    EXPECT_EQ(e.m_nAlignment, a.m_nAlignment);
    EXPECT_EQ(e.m_nSideMode, a.m_nSideMode);
    EXPECT_EQ(e.m_nCutCount, a.m_nCutCount);
    ExpectSameDoubles(e.m_dPositionA, a.m_dPositionA, "PositionA");
    ExpectSameDoubles(e.m_dPositionB, a.m_dPositionB, "PositionB");
    ExpectSameDoubles(e.m_dWidthA, a.m_dWidthA, "WidthA");
    ExpectSameDoubles(e.m_dWidthB, a.m_dWidthB, "WidthB");
    EXPECT_EQ(e.m_nDepthCount, a.m_nDepthCount);
    ExpectSameDoubles(e.m_dDepthA, a.m_dDepthA, "DepthA");
    ExpectSameDoubles(e.m_dDepthB, a.m_dDepthB, "DepthB");
    // The label arrays are compared whole with ==, entries past the depth count included.
    EXPECT_TRUE(e.m_szDepthLabels == a.m_szDepthLabels);
    EXPECT_EQ(e.m_nReserved3, a.m_nReserved3);
    ExpectSameDouble(e.m_dBladeWidth, a.m_dBladeWidth, "BladeWidth");
    ExpectSameDouble(e.m_dBladeWidth2, a.m_dBladeWidth2, "BladeWidth2");
    ExpectSameDouble(e.m_dThickness, a.m_dThickness, "Thickness");
    ExpectSameDouble(e.m_dCuttingDepth, a.m_dCuttingDepth, "CuttingDepth");
    ExpectSameDouble(e.m_dGrooveWidth, a.m_dGrooveWidth, "GrooveWidth");
    ExpectSameDouble(e.m_dTipOpening, a.m_dTipOpening, "TipOpening");
    ExpectSameDouble(e.m_dLaserSingleValue, a.m_dLaserSingleValue, "LaserSingleValue");
    ExpectSameDouble(e.m_dStopperDepth, a.m_dStopperDepth, "StopperDepth");
    ExpectSameDouble(e.m_dTipDistance, a.m_dTipDistance, "TipDistance");
    EXPECT_EQ(e.m_bExtraCut, a.m_bExtraCut);
    ExpectSameDouble(e.m_dExtraCutDepth, a.m_dExtraCutDepth, "ExtraCutDepth");
    ExpectSameDouble(e.m_dExtraCutLength, a.m_dExtraCutLength, "ExtraCutLength");
    ExpectSameDouble(e.m_dThickness2, a.m_dThickness2, "Thickness2");
    ExpectSameDouble(e.m_dThickness3, a.m_dThickness3, "Thickness3");
    EXPECT_EQ(e.m_nDoorCodeFrom, a.m_nDoorCodeFrom);
    EXPECT_EQ(e.m_nDoorCodeTo, a.m_nDoorCodeTo);
    EXPECT_EQ(e.m_nIgnitionCodeFrom, a.m_nIgnitionCodeFrom);
    EXPECT_EQ(e.m_nIgnitionCodeTo, a.m_nIgnitionCodeTo);
    EXPECT_EQ(e.m_nTrunkCodeFrom, a.m_nTrunkCodeFrom);
    EXPECT_EQ(e.m_nTrunkCodeTo, a.m_nTrunkCodeTo);
    EXPECT_EQ(e.m_nFourthCodeFrom, a.m_nFourthCodeFrom);
    EXPECT_EQ(e.m_nFourthCodeTo, a.m_nFourthCodeTo);
    EXPECT_EQ(e.m_nExtraShapeCount, a.m_nExtraShapeCount);
    ExpectSameDoubles(e.m_dExtraShape, a.m_dExtraShape, "ExtraShape");
    EXPECT_EQ(e.m_nReserved4, a.m_nReserved4);
    EXPECT_EQ(e.m_nDimensionRows, a.m_nDimensionRows);
    ExpectSameDoubles(e.m_dDimensions, a.m_dDimensions, "Dimensions");
    EXPECT_EQ(e.m_strFixedDepthMask, a.m_strFixedDepthMask);
    EXPECT_EQ(e.m_strPresetCode, a.m_strPresetCode);
    EXPECT_EQ(e.m_strCodeList, a.m_strCodeList);
    EXPECT_EQ(e.m_strMemoPicture, a.m_strMemoPicture);
    EXPECT_EQ(e.m_bSystemFile, a.m_bSystemFile);
    EXPECT_EQ(e.m_nStopperChoice, a.m_nStopperChoice);
    EXPECT_EQ(e.m_nClampChoice, a.m_nClampChoice);
    EXPECT_EQ(e.m_nRotation, a.m_nRotation);
    EXPECT_EQ(e.m_hPicture, a.m_hPicture);
    ExpectSameDouble(e.m_dValetDepth, a.m_dValetDepth, "ValetDepth");
    if (withBitting) {
        ExpectSameDoubles(e.m_dBittingA, a.m_dBittingA, "BittingA");
        ExpectSameDoubles(e.m_dBittingB, a.m_dBittingB, "BittingB");
    }
    const auto* ed = dynamic_cast<const CKeyDimple*>(&e);
    const auto* ad = dynamic_cast<const CKeyDimple*>(&a);
    // ASSERT_EQ returns from the function when only one key is a dimple key, before either pointer
    // is dereferenced.
    ASSERT_EQ(ed == nullptr, ad == nullptr);
    if (!ed)
        return;
    EXPECT_EQ(ed->m_nRowCount, ad->m_nRowCount);
    ExpectSameDoubles(ed->m_dRowY, ad->m_dRowY, "RowY");
    EXPECT_TRUE(ed->m_nDimpleCount == ad->m_nDimpleCount);
    EXPECT_TRUE(ed->m_nRowDepthCount == ad->m_nRowDepthCount);
    EXPECT_TRUE(ed->m_szRowLabels == ad->m_szRowLabels);
    // Every row's arrays are compared in full, past the row and dimple counts too.
    for (int r = 0; r < CKeyDimple::kMaxRows; ++r) {
        ExpectSameDoubles(ed->m_dDimplePos[r], ad->m_dDimplePos[r], "DimplePos");
        ExpectSameDoubles(ed->m_dDimpleDiameter[r], ad->m_dDimpleDiameter[r], "DimpleDiameter");
        ExpectSameDoubles(ed->m_dDimpleLength[r], ad->m_dDimpleLength[r], "DimpleLength");
        ExpectSameDoubles(ed->m_dRowDepth[r], ad->m_dRowDepth[r], "RowDepth");
        ExpectSameDoubles(ed->m_dDimpleBitting[r], ad->m_dDimpleBitting[r], "DimpleBitting");
    }
}

} // namespace vm::test
