#include "machine/dialogs/transmitldvdlg.h"

CTransmitLDVDlg::CTransmitLDVDlg(QWidget* parent)
    : vm::MachiningOptionsDlg(IDD,
                              {vm::setting::LdvKeyAutoSense, vm::setting::LdvEndMillDiameter, vm::setting::LdvSpeed,
                               vm::setting::LdvPitchMm, vm::setting::LdvPreset},
                              parent)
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
    if (!UpdateData(true) || !TakeLengths())
        return;
    EndDialog(vm::IDOK);
    StoreOptions(m_bAutoSense);
}
