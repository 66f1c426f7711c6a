/*
 * Builds one side's job text for an LDV key. The profile's clamp height and origins set up a CAM
 * context, the key draws its cutter path into it, and start and closing commands frame that
 * output. A sensed job sends the key's cut data first; an unsensed one sets the depth reference
 * from the clamp height.
 */
#include "machine/jobs/ldvjob.h"

#include "keymodel/camdc.h"
#include "keymodel/key.h"
#include "keymodel/pathbounds.h"
#include "machine/jobs/cutdatacommand.h"
#include "machine/jobs/cutpathtext.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"

#include <algorithm>

namespace vm {

LdvJobSettings ReadLdvJobSettings(int speed, const QString& cutterText)
{
    LdvJobSettings s;
    s.speed = speed;
    s.cutterMm = MillimetresOf(cutterText);
    s.clampHeightMm = ReadSettingMm(setting::LdvClampHeight, ReadSite::LdvWizard);
    s.orgX3 = ReadSettingMm(setting::OrgX3, ReadSite::LdvWizard);
    s.orgY = ReadSettingMm(setting::OrgY, ReadSite::LdvWizard);
    return s;
}

QString LdvSettingsRefusal()
{
    using namespace setting;
    const JobLength lengths[] = {{LdvClampHeight, MachineRange(quantity::DepthCorrection)},
                                 {OrgX3, reach::AlongX},
                                 {OrgY, reach::Across}};
    return JobLengthsRefusal(lengths, ReadSite::LdvWizard);
}

void SetupLdvCamDC(CCAMDC& dc, const LdvJobSettings& settings)
{
    CutPathSetup path;
    path.origin = QPoint(Steps((settings.orgX3 - kCrossCutOriginBeforeStop) * kStepsPerMm + 0.5),
                         Steps(settings.orgY * kStepsPerMm + 0.5));
    // Depths are in 200 steps per millimetre on the 50-step scale.
    path.factorZ = kDepthStepsPerMm / kStepsPerMm;
    path.cutter = settings.cutterMm;
    // The normal and slow feeds are the 0-based speed plus one; the fast feed is always 10.
    path.normalFeed = settings.speed + 1;
    path.fastFeed = 10;
    path.slowFeed = settings.speed + 1;
    SetUpCutPathDC(dc, path);
}

QString LdvJobText(CKey& key, bool sensed, const LdvJobSettings& settings)
{
    QString text;
    if (sensed) {
        text = QStringLiteral("IN;!BP1;");
        text += vm::BuildCutDataCommand(key, 10, true);
        text += CFormat("!MH%d;!XY0;", 10);
    } else {
        text = QStringLiteral("IN;!BP1;!XY0;");
        // When unsensed, the depth reference is the clamp height in depth steps.
        text += CFormat("!ZR%d;", Steps(settings.clampHeightMm * kDepthStepsPerMm));
    }
    text += QStringLiteral("!ZC5000;PU;PR;PU0,3000;PA;!SR1;");

    CCAMDC dc;
    SetupLdvCamDC(dc, settings);
    // This key's path says nothing by its result; what stops it from
    // drawing is asked first.
    if (!IsPathBounded(key, dc.m_dPassStep, dc.m_dCutterDiameter) || key.m_nDepthCount < 1)
        return {};
    key.DrawCutPath(dc);
    dc.ClosePolyline();
    text += dc.m_strOutput;

    text += QStringLiteral("!ZC5000;PU;PR;PU0,3000;PA;!VO;!BP1;\r\n");
    return text;
}

void MirrorLdvBitting(CKey& key)
{
    // The count is clamped so that a stored count outside 0..kMaxCuts cannot index past the
    // bitting array.
    const int cuts = std::clamp<int>(key.m_nCutCount, 0, CKey::kMaxCuts);
    for (int i = 0; i < cuts; ++i) {
        double& b = key.m_dBittingA[static_cast<size_t>(i)];
        // Depth number 0 is no cut on either side; mirrored it would become
        // n + 1 and be cut at the last depth.
        if (b != 0.0)
            b = key.m_nDepthCount - b + 1;
    }
}

} // namespace vm
