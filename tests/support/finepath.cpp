/*
 * Sets a CCAMDC to 1000 steps per mm with a far positive origin, draws a key's cutter path through
 * it and checks the text against the key's shape with limits in mm. FineFrame gives the checker
 * the same scale and origin the interface drew with.
 */
#include "tests/support/finepath.h"

#include "keymodel/camdc.h"
#include "keymodel/key.h"

namespace vm::test {

namespace {

constexpr double kFineScale = 1000.0;
const QPoint kFineOrigin(1000000, 1000000);
constexpr double kMachineStep = 1.0 / 50;

} // namespace

CCAMDC& FineInterface(CCAMDC& dc, const FineCutter& cutter)
{
    dc.m_dScale = kFineScale;
    dc.m_ptOrigin = kFineOrigin;
    dc.m_strPenUp = "PU";
    dc.m_strPenDown = "PD";
    dc.m_strSpeed = "VS";
    dc.m_dCutterDiameter = cutter.diameter;
    dc.m_dPassStep = cutter.passStep;
    return dc;
}

MachineFrame FineFrame() { return {kFineScale, kFineOrigin, 1.0, 1.0}; }

QString FinePath(CKey& key, const FineCutter& cutter)
{
    CCAMDC dc;
    key.DrawCutPath(FineInterface(dc, cutter));
    dc.ClosePolyline();
    return dc.m_strOutput;
}

PathLimits FineLimits(const FineCutter& cutter)
{
    PathLimits limits;
    limits.cutterRadius = cutter.diameter / 2;
    // Walls and floors get 1/50 = 0.02 mm; depth gets 3/1000 = 0.003 mm, three steps of the fine
    // depth scale.
    limits.tolerance = kMachineStep;
    limits.depthTolerance = 3 / kFineScale;
    limits.depthStepsPerMm = kFineScale;
    return limits;
}

PathReport CheckFinePath(const QString& text, const KeyShape& shape, const FineCutter& cutter)
{
    return CheckCutterPath(text, FineFrame(), shape, FineLimits(cutter));
}

} // namespace vm::test
