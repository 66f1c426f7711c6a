#include "machine/dialogs/clampcommands.h"

#include "framework/profile.h"
#include "machine/dialogs/depthcalibrationdlg.h"
#include "machine/dialogs/viseorigindlg.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"

namespace vm {
namespace {


} // namespace

void RunViseOrigin(QWidget* parent)
{
    CViseOriginDlg dlg(parent);
    dlg.DoModal();
}

void RunDepthCalibration(QWidget* parent)
{
    CDepthCalibrationDlg dlg(parent);
    Profile& profile = Profile::App();
    dlg.m_strCorrection = CFormat("%.2fmm", MillimetresOf(ReadSettingText(setting::DepthCalibration, ReadSite::ClampDialogs)));
    // The text shows 0.01 mm: a stored correction left as shown keeps its
    // every digit, and its form.
    const QString shown = dlg.m_strCorrection;
    if (dlg.DoModal() != IDOK)
        return;
    if (dlg.m_strCorrection == shown && HasSetting(profile, setting::DepthCalibration))
        return;
    WriteSetting(setting::DepthCalibration, dlg.m_strCorrection);
}

} // namespace vm
