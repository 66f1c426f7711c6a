#include "machine/dialogs/clampcommands.h"

#include "machine/link/machinesettings.h"
#include "machine/dialogs/depthcalibrationdlg.h"
#include "machine/dialogs/viseorigindlg.h"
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
    dlg.m_strCorrection = CFormat("%.2fmm", CAtof(ReadSettingText(setting::DepthCalibration, ReadSite::ClampDialogs)));
    if (dlg.DoModal() == IDOK)
        WriteSetting(setting::DepthCalibration, dlg.m_strCorrection);
}

} // namespace vm
