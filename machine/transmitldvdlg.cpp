/*
 * Cut options in LDV_MACHINING: auto-sense defaults to off on the handheld and on elsewhere,
 * cutter "2.0mm".
 */
#include "machine/transmitldvdlg.h"

#include "platform/edition.h"

CTransmitLDVDlg::CTransmitLDVDlg(QWidget* parent)
    : vm::MachiningOptionsDlg(IDD, {"LDV_MACHINING", vm::IsHandheld() ? 0 : 1, "2.0mm"}, parent)
{
}

bool CTransmitLDVDlg::OnInitDialog()
{
    ReadOptions();
    FillMaterials();
    return true;
}

void CTransmitLDVDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(vm::IDOK);
    // The options are stored after EndDialog.
    StoreOptions(m_bAutoSense);
}
