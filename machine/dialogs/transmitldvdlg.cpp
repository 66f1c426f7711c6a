/*
 * Runs the LDV cut options through the shared MachiningOptionsDlg, using the five LDV setting
 * keys. OnInitDialog reads them and fills the material list. OnOK checks the lengths, then checks
 * the cutter against the dimple cutters at a fixed pitch of 1.0, and stores the options only once
 * both pass.
 */
#include "machine/dialogs/transmitldvdlg.h"

#include "keymodel/key.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/jobs/cutterrefusal.h"
#include "platform/cnumber.h"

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
    if (m_pKey && !vm::CheckCutterFits(*m_pKey, vm::CAtof(m_strCutter), 1.0, vm::DimpleOptionCutters(), this))
        return;
    EndDialog(vm::IDOK);
    StoreOptions(m_bAutoSense);
}
