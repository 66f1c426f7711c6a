#include "machine/jobs/k2cutjob.h"

#include "keymodel/camdc.h"
#include "keymodel/key.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"
#include "platform/portresolver.h"

#include <algorithm>

namespace vm {
namespace {

constexpr double kStepsPerMm = 50.0;
constexpr double kDepthStepsPerMm = 160.0;

bool IsFlatType(const CKey& key) { return key.m_nType == CKey::TypeBitDouble || key.m_nType == CKey::TypeBitSingle; }

int Steps(double v) { return SaturateToInt(v); }

} // namespace

K2Origins FactoryK2Origins(int model)
{
    K2Origins o;
    if (model == ModelK5)
        o.orgX1 = 65, o.orgX3 = 86, o.orgX4 = 91, o.orgX5 = 96;
    else if (model == ModelK2)
        o.orgX1 = 0, o.orgX3 = 21, o.orgX4 = 26, o.orgX5 = 31;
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
    o.depthCalibration = ReadSettingMm(DepthCalibration, ReadSite::OldModelJob);
    return o;
}

QString K2OriginsRefusal()
{
    using namespace setting;
    using namespace quantity;
    // Depths go at fewer steps a millimetre than the depth correction's
    // range is made for: what passes that range fits here too.
    static constexpr JobLength lengths[] = {{OrgX1, Position}, {OrgX3, Position}, {OrgX4, Position},
                                            {OrgX5, Position}, {OrgY, Position},  {DepthCalibration, DepthCorrection}};
    return JobLengthsRefusal(lengths, ReadSite::OldModelJob);
}

int K2InitialStop(const CKey& key, const K2Origins& origins)
{
    int c0 = key.m_nAlignment;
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
    if (key.m_nAlignment == 0) {
        f.xOrigin = bottom ? origins.orgX5 + 5.0 : origins.orgX1;
    } else if (key.m_nAlignment == 1) {
        switch (choices.stop) {
        case 0: f.xOrigin = origins.orgX1 + 2.0; break;
        case 2: f.xOrigin = origins.orgX3; break;
        case 3: f.xOrigin = origins.orgX5; break;
        default: f.xOrigin = origins.orgX4; break;
        }
    } else {
        return std::nullopt;
    }
    f.factorX = bottom ? -1.0 : 1.0;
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
        const double x = tip && !bottom ? frame.xOrigin - 4 : frame.xOrigin + 4;
        job += CFormat("!ZC800;!MH%d,%d,0,0;!SR1;", Steps(x * kStepsPerMm), Steps(origins.orgY * kStepsPerMm));
    } else {
        int x = frame.origin.x();
        int y = 0;
        if (flat) {
            x = Steps(origins.orgX1 * kStepsPerMm);
            y = Steps(origins.orgY * kStepsPerMm);
        } else if (!tip) {
            const size_t last = static_cast<size_t>(key.m_nCutCount - 1);
            const double position = std::max(key.m_dPositionA[last], key.m_dPositionB[last]);
            x = Steps((position + key.m_dTipDistance + origins.orgX1) * kStepsPerMm + 0.5);
        }
        job += CFormat("!SR1;!ZC%d;PU%d,%d;!ZC800;", 3200, x, y);
    }
    job += CFormat("VS%d;", s + 1);
    job += CFormat("!VZ%d;", flat ? 2 * s + 2 : s + 1);

    const int passIndex = flat ? 0 : std::max(0, choices.passIndex);
    const int passes = passIndex + 1;
    const double passDepth = key.m_dCuttingDepth / passes;
    double depth = 0.0;
    for (int k = 1; k <= passes; ++k) {
        depth += passDepth;
        if (model == ModelK5) {
            job += CFormat("!PZ%d;", Steps((flat ? key.m_dThickness + 0.5 : depth) * kDepthStepsPerMm));
        } else if (flat) {
            job += CFormat("!PZ%d;!ZR%d;!ZC%d;", 120, 0,
                           Steps(std::max(6.0, key.m_dThickness + 4.0) * kDepthStepsPerMm));
        } else if (bottom) {
            job += CFormat("!PZ%d;", Steps(depth * kDepthStepsPerMm));
            if (key.m_dThickness - 3.5 - depth < -1.9 && !(clampTouch && clampTouch()))
                return std::nullopt;
            job += CFormat("!ZR%d;", Steps((key.m_dThickness - 3.5) * kDepthStepsPerMm));
        } else {
            const double z = origins.depthCalibration + depth;
            job += CFormat("!PZ%d;!ZR%d;", Steps(z * kDepthStepsPerMm), Steps(key.m_dThickness * kDepthStepsPerMm));
        }

        CCAMDC dc;
        dc.m_dScale = kStepsPerMm;
        dc.m_ptOrigin = frame.origin;
        dc.m_dFactorX = frame.factorX;
        dc.m_dFactorY = frame.factorY;
        dc.m_dCutterDiameter = choices.cutter;
        dc.m_dPassStep = choices.passStep;
        dc.m_bCutTip = choices.cutTip;
        dc.m_nNormalFeed = s + 1;
        dc.m_nFastFeed = flat ? 16 : 12;
        dc.m_nSlowFeed = passIndex == 0 ? 1 : passIndex == 1 ? 2 : s + 1;
        dc.m_strPenUp = QStringLiteral("PU");
        dc.m_strPenDown = QStringLiteral("PD");
        dc.m_strSpeed = QStringLiteral("VS");
        dc.m_strOutput = std::move(job);
        if (!key.DrawCutPath(dc))
            return std::nullopt;
        // A path may end inside a relative polyline; the next command must
        // not read as one more of its numbers.
        dc.ClosePolyline();
        job = std::move(dc.m_strOutput);
    }
    job += QLatin1String("PU;!VO;!BP1;\r\n");
    return job;
}

QString K2JobPortName(const QString& port)
{
    if (PortResolver::IsDevicePath(port))
        return port;
    QString name = port.toUpper();
    if (!name.contains(u':'))
        name += u':';
    if (!name.contains(QLatin1String("COM")))
        name = QStringLiteral("COM6:");
    return name;
}

} // namespace vm
