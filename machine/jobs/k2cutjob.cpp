/*
 * Turns a key and the operator's choices into the command text of models ModelK5 and ModelK2.
 * Origins come from the model's factory table, and a stored setting that is not empty overrides
 * each one. K2JobFrameOf turns the alignment, stop and clamp into an X origin, a start point in
 * steps and the axis signs. BuildK2CutJob needs that frame to write the start move and, for each
 * pass, a depth setting and the cutter path.
 */
#include "machine/jobs/k2cutjob.h"

#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "machine/jobs/cutpathtext.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"
#include "platform/portresolver.h"

#include <algorithm>

namespace vm {
namespace {

// The depth axis of models 0 and 1.
constexpr double kOldModelDepthStepsPerMm = 160.0;
// Model 0 senses from 4 mm beside the X origin, away from the key.
constexpr double kSenseOffsetMm = 4.0;
// Model 1's start height, and its flat keys' depth and clearance: at least
// 6 mm, and 4 mm above the key.
constexpr int kK2StartClearance = 3200;
constexpr int kK2FlatPassDepth = 120;
constexpr double kFlatClearanceMm = 6.0;
constexpr double kFlatClearanceAboveKeyMm = 4.0;
// Model 0 lowers onto a flat key to half a millimetre above its thickness.
constexpr double kFlatDepthAboveKeyMm = 0.5;
// The bottom clamp's jaws of model 1 stand this far below the key's top
// (mm); a pass going deeper than the allowance past them may touch the clamp.
constexpr double kBottomJawBelowKeyTopMm = 3.5;
constexpr double kBottomJawAllowanceMm = -1.9;
// The X origin of a shoulder-aligned key on the bottom clamp, and of a tip
// stop 1 key, from their stops (mm).
constexpr double kBottomShoulderOffsetMm = 5.0;
constexpr double kFirstTipStopOffsetMm = 2.0;

} // namespace

K2Origins FactoryK2Origins(int model)
{
    K2Origins o;
    if (model != ModelK5 && model != ModelK2)
        return o;
    // This job has no use for the second stop.
    const FactoryOrigins factory = FactoryOriginsOfModel(model);
    // The factory table's second entry, x[1], is skipped; entries 0, 2, 3 and 4 fill orgX1, orgX3,
    // orgX4 and orgX5.
    o.orgX1 = factory.x[0];
    o.orgX3 = factory.x[2];
    o.orgX4 = factory.x[3];
    o.orgX5 = factory.x[4];
    o.orgY = factory.y;
    return o;
}

K2Origins ReadK2Origins(int model)
{
    K2Origins o = FactoryK2Origins(model);
    const auto replace = [](SettingKey key, double& value) {
        const QString text = ReadSettingText(key, ReadSite::OldModelJob);
        if (!text.isEmpty())
            value = MillimetresOf(text);
    };
    using namespace setting;
    replace(OrgX1, o.orgX1);
    replace(OrgX3, o.orgX3);
    replace(OrgX4, o.orgX4);
    replace(OrgX5, o.orgX5);
    replace(OrgY, o.orgY);
    // This is assigned whatever its stored text is, unlike the origins above, so the struct's
    // -0.10 default is always replaced by what ReadSettingMm returns.
    o.depthCalibration = ReadSettingMm(DepthCalibration, ReadSite::OldModelJob);
    return o;
}

QString K2OriginsRefusal()
{
    using namespace setting;
    using namespace reach;
    // An empty origin is the model's factory one.
    static constexpr JobLength lengths[] = {{OrgX1, AlongX}, {OrgX3, AlongX}, {OrgX4, AlongX},
                                            {OrgX5, AlongX}, {OrgY, Across},  {DepthCalibration, DepthCorrection}};
    return JobLengthsRefusal(lengths, ReadSite::OldModelJob);
}

int K2InitialStop(const CKey& key, const K2Origins& origins)
{
    int c0 = key.m_nAlignment;
    // Only a tip-aligned key that is neither laser type and has no single laser value can move to
    // stop 3. Example: orgX4 20, tip distance 5 and a side-A first cut at 16 give far 20.5 ≤ 21,
    // so stop 3; cuts at 15 on both sides stay at 1.
    if (key.m_nAlignment == 1 && key.m_nType != CKey::TypeLaserInside && key.m_nType != CKey::TypeLaserRoute &&
        key.m_dLaserSingleValue == 0.0) {
        const double far = origins.orgX4 + 0.5;
        if (far <= key.m_dTipDistance + key.m_dPositionA[0] || far <= key.m_dTipDistance + key.m_dPositionB[0])
            c0 = 3;
    }
    return c0;
}

std::optional<K2JobFrame> K2JobFrameOf(int model, const CKey& key, const K2CutChoices& choices,
                                       const K2Origins& origins)
{
    const bool bottom = choices.clamp == 1;
    K2JobFrame f;
    // Shoulder keys (alignment 0) take orgX1 on the top clamp and sit 5 mm past orgX5 on the
    // bottom clamp. Tip keys (1) take the chosen stop: 0 is 2 mm past orgX1, and 1 or any unlisted
    // value is orgX4.
    if (key.m_nAlignment == 0) {
        f.xOrigin = bottom ? origins.orgX5 + kBottomShoulderOffsetMm : origins.orgX1;
    } else if (key.m_nAlignment == 1) {
        switch (choices.stop) {
        case 0: f.xOrigin = origins.orgX1 + kFirstTipStopOffsetMm; break;
        case 2: f.xOrigin = origins.orgX3; break;
        case 3: f.xOrigin = origins.orgX5; break;
        default: f.xOrigin = origins.orgX4; break;
        }
    } else {
        return std::nullopt;
    }
    f.factorX = bottom ? -1.0 : 1.0;
    // s is +1 on the bottom clamp and -1 on the top. ModelK2 keeps that sign in factorY and in the
    // origin's y. ModelK5 inverts factorY and negates y back on the top clamp, so its origin y is
    // +orgY in steps on both clamps.
    const double s = bottom ? 1.0 : -1.0;
    const int y = Steps(origins.orgY * kStepsPerMm * s + 0.5);
    if (model == ModelK5) {
        f.factorY = -s;
        f.origin = QPoint(Steps(f.xOrigin * kStepsPerMm + 0.5), bottom ? y : -y);
    } else {
        f.factorY = s;
        f.origin = QPoint(Steps(f.xOrigin * kStepsPerMm + 0.5), y);
    }
    return f;
}

std::optional<QString> BuildK2CutJob(int model, CKey& key, const K2CutChoices& choices, const K2Origins& origins,
                                     const K2JobFrame& frame, const ClampTouchQuestion& clampTouch)
{
    if (key.m_nCutCount < 1 || key.m_nCutCount > CKey::kMaxCuts)
        return std::nullopt;
    const bool flat = IsFlatType(key);
    const bool bottom = choices.clamp == 1;
    const bool tip = key.m_nAlignment == 1;
    const int s = choices.speed;

    QString job = QStringLiteral("IN;!BP1;!XY0;");
    if (model == ModelK5) {
        // ModelK5 starts 4 mm below the X origin for a tip key on the top clamp and 4 mm above it
        // otherwise, at orgY without the clamp's sign.
        const double x = tip && !bottom ? frame.xOrigin - kSenseOffsetMm : frame.xOrigin + kSenseOffsetMm;
        job += CFormat("!ZC%d;!MH%d,%d,0,0;!SR1;", kTravelClearance, Steps(x * kStepsPerMm),
                       Steps(origins.orgY * kStepsPerMm));
    } else {
        int x = frame.origin.x();
        int y = 0;
        if (flat) {
            x = Steps(origins.orgX1 * kStepsPerMm);
            y = Steps(origins.orgY * kStepsPerMm);
        } else if (!tip) {
            // A shoulder key starts at its last cut: the farther of both sides' last positions
            // plus the tip distance, from orgX1. Example: positions 18 and 19, tip distance 3 and
            // orgX1 10 give 32 mm.
            const size_t last = static_cast<size_t>(key.m_nCutCount - 1);
            const double position = std::max(key.m_dPositionA[last], key.m_dPositionB[last]);
            x = Steps((position + key.m_dTipDistance + origins.orgX1) * kStepsPerMm + 0.5);
        }
        job += CFormat("!SR1;!ZC%d;PU%d,%d;!ZC%d;", kK2StartClearance, x, y, kTravelClearance);
    }
    job += PassFeeds(s, flat);

    // Flat keys always take one pass; otherwise passIndex + 1 passes each go an equal share
    // deeper, so a depth of 1.5 with passIndex 2 cuts at 0.5, 1.0 and 1.5 mm.
    const int passIndex = flat ? 0 : std::max(0, choices.passIndex);
    const int passes = passIndex + 1;
    const double passDepth = key.m_dCuttingDepth / passes;
    CutPathSetup path = PassPathSetup(frame.origin, frame.factorX, frame.factorY, choices.cutter, choices.passStep, s,
                                      passIndex, flat);
    path.cutTip = choices.cutTip;
    double depth = 0.0;
    for (int k = 1; k <= passes; ++k) {
        depth += passDepth;
        if (model == ModelK5) {
            const double z = flat ? key.m_dThickness + kFlatDepthAboveKeyMm : depth;
            job += CFormat("!PZ%d;", Steps(z * kOldModelDepthStepsPerMm));
        } else if (flat) {
            const double clearance = std::max(kFlatClearanceMm, key.m_dThickness + kFlatClearanceAboveKeyMm);
            job += CFormat("!PZ%d;!ZR%d;!ZC%d;", kK2FlatPassDepth, 0, Steps(clearance * kOldModelDepthStepsPerMm));
        } else if (bottom) {
            job += CFormat("!PZ%d;", Steps(depth * kOldModelDepthStepsPerMm));
            // With a 3 mm key, a depth of 2.5 gives 3 - 3.5 - 2.5 = -3.0 < -1.9 and the question
            // is asked, while 1.3 gives -1.8 and passes. Without a question, or on a no, the job
            // is refused; depth only grows, so every later pass asks again.
            if (key.m_dThickness - kBottomJawBelowKeyTopMm - depth < kBottomJawAllowanceMm &&
                !(clampTouch && clampTouch()))
                return std::nullopt;
            job += CFormat("!ZR%d;", Steps((key.m_dThickness - kBottomJawBelowKeyTopMm) * kOldModelDepthStepsPerMm));
        } else {
            const double z = origins.depthCalibration + depth;
            job += CFormat("!PZ%d;!ZR%d;", Steps(z * kOldModelDepthStepsPerMm),
                           Steps(key.m_dThickness * kOldModelDepthStepsPerMm));
        }

        // A path that cannot be drawn drops all the text built so far.
        if (!AppendCutPath(job, key, path))
            return std::nullopt;
    }
    job += QLatin1String("PU;!VO;!BP1;\r\n");
    return job;
}

QString K2JobPortName(const QString& port)
{
    if (PortResolver::IsDevicePath(port))
        return port;
    QString name = port.toUpper();
    // Example: "com3" becomes "COM3:"; "lpt1" becomes "LPT1:" and then "COM6:", as does any name
    // without "COM" somewhere in it.
    if (!name.contains(u':'))
        name += u':';
    if (!name.contains(QLatin1String("COM")))
        name = QStringLiteral("COM6:");
    return name;
}

} // namespace vm
