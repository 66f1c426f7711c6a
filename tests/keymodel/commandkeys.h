#pragma once
// Keys the key model's tests share with the tests of the key-data command
// the job builders write from them.

#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/keytubular.h"
#include "platform/ansicodec.h"

#include <QByteArray>

#include <memory>

namespace vm::test {

// Width 10, thickness 3, one row 2 mm from side A's edge (y = -3): a round
// dimple of 2.5 mm at 4 mm cut to depth 2 (2.0 above the underside), and a
// slot 1 mm long and 2 mm wide at 7 mm cut to depth 1 (2.5).
inline std::unique_ptr<CKeyDimple> SmallDimpleKey(int alignment)
{
    auto made = std::make_unique<CKeyDimple>();
    CKeyDimple& key = *made;
    key.m_nAlignment = alignment;
    key.m_dBladeWidth = 10.0;
    key.m_dThickness = 3.0;
    key.m_dTipDistance = 3.0;
    key.m_nRowCount = 1;
    key.m_dRowY[0] = 2.0;
    key.m_nDimpleCount[0] = 2;
    key.m_dDimplePos[0][0] = 4.0;
    key.m_dDimpleDiameter[0][0] = 2.5;
    key.m_dDimplePos[0][1] = 7.0;
    key.m_dDimpleDiameter[0][1] = 2.0;
    key.m_dDimpleLength[0][1] = 1.0;
    key.m_nRowDepthCount[0] = 2;
    key.m_dRowDepth[0][0] = 2.5;
    key.m_dRowDepth[0][1] = 2.0;
    key.m_dDimpleBitting[0][0] = 2;
    key.m_dDimpleBitting[0][1] = 1;
    return made;
}

// Outer diameter 9.8, wall 1.0, pin circle 0.9 below the surface, three
// depths 0.4, 0.8, 1.2. Pin 1 at 0 degrees with depth 1, pin 2 at 90 with
// depth 2, pin 3 at 180 with no depth (bitting 0).
inline std::unique_ptr<CKeyTubular> SmallTubularKey(double grooveWidth)
{
    auto key = std::make_unique<CKeyTubular>();
    key->m_dBladeWidth = 9.8;
    key->m_dThickness = 1.0;
    key->m_dCuttingDepth = 0.9;
    key->m_dGrooveWidth = grooveWidth;
    key->m_nCutCount = 3;
    key->m_nDepthCount = 3;
    key->m_dDepthA[0] = 0.4;
    key->m_dDepthA[1] = 0.8;
    key->m_dDepthA[2] = 1.2;
    const double angles[] = {0, 90, 180}, bitting[] = {1, 2, 0};
    for (size_t i = 0; i < 3; ++i) {
        key->m_dPositionA[i] = angles[i];
        key->m_dBittingA[i] = bitting[i];
    }
    return key;
}

// Two cuts and four depths (0.5 mm apart on both sides) with the given labels.
inline std::unique_ptr<CKey> FourDepthKey(int type, const char16_t (&labels)[5])
{
    std::unique_ptr<CKey> key = CKey::CreateKeyOfType(type);
    key->m_nCutCount = 2;
    key->m_nDepthCount = 4;
    for (size_t i = 0; i < 4; ++i) {
        key->m_szDepthLabels[i] = labels[i];
        key->m_dDepthA[i] = key->m_dDepthB[i] = 0.5 * double(i + 1);
    }
    return key;
}

// The machine's code page for the life of the scope.
class CodePageScope {
public:
    explicit CodePageScope(const QByteArray& name) : m_old(AnsiCodec::CodePage()) { AnsiCodec::SetCodePage(name); }
    ~CodePageScope() { AnsiCodec::SetCodePage(m_old); }

private:
    QByteArray m_old;
};

} // namespace vm::test
