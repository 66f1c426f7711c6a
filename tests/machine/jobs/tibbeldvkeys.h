#pragma once
// Small Tibbe and LDV keys for the cutting tests.

#include "keymodel/keyldv.h"
#include "keymodel/keytibbe.h"

#include <initializer_list>

namespace vm::test {

// Three notches 6 mm wide blade, five levels; bitting 2, 4, 2 unless given.
inline void SetTibbe(CKeyTibbe& key, std::initializer_list<double> bitting = {2, 4, 2}, int depths = 5)
{
    key.m_nAlignment = 0;
    key.m_dBladeWidth = 6.0;
    key.m_dThickness = 6.0;
    key.m_nDepthCount = depths;
    key.m_nCutCount = static_cast<int>(bitting.size());
    const double positions[] = {3.0, 6.0, 9.0, 12.0, 15.0};
    const double widths[] = {1.5, 1.5, 5.0, 1.5, 1.5};
    int i = 0;
    for (double b : bitting) {
        key.m_dPositionA[i] = positions[i];
        key.m_dWidthA[i] = widths[i];
        key.m_dBittingA[i] = b;
        key.m_dDepthA[i] = 0.3 * (i + 1);
        ++i;
    }
    for (int d = i; d < depths; ++d)
        key.m_dDepthA[d] = 0.3 * (d + 1);
}

// One cut 2 mm wide at 5 mm on a 4 mm blade; depths 1.5 and 1.0 (the
// larger the shallower), or n depths stepping down from 2.0.
inline void SetLdv(CKeyLDV& key, std::initializer_list<double> bitting = {2}, int depths = 2)
{
    key.m_nAlignment = 0;
    key.m_dBladeWidth = 4.0;
    key.m_dThickness = 3.0;
    key.m_nDepthCount = depths;
    for (int d = 0; d < depths; ++d)
        key.m_dDepthA[d] = depths == 2 ? (d == 0 ? 1.5 : 1.0) : 2.0 - 0.25 * d;
    key.m_nCutCount = static_cast<int>(bitting.size());
    int i = 0;
    for (double b : bitting) {
        key.m_dPositionA[i] = 5.0 + 4.0 * i;
        key.m_dWidthA[i] = 2.0;
        key.m_dBittingA[i] = b;
        ++i;
    }
}

} // namespace vm::test
