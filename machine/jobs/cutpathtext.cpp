#include "machine/jobs/cutpathtext.h"

#include "keymodel/camdc.h"
#include "keymodel/key.h"
#include "platform/cnumber.h"

namespace vm {

int Steps(double v) { return SaturateToInt(v); }

bool IsFlatType(const CKey& key) { return key.m_nType == CKey::TypeBitDouble || key.m_nType == CKey::TypeBitSingle; }

void SetUpCutPathDC(CCAMDC& dc, const CutPathSetup& setup)
{
    dc.m_dScale = setup.scale;
    dc.m_ptOrigin = setup.origin;
    dc.m_dFactorX = setup.factorX;
    dc.m_dFactorY = setup.factorY;
    dc.m_dFactorZ = setup.factorZ;
    dc.m_dCutterDiameter = setup.cutter;
    if (setup.passStep)
        dc.m_dPassStep = *setup.passStep;
    dc.m_bCutTip = setup.cutTip;
    dc.m_nNormalFeed = setup.normalFeed;
    dc.m_nFastFeed = setup.fastFeed;
    dc.m_nSlowFeed = setup.slowFeed;
    dc.m_strPenUp = QStringLiteral("PU");
    dc.m_strPenDown = QStringLiteral("PD");
    dc.m_strSpeed = QStringLiteral("VS");
}

std::optional<QString> AppendCutPath(CKey& key, QString job, const CutPathSetup& setup)
{
    CCAMDC dc;
    SetUpCutPathDC(dc, setup);
    dc.m_strOutput = std::move(job);
    if (!key.DrawCutPath(dc))
        return std::nullopt;
    // A path may end inside a relative polyline; the next command must not
    // read as one more of its numbers.
    dc.ClosePolyline();
    return std::move(dc.m_strOutput);
}

} // namespace vm
