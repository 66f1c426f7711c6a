#include "machine/dialogs/clampcommands.h"

#include "framework/profile.h"
#include "machine/dialogs/depthcalibrationdlg.h"
#include "machine/dialogs/viseorigindlg.h"
#include "platform/cnumber.h"

namespace vm {
namespace {

const QString kSection = QStringLiteral("MACHINING");
const QString kDepthCalibration = QStringLiteral("DEPTH_CALIBRATION");

} // namespace

void RunViseOrigin(QWidget* parent)
{
    CViseOriginDlg dlg(parent);
    dlg.DoModal();
}

void RunDepthCalibration(QWidget* parent)
{
    Profile& profile = Profile::App();
    CDepthCalibrationDlg dlg(parent);
    dlg.m_strCorrection = CFormat("%.2fmm", CAtof(profile.GetString(kSection, kDepthCalibration, QStringLiteral("-0.10"))));
    if (dlg.DoModal() == IDOK)
        profile.WriteString(kSection, kDepthCalibration, dlg.m_strCorrection);
}

} // namespace vm
