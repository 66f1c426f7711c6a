#include "machine/jobs/flatcutjob.h"

#include "keymodel/camdc.h"
#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <algorithm>

namespace vm {
namespace {

constexpr double kStepsPerMm = 50.0;
constexpr double kDepthStepsPerMm = 200.0;

bool IsFlatType(const CKey& key) { return key.m_nType == CKey::TypeBitDouble || key.m_nType == CKey::TypeBitSingle; }

// The integer part toward zero, as the machine's numbers are taken.
int Steps(double v) { return SaturateToInt(v); }

} // namespace

FlatCutOrigins ReadFlatCutOrigins()
{
    using namespace setting;
    FlatCutOrigins o;
    const SettingKey keys[] = {OrgX1, OrgX2, OrgX3, OrgX4, OrgX5, OrgX6, OrgX7};
    for (size_t i = 0; i < o.orgX.size(); ++i)
        o.orgX[i] = ReadSettingMm(keys[i], ReadSite::CutCommand);
    o.orgY = ReadSettingMm(OrgY, ReadSite::CutCommand);
    o.v1YOrg = ReadSettingMm(V1YOrg, ReadSite::CutCommand);
    o.depthCalibration = ReadSettingMm(DepthCalibration, ReadSite::CutCommand);
    return o;
}

QString FlatCutOriginsRefusal()
{
    using namespace setting;
    using namespace quantity;
    static constexpr JobLength lengths[] = {
        {OrgX1, Position}, {OrgX2, Position}, {OrgX3, Position}, {OrgX4, Position},
        {OrgX5, Position}, {OrgX6, Position}, {OrgX7, Position}, {OrgY, Position},
        {V1YOrg, Position}, {DepthCalibration, DepthCorrection}};
    return JobLengthsRefusal(lengths, ReadSite::CutCommand);
}

std::optional<FlatJobFrame> FlatJobFrameOf(const CKey& key, const FlatCutChoices& choices,
                                           const FlatCutOrigins& origins)
{
    FlatJobFrame f;
    const bool reverse = choices.clamp == ClampReverse;
    if (key.m_nAlignment == 0) {
        f.stopNumber = reverse ? 6 : 1;
    } else if (key.m_nAlignment == 1) {
        if (reverse)
            f.stopNumber = 7;
        else if (choices.stop >= 1 && choices.stop <= 4)
            f.stopNumber = choices.stop + 1;
        else
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    f.xOrigin = origins.orgX[static_cast<size_t>(f.stopNumber - 1)];
    f.factorX = reverse ? -1.0 : 1.0;
    f.factorY = reverse ? 1.0 : -1.0;
    double y = origins.orgY;
    if (choices.auxClamp)
        y = (key.m_dBladeWidth / 2 - origins.v1YOrg) * f.factorY + origins.orgY;
    f.origin = QPoint(Steps(f.xOrigin * kStepsPerMm + 0.5), Steps(y * kStepsPerMm * f.factorY + 0.5));
    return f;
}

std::optional<QString> BuildFlatCutJob(CKey& key, const FlatCutChoices& choices, const FlatCutOrigins& origins,
                                       const FlatJobFrame& frame, const QString& keyDataCommand,
                                       const ClampTouchQuestion& clampTouch)
{
    // The unsensed start goes to the last cut; a key without one has nothing to cut.
    if (key.m_nCutCount < 1 || key.m_nCutCount > CKey::kMaxCuts)
        return std::nullopt;
    const bool flat = IsFlatType(key);
    const bool sensed = choices.autoSense && !flat;
    const int s = choices.speed;

    QString job;
    if (sensed) {
        job = IsHandheld() ? QStringLiteral("!RV;IN;!BP1;") : QStringLiteral("IN;!BP1;");
        job += keyDataCommand;
        job += CFormat("!MH%d;", frame.stopNumber);
        job += QLatin1String("!XY0;!SR1;!ZC300;");
    } else {
        job = QStringLiteral("IN;!BP1;!XY0;");
        if (flat) {
            job += CFormat("!SR1;!ZC%d;", 4000);
        } else {
            int x = frame.origin.x();
            if (key.m_nAlignment == 0) {
                const size_t last = static_cast<size_t>(key.m_nCutCount - 1);
                const double position = std::max(key.m_dPositionA[last], key.m_dPositionB[last]);
                x = Steps((position + key.m_dTipDistance + origins.orgX[0]) * kStepsPerMm + 0.5);
            }
            job += CFormat("!SR1;!ZC%d;PU%d,%d;!ZC800;", 7000, x, 0);
        }
    }
    job += CFormat("VS%d;", s + 1);
    job += CFormat("!VZ%d;", flat ? 2 * s + 2 : s + 1);

    const int passIndex = std::max(0, choices.passIndex);
    const int passes = passIndex + 1;
    const double passDepth = key.m_dCuttingDepth / passes;
    double depth = 0.0;
    for (int k = 1; k <= passes; ++k) {
        depth += passDepth;
        if (sensed) {
            job += CFormat("!PZ%d;", Steps(depth * kDepthStepsPerMm));
        } else if (!flat) {
            const double z = origins.depthCalibration + depth;
            if (key.m_dThickness - 1.5 - z < 0.1 && !(clampTouch && clampTouch()))
                return std::nullopt;
            if (k == 1)
                job += CFormat("!ZR%d;", Steps((key.m_dThickness - 1.5) * kDepthStepsPerMm));
            job += CFormat("!PZ%d;", Steps(z * kDepthStepsPerMm));
        } else {
            job += CFormat("!ZR%d;!ZC%d;!PZ%d;", 0, 8000, choices.auxClamp ? -2250 : -400);
        }

        CCAMDC dc;
        dc.m_dScale = kStepsPerMm;
        dc.m_ptOrigin = frame.origin;
        dc.m_dFactorX = frame.factorX;
        dc.m_dFactorY = frame.factorY;
        dc.m_dCutterDiameter = choices.cutter;
        dc.m_dPassStep = choices.passStep;
        dc.m_bCutTip = false;
        dc.m_nNormalFeed = s + 1;
        dc.m_nFastFeed = flat ? 16 : 12;
        dc.m_nSlowFeed = passIndex == 0 ? 1 : passIndex == 1 ? 2 : s + 1;
        dc.m_strPenUp = QStringLiteral("PU");
        dc.m_strPenDown = QStringLiteral("PD");
        dc.m_strSpeed = QStringLiteral("VS");
        dc.m_strOutput = std::move(job);
        if (!key.DrawCutPath(dc))
            return std::nullopt;
        dc.ClosePolyline();
        job = std::move(dc.m_strOutput);
    }
    job += QLatin1String("PU;!VO;!BP1;\r\n");
    return job;
}

SideModeScope::SideModeScope(CKey& key, bool sideAOnly)
    : m_key(key), m_saved(key.m_nSideMode), m_changed(sideAOnly)
{
    if (m_changed)
        m_key.m_nSideMode = 0;
}

SideModeScope::~SideModeScope()
{
    if (m_changed)
        m_key.m_nSideMode = m_saved;
}

} // namespace vm
