#include "machine/jobs/dimplejob.h"

#include "keymodel/keydimple.h"
#include "machine/jobs/cutdatacommand.h"
#include "machine/jobs/cutoptionrules.h"
#include "machine/jobs/cutpathtext.h"
#include "machine/link/machinelength.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <algorithm>

namespace vm {
namespace {

// The tubular machine's steps per millimetre.
constexpr double kTubularStepsPerMm = 100.0;
// The unsensed dimple start: the cutter lifted and lowered to clear the
// clamp, then over the key at least 4 mm, and 1.5 mm above the key.
constexpr int kDimpleStartClearance = 7000;
constexpr double kClearanceMm = 4.0;
constexpr double kClearanceAboveKeyMm = 1.5;
// The depth reference sits this far above the calibrated depth (mm).
constexpr double kReferenceAboveCalibrationMm = 1.5;

// The pieces both jobs share: feeds after the start, the end.
QString Feeds(int s) { return CFormat("!WT0;VS%d;!VZ%d;", s + 1, std::max(s, 1)); }
const QString kEnd = QStringLiteral("PU;!VO;!BP1;\r\n");

// Appends the key's cutter path as both jobs want it; false when the key
// draws none.
bool AppendDimpleCutPath(QString& job, CKey& key, const DimpleJobOptions& options, double scale, QPoint origin,
                         double factorX, double factorZ)
{
    CutPathSetup path;
    path.scale = scale;
    path.origin = origin;
    path.factorX = factorX;
    path.factorZ = factorZ;
    path.cutter = CAtof(options.cutter);
    path.passStep = CAtof(options.pitch);
    path.cutTip = options.cutTip;
    path.normalFeed = options.speedIndex + 1;
    path.fastFeed = kFastFeed;
    return AppendCutPath(job, key, path);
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
        LengthRange range;
    } lengths[] = {{setting::OrgX6.key, origins.orgX6, reach::AlongX},
                   {setting::OrgX7.key, origins.orgX7, reach::AlongX},
                   {setting::OrgY.key, origins.orgY, reach::Across},
                   {setting::DepthCalibration.key, origins.depthCalibration, reach::DepthCorrection}};
    for (const auto& l : lengths)
        if (QString refusal = SettingLengthRefusal(QLatin1String(l.name), l.text, CAtof(l.text), l.range);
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
    const int x0 = Steps(CAtof(tip ? origins.orgX7 : origins.orgX6) * kStepsPerMm + 0.5);
    const int y0 = Steps(CAtof(origins.orgY) * kStepsPerMm + 0.5);
    const int s = options.speedIndex;

    QString job = QStringLiteral("!VE6;IN;!BP1;!XY0;");
    // Depths in depth steps on the path's scale; the unsensed path goes down.
    double factorZ = kDepthStepsPerMm / kStepsPerMm;
    if (options.autoSense) {
        job += vm::BuildCutDataCommand(key, 0, true);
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
        job += CFormat("!ZC%d;!PZ%d;PU%d,%d;", kDimpleStartClearance, -kDimpleStartClearance,
                       Steps(double(x0) + Steps(kStepsPerMm * factorX * firstPos)),
                       Steps(double(y0) + Steps(kStepsPerMm * (firstRowY - key.m_dBladeWidth / 2))));
        const double clearance = std::max(kClearanceMm, key.m_dThickness + kClearanceAboveKeyMm);
        job += CFormat("!SR1;!ZC%d;", Steps(clearance * kDepthStepsPerMm));
        factorZ = -factorZ;
    }
    job += Feeds(s);
    if (!options.autoSense)
        job += CFormat("!ZR%d;",
                       Steps((CAtof(origins.depthCalibration) - kReferenceAboveCalibrationMm) * kDepthStepsPerMm));
    if (!AppendDimpleCutPath(job, key, options, kStepsPerMm, QPoint(x0, y0), factorX, factorZ))
        return {};
    return job + kEnd;
}

QString BuildTubularJob(CKey& key, const DimpleJobOptions& options)
{
    QString job = QStringLiteral("!VE8;IN;!BP1;!XY0;!ZC100;");
    job += vm::BuildCutDataCommand(key, 0, true);
    job += CFormat("!MH%d,%g;!SR1;", 0, CAtof(options.cutter));
    job += Feeds(options.speedIndex);
    if (!AppendDimpleCutPath(job, key, options, kTubularStepsPerMm, QPoint(0, 0), 1.0, -1.0))
        return {};
    return job + kEnd;
}

} // namespace vm
