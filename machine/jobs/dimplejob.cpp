#include "machine/jobs/dimplejob.h"

#include "keymodel/camdc.h"
#include "keymodel/keydimple.h"
#include "machine/jobs/cutoptionrules.h"
#include "machine/link/machinelength.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <algorithm>

namespace vm {
namespace {

// Integer part toward zero, as the machine's steps are taken.
int Steps(double v) { return SaturateToInt(v); }

// The pieces both jobs share: feeds after the start, the end.
QString Feeds(int s) { return CFormat("!WT0;VS%d;!VZ%d;", s + 1, std::max(s, 1)); }
const QString kEnd = QStringLiteral("PU;!VO;!BP1;\r\n");

// The key's cutter path after `job` on a machine interface set up as the
// jobs want it; empty when the key draws none.
QString AppendCutPath(CKey& key, const QString& job, const DimpleJobOptions& options, double scale, QPoint origin,
                      double factorX, double factorZ)
{
    CCAMDC dc;
    dc.m_dScale = scale;
    dc.m_ptOrigin = origin;
    dc.m_dFactorX = factorX;
    dc.m_dFactorY = 1.0;
    dc.m_dFactorZ = factorZ;
    dc.m_dCutterDiameter = CAtof(options.cutter);
    dc.m_dPassStep = CAtof(options.pitch);
    dc.m_bCutTip = options.cutTip;
    dc.m_nNormalFeed = options.speedIndex + 1;
    dc.m_nFastFeed = 12;
    dc.m_nSlowFeed = 1;
    dc.m_strPenUp = QStringLiteral("PU");
    dc.m_strPenDown = QStringLiteral("PD");
    dc.m_strSpeed = QStringLiteral("VS");
    dc.m_strOutput = job;
    if (!key.DrawCutPath(dc))
        return {};
    dc.ClosePolyline();
    return dc.m_strOutput;
}

} // namespace

DimpleJobOrigins ReadDimpleJobOrigins()
{
    constexpr ReadSite site = ReadSite::DimpleTubularJob;
    DimpleJobOrigins o;
    o.orgX6 = ReadSettingText(setting::OrgX6, site);
    o.orgX7 = ReadSettingText(setting::OrgX7, site);
    o.orgY = ReadSettingText(setting::OrgY, site);
    o.depthCalibration = ReadSettingText(setting::DepthCalibration, site);
    return o;
}

QString DimpleOriginsRefusal(const DimpleJobOrigins& origins)
{
    const struct {
        const char* name;
        const QString& text;
        MachineQuantity quantity;
    } lengths[] = {{setting::OrgX6.key, origins.orgX6, quantity::Position},
                   {setting::OrgX7.key, origins.orgX7, quantity::Position},
                   {setting::OrgY.key, origins.orgY, quantity::Position},
                   {setting::DepthCalibration.key, origins.depthCalibration, quantity::DepthCorrection}};
    for (const auto& l : lengths)
        if (QString refusal = SettingLengthRefusal(QLatin1String(l.name), l.text, CAtof(l.text), l.quantity);
            !refusal.isEmpty())
            return refusal;
    return {};
}

QString BuildDimpleJob(CKey& key, const DimpleJobOptions& options, const DimpleJobOrigins& origins)
{
    if (!DimpleOriginsRefusal(origins).isEmpty())
        return {};
    const bool tip = IsTipAligned(key);
    const double factorX = tip ? 1.0 : -1.0;
    const int x0 = Steps(CAtof(tip ? origins.orgX7 : origins.orgX6) * 50 + 0.5);
    const int y0 = Steps(CAtof(origins.orgY) * 50 + 0.5);
    const int s = options.speedIndex;

    QString job = QStringLiteral("!VE6;IN;!BP1;!XY0;");
    double factorZ = 4.0;
    if (options.autoSense) {
        job += key.BuildCutDataCommand(0, true);
        job += CFormat("!MH%d;", tip ? 7 : 6);
        job += QStringLiteral("!SR1;!ZC300;");
    } else {
        // Above the first dimple before the depth is referenced.
        double firstPos = 0.0, firstRowY = 0.0;
        if (const auto* dimple = dynamic_cast<const CKeyDimple*>(&key)) {
            firstPos = dimple->m_dDimplePos[0][0];
            firstRowY = dimple->m_dRowY[0];
        }
        // In range each, an origin and a key's offset may still pass the
        // machine's bound together: the sum is taken where it cannot wrap.
        job += CFormat("!ZC%d;!PZ%d;PU%d,%d;", 7000, -7000, Steps(double(x0) + Steps(50 * factorX * firstPos)),
                       Steps(double(y0) + Steps(50 * (firstRowY - key.m_dBladeWidth / 2))));
        job += CFormat("!SR1;!ZC%d;", Steps(std::max(4.0, key.m_dThickness + 1.5) * 200));
        factorZ = -4.0;
    }
    job += Feeds(s);
    if (!options.autoSense)
        job += CFormat("!ZR%d;", Steps((CAtof(origins.depthCalibration) - 1.5) * 200));
    job = AppendCutPath(key, job, options, 50.0, QPoint(x0, y0), factorX, factorZ);
    if (job.isEmpty())
        return {};
    return job + kEnd;
}

QString BuildTubularJob(CKey& key, const DimpleJobOptions& options)
{
    QString job = QStringLiteral("!VE8;IN;!BP1;!XY0;!ZC100;");
    job += key.BuildCutDataCommand(0, true);
    job += CFormat("!MH%d,%g;!SR1;", 0, CAtof(options.cutter));
    job += Feeds(options.speedIndex);
    job = AppendCutPath(key, job, options, 100.0, QPoint(0, 0), 1.0, -1.0);
    if (job.isEmpty())
        return {};
    return job + kEnd;
}

} // namespace vm
