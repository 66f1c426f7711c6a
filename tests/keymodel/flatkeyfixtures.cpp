/*
 * Builds flat test keys and the cutter set-up of a flat cut job from fixed round numbers. SetCuts
 * and SetDepthTable copy each list into the side A and side B arrays alike and take the counts
 * from the list sizes. The three key makers use them, and EightCutDoubleKey then writes its own
 * side B bitting over the copy. SetUpFlatJob only assigns interface fields and reads nothing back.
 */
#include "tests/keymodel/flatkeyfixtures.h"

namespace vm::test {

// The cut count comes from positions alone; widths and bitting are copied for as many entries as
// their own lists hold, so all three lists should be the same length and no longer than the
// arrays.
void SetCuts(CKey& key, std::initializer_list<double> positions, std::initializer_list<double> widths,
             std::initializer_list<double> bitting)
{
    key.m_nCutCount = static_cast<int>(positions.size());
    size_t i = 0;
    // The comma operator writes both sides first and then moves i on to the next entry.
    for (double p : positions)
        key.m_dPositionA[i] = key.m_dPositionB[i] = p, ++i;
    i = 0;
    for (double w : widths)
        key.m_dWidthA[i] = key.m_dWidthB[i] = w, ++i;
    i = 0;
    for (double b : bitting)
        key.m_dBittingA[i] = key.m_dBittingB[i] = b, ++i;
}

void SetDepthTable(CKey& key, std::initializer_list<double> depths)
{
    // Entries past the new count keep whatever the key held before.
    key.m_nDepthCount = static_cast<int>(depths.size());
    size_t i = 0;
    for (double d : depths)
        key.m_dDepthA[i] = key.m_dDepthB[i] = d, ++i;
}

std::unique_ptr<CKeyBitDouble> TwoCutDoubleKey()
{
    auto key = std::make_unique<CKeyBitDouble>();
    key->m_strName = "TWO";
    key->m_nSideMode = 2;
    key->m_dBladeWidth = 6.0;
    key->m_dBladeWidth2 = 7.0;
    key->m_dTipDistance = 5.0;
    SetCuts(*key, {4.0, 7.0}, {1.2, 1.2}, {1, 2});
    SetDepthTable(*key, {5.4, 4.6});
    return key;
}

std::unique_ptr<CKeyBitDouble> EightCutDoubleKey()
{
    auto key = std::make_unique<CKeyBitDouble>();
    key->m_strName = "EIGHT";
    key->m_nSideMode = 3;
    key->m_dBladeWidth = 8.0;
    key->m_dBladeWidth2 = 9.0;
    key->m_dTipDistance = 4.0;
    SetCuts(*key, {3.0, 5.5, 8.0, 10.5, 13.0, 15.5, 18.0, 20.5}, {1, 1, 1, 1, 1, 1, 1, 1},
            {1, 2, 3, 4, 4, 3, 1, 2});
    // Side B differs from side A here, so it is written after SetCuts, which had copied side A's
    // bitting onto side B.
    const double b[] = {2, 3, 4, 1, 1, 2, 3, 4};
    for (size_t i = 0; i < 8; ++i)
        key->m_dBittingB[i] = b[i];
    SetDepthTable(*key, {7.5, 7.0, 6.5, 6.0});
    return key;
}

std::unique_ptr<CKeyBitSingle> SingleKey()
{
    auto key = std::make_unique<CKeyBitSingle>();
    key->m_strName = "SINGLE";
    key->m_nSideMode = 0;
    key->m_dBladeWidth = 6.0;
    key->m_dBladeWidth2 = 8.0;
    key->m_dTipDistance = 3.0;
    SetCuts(*key, {3.0, 5.4, 7.8, 10.2, 12.6}, {1, 1, 1, 1, 1}, {1, 3, 2, 4, 1});
    SetDepthTable(*key, {4.5, 4.0, 3.5, 3.0});
    return key;
}

void SetUpFlatJob(CCAMDC& dc, double cutter, double step, double factorY, QPoint origin)
{
    dc.m_dScale = 50.0;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_nNormalFeed = 3;
    dc.m_nFastFeed = 16;
    dc.m_dCutterDiameter = cutter;
    dc.m_dPassStep = step;
    dc.m_dFactorY = factorY;
    dc.m_ptOrigin = origin;
}

} // namespace vm::test
