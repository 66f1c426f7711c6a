/*
 * Builds the flat and laser job, where each step needs the one before: the origins read from the
 * profile, the frame (stop number, axis factors, origin in steps) derived from the key, the
 * choices and those origins, then the text. BuildFlatCutJob writes a sensed or unsensed start,
 * then the feeds, then one depth command and one whole cutter path for each pass. SideModeScope
 * restores the key's side mode however the build returns.
 */
#include "machine/jobs/flatcutjob.h"

#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "machine/jobs/cutpathtext.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <algorithm>

namespace vm {
namespace {

// Heights and depths of the cutter (depth steps) of the unsensed start and
// of every flat key pass; the auxiliary clamp holds a flat key lower.
constexpr int kFlatStartClearance = 4000;
constexpr int kStartClearance = 7000;
constexpr int kFlatPassClearance = 8000;
constexpr int kFlatPassDepth = -400;
constexpr int kAuxClampFlatPassDepth = -2250;
// The clamp's jaws stand this far below the top of a laser key (mm); a pass
// leaving less than the clearance above them may touch the clamp.
constexpr double kJawBelowKeyTopMm = 1.5;
constexpr double kJawClearanceMm = 0.1;

} // namespace

FlatCutOrigins ReadFlatCutOrigins()
{
    using namespace setting;
    FlatCutOrigins o;
    // The list follows orgX's order, so orgX[i] holds OrgX(i + 1).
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
    using namespace reach;
    static constexpr JobLength lengths[] = {
        {OrgX1, AlongX},  {OrgX2, AlongX},        {OrgX3, AlongX},          {OrgX4, AlongX},
        {OrgX5, AlongX},  {OrgX6, AlongX},        {OrgX7, AlongX},          {OrgY, Across},
        {V1YOrg, AuxClampOffset}, {DepthCalibration, DepthCorrection}};
    return JobLengthsRefusal(lengths, ReadSite::CutCommand);
}

std::optional<FlatJobFrame> FlatJobFrameOf(const CKey& key, const FlatCutChoices& choices,
                                           const FlatCutOrigins& origins)
{
    FlatJobFrame f;
    const bool reverse = choices.clamp == ClampReverse;
    // Stop numbers count from 1 and index orgX: a shoulder key uses 1, or 6 reversed; a tip key
    // uses 7 reversed, else tip stops 1 to 4 become stop numbers 2 to 5.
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
    // Example: tip stop 3 gives stop number 4 and the X origin orgX[3], 29 mm by default.
    f.xOrigin = origins.orgX[static_cast<size_t>(f.stopNumber - 1)];
    f.factorX = reverse ? -1.0 : 1.0;
    // A reversed clamp mirrors both axes: X runs negative and Y positive.
    f.factorY = reverse ? 1.0 : -1.0;
    double y = origins.orgY;
    if (choices.auxClamp)
        y = (key.m_dBladeWidth / 2 - origins.v1YOrg) * f.factorY + origins.orgY;
    // Adding 0.5 before truncating rounds a positive value to the nearest step: an X origin of 29
    // mm gives 1450.5, so 1450.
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
    // Flat keys are never sensed, even with auto-sense chosen.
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
            job += CFormat("!SR1;!ZC%d;", kFlatStartClearance);
        } else {
            int x = frame.origin.x();
            // A shoulder key's unsensed start sits over the farther side's last cut, measured from
            // OrgX1; a last cut at 20, a tip distance of 5 and OrgX1 0 give 1250 steps.
            if (key.m_nAlignment == 0) {
                const size_t last = static_cast<size_t>(key.m_nCutCount - 1);
                const double position = std::max(key.m_dPositionA[last], key.m_dPositionB[last]);
                x = Steps((position + key.m_dTipDistance + origins.orgX[0]) * kStepsPerMm + 0.5);
            }
            job += CFormat("!SR1;!ZC%d;PU%d,%d;!ZC%d;", kStartClearance, x, 0, kTravelClearance);
        }
    }
    job += PassFeeds(s, flat);

    // A negative pass index counts as one pass.
    const int passIndex = std::max(0, choices.passIndex);
    const int passes = passIndex + 1;
    // Each pass goes the same depth deeper: a cutting depth of 1.2 over 3 passes gives 0.4, 0.8
    // and 1.2.
    const double passDepth = key.m_dCuttingDepth / passes;
    const CutPathSetup path = PassPathSetup(frame.origin, frame.factorX, frame.factorY, choices.cutter,
                                            choices.passStep, s, passIndex, flat);
    double depth = 0.0;
    for (int k = 1; k <= passes; ++k) {
        depth += passDepth;
        if (sensed) {
            job += CFormat("!PZ%d;", Steps(depth * kDepthStepsPerMm));
        } else if (!flat) {
            const double z = origins.depthCalibration + depth;
            // A pass within 0.1 mm of the jaws is abandoned unless a question is given and answers
            // yes; thickness 3 and depth 1.45 leave 3 - 1.5 - 1.45 = 0.05.
            if (key.m_dThickness - kJawBelowKeyTopMm - z < kJawClearanceMm && !(clampTouch && clampTouch()))
                return std::nullopt;
            // The depth reference, at the jaw top, is set once before the first pass.
            if (k == 1)
                job += CFormat("!ZR%d;", Steps((key.m_dThickness - kJawBelowKeyTopMm) * kDepthStepsPerMm));
            job += CFormat("!PZ%d;", Steps(z * kDepthStepsPerMm));
        } else {
            // Flat keys cut every pass at a fixed depth rather than the growing one.
            job += CFormat("!ZR%d;!ZC%d;!PZ%d;", 0, kFlatPassClearance,
                           choices.auxClamp ? kAuxClampFlatPassDepth : kFlatPassDepth);
        }

        // Each pass draws the whole path again; a failure on any pass drops the whole job.
        if (!AppendCutPath(job, key, path))
            return std::nullopt;
    }
    job += QLatin1String("PU;!VO;!BP1;\r\n");
    return job;
}

// The key changes only when side A alone is asked; its mode is saved either way.
SideModeScope::SideModeScope(CKey& key, bool sideAOnly)
    : m_key(key), m_saved(key.m_nSideMode), m_changed(sideAOnly)
{
    if (m_changed)
        m_key.m_nSideMode = 0;
}

// Only what the constructor changed is put back.
SideModeScope::~SideModeScope()
{
    if (m_changed)
        m_key.m_nSideMode = m_saved;
}

} // namespace vm
