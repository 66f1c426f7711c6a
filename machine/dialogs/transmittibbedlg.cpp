/*
 * Asks only whether the machine senses the key height. The flag is read when the dialog opens and
 * written after OK, both through AutoSenseKey, so reading and writing always use the same setting
 * for the edition.
 */
#include "machine/dialogs/transmittibbedlg.h"

#include "framework/dataexchange.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"

namespace {

// The handheld keeps the flag beside the other machining sections.
vm::SettingKey AutoSenseKey()
{
    return vm::IsHandheld() ? vm::setting::TibbeKeyAutoSense : vm::setting::TibbeAutoSense;
}

} // namespace

CTransmitTibbeDlg::CTransmitTibbeDlg(QWidget* parent) : vm::Dialog(IDD, parent) {}

void CTransmitTibbeDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Check(dx, IDC_AUTO_SENSE, m_bAutoSense); }

bool CTransmitTibbeDlg::OnInitDialog()
{
    m_bAutoSense = vm::ReadSettingInt(AutoSenseKey(), vm::ReadSite::OtherCutOptions);
    return vm::Dialog::OnInitDialog();
}

void CTransmitTibbeDlg::OnOK()
{
    // If the exchange fails, the dialog stays open and nothing is written.
    if (!UpdateData(true))
        return;
    EndDialog(vm::IDOK);
    vm::WriteSetting(AutoSenseKey(), m_bAutoSense);
}
