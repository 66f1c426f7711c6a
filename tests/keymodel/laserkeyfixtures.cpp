/*
 * Builds laser-cut test keys with small round numbers for the laser drawing and cutter-path tests.
 * SetLaserDepths copies one depth table to both sides, while SetLaserCuts fills one side's
 * positions, widths and bitting. Some makers start from another fixture and write over part of it:
 * OffCentreInsideKey starts from TwoCutInsideKey, SteppedEntryInsideKey from
 * ThreeCutInsideKey(true) and ThreeCutRouteKey from TwoCutRouteKey.
 */
#include "tests/keymodel/laserkeyfixtures.h"

#include <algorithm>

namespace vm::test {

void SetLaserDepths(CKey& key, std::initializer_list<double> depths)
{
    // Entries past the list keep their old values; the list must not be longer than the depth
    // arrays.
    key.m_nDepthCount = static_cast<int>(depths.size());
    std::copy(depths.begin(), depths.end(), key.m_dDepthA.begin());
    std::copy(depths.begin(), depths.end(), key.m_dDepthB.begin());
}

void SetLaserCuts(CKey& key, int side, std::initializer_list<double> positions, double width,
                  std::initializer_list<double> bitting)
{
    // Only the character 'A' selects side A; any other value selects side B.
    const bool a = side == 'A';
    // Both sides share one cut count, so the later of the two calls sets it; every caller here
    // gives both sides the same number of cuts.
    key.m_nCutCount = static_cast<int>(positions.size());
    std::copy(positions.begin(), positions.end(), (a ? key.m_dPositionA : key.m_dPositionB).begin());
    // Every cut on the side gets the same width, over as many entries as there are positions.
    std::fill_n((a ? key.m_dWidthA : key.m_dWidthB).begin(), positions.size(), width);
    std::copy(bitting.begin(), bitting.end(), (a ? key.m_dBittingA : key.m_dBittingB).begin());
}

std::unique_ptr<CKeyLaserInside> TwoCutInsideKey()
{
    auto key = std::make_unique<CKeyLaserInside>();
    key->m_dBladeWidth = 6.0;
    SetLaserDepths(*key, {1.0, 1.4, 1.8, 2.2});
    SetLaserCuts(*key, 'A', {3.0, 6.0}, 1.0, {1, 3});
    SetLaserCuts(*key, 'B', {3.0, 6.0}, 1.0, {2, 4});
    key->m_dTipDistance = 3.0;
    key->m_dTipOpening = 1.5;
    return key;
}

std::unique_ptr<CKeyLaserInside> ThreeCutInsideKey(bool tipAligned)
{
    auto key = std::make_unique<CKeyLaserInside>();
    key->m_dBladeWidth = 6.0;
    SetLaserDepths(*key, {1.0, 1.4, 1.8, 2.2});
    if (tipAligned) {
        // The tip-aligned form lists the same cut positions in reverse order with the same
        // bitting, and its tip opening is 1.0 instead of 1.5.
        key->m_nAlignment = 1;
        SetLaserCuts(*key, 'A', {9.0, 6.0, 3.0}, 1.0, {1, 4, 2});
        SetLaserCuts(*key, 'B', {9.0, 6.0, 3.0}, 1.0, {3, 1, 4});
        key->m_dTipOpening = 1.0;
    } else {
        SetLaserCuts(*key, 'A', {3.0, 6.0, 9.0}, 1.0, {1, 4, 2});
        SetLaserCuts(*key, 'B', {3.0, 6.0, 9.0}, 1.0, {3, 1, 4});
        key->m_dTipOpening = 1.5;
    }
    key->m_dTipDistance = 3.0;
    return key;
}

std::unique_ptr<CKeyLaserInside> OffCentreInsideKey()
{
    auto key = TwoCutInsideKey();
    // A fifth depth of 2.78 is added, and only side B's second cut uses it.
    SetLaserDepths(*key, {1.0, 1.4, 1.8, 2.2, 2.78});
    SetLaserCuts(*key, 'A', {3.0, 6.0}, 1.0, {1, 2});
    SetLaserCuts(*key, 'B', {3.0, 6.0}, 1.0, {1, 5});
    return key;
}

std::unique_ptr<CKeyLaserInside> SteppedEntryInsideKey()
{
    auto key = ThreeCutInsideKey(true);
    // The three cuts move 4 mm further from the start and the tip distance grows by 2 mm to 5.
    SetLaserCuts(*key, 'A', {13.0, 10.0, 7.0}, 1.0, {1, 4, 2});
    SetLaserCuts(*key, 'B', {13.0, 10.0, 7.0}, 1.0, {3, 1, 4});
    key->m_dTipDistance = 5.0;
    // Five extra shape values are set; the count must match the number copied.
    key->m_nExtraShapeCount = 5;
    const double shape[] = {14.5, 15.5, 17.2, 3.0, 2.0};
    std::copy(std::begin(shape), std::end(shape), key->m_dExtraShape.begin());
    return key;
}

std::unique_ptr<CKeyLaserOutside> TwoCutOutsideKey()
{
    auto key = std::make_unique<CKeyLaserOutside>();
    key->m_dBladeWidth = 8.0;
    SetLaserDepths(*key, {6.0, 5.6, 5.2, 4.8});
    SetLaserCuts(*key, 'A', {3.0, 6.0}, 1.0, {1, 4});
    SetLaserCuts(*key, 'B', {3.0, 6.0}, 1.0, {2, 1});
    key->m_dTipDistance = 3.0;
    return key;
}

std::unique_ptr<CKeyLaserOutside> ThreeCutOutsideKey(bool tipAligned)
{
    auto key = std::make_unique<CKeyLaserOutside>();
    key->m_dBladeWidth = 8.0;
    SetLaserDepths(*key, {6.0, 5.6, 5.2, 4.8});
    if (tipAligned) {
        key->m_nAlignment = 1;
        // The stopper depth is set only in the tip-aligned form.
        key->m_dStopperDepth = 1.0;
        SetLaserCuts(*key, 'A', {9.0, 6.0, 3.0}, 1.0, {1, 3, 4});
        SetLaserCuts(*key, 'B', {9.0, 6.0, 3.0}, 1.0, {2, 1, 2});
    } else {
        SetLaserCuts(*key, 'A', {3.0, 6.0, 9.0}, 1.0, {1, 3, 4});
        SetLaserCuts(*key, 'B', {3.0, 6.0, 9.0}, 1.0, {2, 1, 2});
    }
    key->m_dTipDistance = 3.0;
    return key;
}

std::unique_ptr<CKeyLaserSingle> TwoCutSingleKey()
{
    auto key = std::make_unique<CKeyLaserSingle>();
    key->m_dBladeWidth = 6.0;
    SetLaserDepths(*key, {1.0, 1.5, 2.0, 2.5});
    SetLaserCuts(*key, 'A', {5.0, 8.0}, 1.0, {2, 4});
    SetLaserCuts(*key, 'B', {5.0, 8.0}, 1.0, {2, 4});
    key->m_dTipDistance = 3.0;
    key->m_dTipOpening = 1.0;
    key->m_dStopperDepth = 1.0;
    return key;
}

std::unique_ptr<CKeyLaserSingle> ThreeCutSingleKey(int side, double farStrip)
{
    auto key = std::make_unique<CKeyLaserSingle>();
    // 'A' gives side mode 0 and any other value gives 1. Both sides still get the same cuts.
    key->m_nSideMode = side == 'A' ? 0 : 1;
    key->m_dBladeWidth = 6.0;
    SetLaserDepths(*key, {1.0, 1.5, 2.0, 2.5});
    SetLaserCuts(*key, 'A', {6.0, 9.0, 12.0}, 1.0, {2, 4, 1});
    SetLaserCuts(*key, 'B', {6.0, 9.0, 12.0}, 1.0, {2, 4, 1});
    key->m_dTipDistance = 3.0;
    key->m_dTipOpening = 1.5;
    key->m_dStopperDepth = 1.0;
    // farStrip is stored as the key's laser single value.
    key->m_dLaserSingleValue = farStrip;
    return key;
}

std::unique_ptr<CKeyLaserRoute> TwoCutRouteKey()
{
    auto key = std::make_unique<CKeyLaserRoute>();
    key->m_dGrooveWidth = 3.2;
    key->m_dBladeWidth = 8.0;
    SetLaserDepths(*key, {1.0, 1.5, 2.0, 2.5});
    SetLaserCuts(*key, 'A', {3.0, 6.0}, 1.0, {2, 3});
    SetLaserCuts(*key, 'B', {3.0, 6.0}, 1.0, {2, 3});
    key->m_dTipDistance = 3.0;
    key->m_dTipOpening = 1.0;
    key->m_dThickness2 = 0.5;
    key->m_dThickness3 = 0.5;
    return key;
}

std::unique_ptr<CKeyLaserRoute> ThreeCutRouteKey(int sideMode)
{
    // Keeps the groove, blade width, depths, tip values and thicknesses of TwoCutRouteKey and
    // replaces the side mode and the cuts.
    auto key = TwoCutRouteKey();
    key->m_nSideMode = sideMode;
    SetLaserCuts(*key, 'A', {3.0, 7.0, 11.0}, 1.0, {2, 4, 1});
    // Side B's cuts sit 2 mm past side A's and have different bitting.
    SetLaserCuts(*key, 'B', {5.0, 9.0, 13.0}, 1.0, {3, 1, 4});
    return key;
}

std::unique_ptr<CKeyLaserRoute> BothSidesRouteKey(bool threeCuts)
{
    auto key = std::make_unique<CKeyLaserRoute>();
    key->m_nSideMode = 3;
    key->m_dGrooveWidth = 3.2;
    key->m_dBladeWidth = 8.0;
    SetLaserDepths(*key, {2.1, 2.4, 2.7, 3.0});
    if (threeCuts) {
        // Side B's cuts fall between side A's, 3 mm further along each.
        SetLaserCuts(*key, 'A', {3.0, 9.0, 15.0}, 1.0, {2, 3, 2});
        SetLaserCuts(*key, 'B', {6.0, 12.0, 18.0}, 1.0, {2, 1, 3});
    } else {
        SetLaserCuts(*key, 'A', {3.0, 9.0}, 1.0, {2, 3});
        SetLaserCuts(*key, 'B', {6.0, 12.0}, 1.0, {2, 1});
    }
    key->m_dTipDistance = 3.0;
    key->m_dTipOpening = 1.0;
    return key;
}

std::unique_ptr<CKeyLaserRoute> OneGrooveBothSidesKey()
{
    auto key = std::make_unique<CKeyLaserRoute>();
    key->m_nSideMode = 3;
    key->m_nAlignment = 1;
    key->m_dGrooveWidth = 3.2;
    key->m_dBladeWidth = 8.0;
    SetLaserDepths(*key, {1.5, 1.9, 2.3, 2.7});
    // Six cuts 2.5 mm apart, listed from the highest position down; side B's positions sit 1.25 mm
    // below side A's.
    SetLaserCuts(*key, 'A', {16.75, 14.25, 11.75, 9.25, 6.75, 4.25}, 1.0, {3, 3, 1, 4, 2, 1});
    SetLaserCuts(*key, 'B', {15.5, 13.0, 10.5, 8.0, 5.5, 3.0}, 1.0, {2, 1, 3, 4, 2, 4});
    key->m_dTipDistance = 3.0;
    key->m_dTipOpening = 1.0;
    return key;
}

} // namespace vm::test
