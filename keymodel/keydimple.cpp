#include "keymodel/keydimple.h"

#include "keymodel/keyfile.h"
#include "platform/edition.h"

#include <algorithm>

namespace {
// Version of the dimple block; written, not checked on reading.
constexpr int32_t kBlockVersion = 14;
// The handheld reads no further than this version, so a later dimple file
// has items between the record and the block that it would take for the
// block.
constexpr int kHandheldLastVersion = 17;
} // namespace

CKeyDimple::CKeyDimple()
{
    m_nType = TypeDimple;
    for (auto& row : m_dDimpleBitting)
        for (int j = 0; j < kMaxDimples; ++j)
            row[static_cast<size_t>(j)] = 49.0 + j;
}

CKeyDimple::~CKeyDimple() = default;

void CKeyDimple::Serialize(CKeyArchive& ar)
{
    CKey::Serialize(ar);
    if (!ar.Ok())
        return;
    if (ar.IsLoading() && vm::IsHandheld() && ar.FileVersion() > kHandheldLastVersion) {
        ar.Fail();
        return;
    }
    const bool loading = ar.IsLoading();
    int32_t blockVersion = kBlockVersion;
    ar.Int(blockVersion);

    // Counts are written within the room of the arrays, whatever the object
    // holds, and read only within it.
    int32_t rows = std::clamp(m_nRowCount, 0, kMaxRows);
    if (!ar.Count(rows, 0, kMaxRows))
        return;
    if (loading)
        m_nRowCount = rows;
    for (int r = 0; r < rows; ++r) {
        ar.Double(m_dRowY[r]);
        int32_t dimples = std::clamp(m_nDimpleCount[r], 0, kMaxDimples);
        if (!ar.Count(dimples, 0, kMaxDimples))
            return;
        if (loading)
            m_nDimpleCount[r] = dimples;
        for (int j = 0; j < dimples; ++j) {
            ar.Double(m_dDimplePos[r][j]);
            ar.Double(m_dDimpleDiameter[r][j]);
            ar.Double(m_dDimpleLength[r][j]);
        }
        int32_t depths = std::clamp(m_nRowDepthCount[r], 0, kMaxRowDepths);
        if (!ar.Count(depths, 0, kMaxRowDepths))
            return;
        if (loading)
            m_nRowDepthCount[r] = depths;
        for (int d = 0; d < depths; ++d) {
            ar.Double(m_dRowDepth[r][d]);
            ar.Char(m_szRowLabels[r][d]);
        }
        ar.Doubles(m_dDimpleBitting[r].data(), dimples);
    }
}

void CKeyDimple::CopyFrom(const CKey& source)
{
    CKey::CopyFrom(source);
    const auto* dimple = dynamic_cast<const CKeyDimple*>(&source);
    if (!dimple || dimple == this)
        return;
    m_nRowCount = dimple->m_nRowCount;
    m_dRowY = dimple->m_dRowY;
    m_nDimpleCount = dimple->m_nDimpleCount;
    m_dDimplePos = dimple->m_dDimplePos;
    m_dDimpleDiameter = dimple->m_dDimpleDiameter;
    m_dDimpleLength = dimple->m_dDimpleLength;
    m_nRowDepthCount = dimple->m_nRowDepthCount;
    m_dRowDepth = dimple->m_dRowDepth;
    m_szRowLabels = dimple->m_szRowLabels;
    m_dDimpleBitting = dimple->m_dDimpleBitting;
}
