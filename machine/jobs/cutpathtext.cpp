/*
 * Copies a CutPathSetup into the drawing context and lets the key write its cutter path into the
 * job text itself. AppendCutPath makes the job the context's output, has the key draw, then takes
 * the text back. PassFeeds and PassPathSetup supply the per-speed feeds and path set-up the flat
 * and laser job uses on each pass.
 */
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
    // Without a pass step the context keeps its own.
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

bool AppendCutPath(QString& job, CKey& key, const CutPathSetup& setup)
{
    CCAMDC dc;
    SetUpCutPathDC(dc, setup);
    const qsizetype before = job.size();
    // The job text becomes the context's output, so the path is written after what the job already
    // holds.
    dc.m_strOutput = std::move(job);
    const bool drawn = key.DrawCutPath(dc);
    // A path may end inside a relative polyline; the next command must not
    // read as one more of its numbers.
    if (drawn)
        dc.ClosePolyline();
    job = std::move(dc.m_strOutput);
    // A failed drawing may have left part of a path; cutting back to the earlier size returns the
    // job as it was.
    if (!drawn)
        job.truncate(before);
    return drawn;
}

QString PassFeeds(int speed, bool flat)
{
    // Example: speed 2 gives "VS3;" and, for a flat key, "!VZ6;" (2 * 2 + 2); for any other key,
    // "!VZ3;".
    return CFormat("VS%d;", speed + 1) + CFormat("!VZ%d;", flat ? 2 * speed + 2 : speed + 1);
}

CutPathSetup PassPathSetup(QPoint origin, double factorX, double factorY, double cutter, double passStep, int speed,
                           int passIndex, bool flat)
{
    CutPathSetup path;
    path.origin = origin;
    path.factorX = factorX;
    path.factorY = factorY;
    path.cutter = cutter;
    path.passStep = passStep;
    path.normalFeed = speed + 1;
    path.fastFeed = flat ? kFlatFastFeed : kFastFeed;
    // The slow feed follows how many passes the job has (passIndex is passes minus one), not which
    // pass is being drawn.
    path.slowFeed = passIndex == 0 ? 1 : passIndex == 1 ? 2 : speed + 1;
    return path;
}

} // namespace vm
