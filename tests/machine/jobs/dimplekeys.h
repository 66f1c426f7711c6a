#pragma once
// The dimple key the dimple job's tests and fuzz target cut.

#include "keymodel/keydimple.h"

#include <memory>

namespace vm::test {

// Two staggered rows of three round dimples 2.4 mm across on a 9 mm blade,
// one row each side of the centre line (y -2 and +2), bottoms 1.2 mm and
// 0.9 mm below the face of a 2.5 mm blade.
inline std::unique_ptr<CKeyDimple> TwoRowKey(int alignment)
{
    auto key = std::make_unique<CKeyDimple>();
    key->m_nAlignment = alignment;
    key->m_dBladeWidth = 9.0;
    key->m_dThickness = 2.5;
    key->m_nRowCount = 2;
    for (size_t r = 0; r < 2; ++r) {
        key->m_dRowY[r] = r == 0 ? 2.5 : 6.5;
        key->m_nDimpleCount[r] = 3;
        key->m_nRowDepthCount[r] = 2;
        key->m_dRowDepth[r] = {1.3, 1.6};
        for (size_t j = 0; j < 3; ++j) {
            key->m_dDimplePos[r][j] = 4.0 + 1.5 * r + 3.0 * j;
            key->m_dDimpleDiameter[r][j] = 2.4;
            key->m_dDimpleBitting[r][j] = 1 + (j + r) % 2;
        }
    }
    return key;
}

} // namespace vm::test
