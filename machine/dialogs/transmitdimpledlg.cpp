/*
 * Dimple cut options on top of the shared base. Init reads the settings, picks the picture by
 * whether the key is tip aligned, then fills the material list. OK checks the lengths and whether
 * the cutter fits, closes the dialog, stores the options and shows the clamp instruction.
 */
#include "machine/dialogs/transmitdimpledlg.h"

#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "machine/jobs/cutoptionrules.h"
#include "machine/jobs/cutterrefusal.h"
#include "machine/dialogs/cutcommand.h"
#include "platform/cnumber.h"
#include "widgets/pictureitem.h"
#include "machine/dialogs/visechangedlg.h"
#include "platform/edition.h"

CTransmitDimpleDlg::CTransmitDimpleDlg(QWidget* parent)
    : vm::MachiningOptionsDlg(IDD,
                              {vm::setting::DimpleKeyAutoSense, vm::setting::DimpleEndMillDiameter,
                               vm::setting::DimpleSpeed, vm::setting::DimplePitchMm, vm::setting::DimplePreset},
                              parent)
{
}

bool CTransmitDimpleDlg::OnInitDialog()
{
    ReadOptions();
    // Without a key, the picture for keys that are not tip aligned is shown.
    const bool tip = m_pKey && vm::IsTipAligned(*m_pKey);
    vm::ShowPicture(*this, IDC_PICTURE, tip ? 308 : 285);
    FillMaterials();
    return true;
}

void CTransmitDimpleDlg::OnOK()
{
    if (!UpdateData(true) || !TakeLengths())
        return;
    if (m_pKey && !vm::CheckCutterFits(*m_pKey, vm::CAtof(m_strCutter), vm::CAtof(vm::CleanPitch(m_strPitch, 1.0).text),
                                       vm::DimpleOptionCutters(), this))
        return;
    EndDialog(vm::IDOK);
    // The handheld always stores 0 for auto-sense.
    StoreOptions(vm::IsHandheld() ? 0 : m_bAutoSense);
    // The instruction's answer does not change the result: the options are
    // already taken.
    CViseChangeDlg vise(this);
    vise.m_pKey = m_pKey;
    // Without a key the stop position is 0.
    vise.m_nStopPosition = m_pKey ? m_pKey->m_nAlignment : 0;
    vise.m_nClamp = vm::ClampBottom;
    vise.DoModal();
}
