#include "keyeditor/keydescriptionpage1.h"

#include "framework/dataexchange.h"
#include "keyeditor/sidedialogs.h"
#include "keymodel/key.h"
#include "platform/edition.h"

CKeyDescriptionPage1::CKeyDescriptionPage1(CKey* key, vm::DescriptionChoices* choices)
    : vm::KeyDescriptionStep(IDD), m_pKey(key), m_pChoices(choices)
{
    m_nType = m_pKey->m_nType;
    // The handheld has none of these side dialogs.
    if (!vm::IsHandheld()) {
        OnCommand(IDC_INSIDE_SINGLE, [this] { vm::EditLaserSingleValue(*m_pKey, this); });
        OnCommand(IDC_OUTSIDE_DOUBLE, [this] { vm::EditStopperDepth(*m_pKey, this); });
        OnCommand(IDC_INSIDE_SINGLE_2, [this] { vm::EditExtraCut(*m_pKey, this); });
    }
}

void CKeyDescriptionPage1::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Radio(dx, IDC_FLAT_DOUBLE, m_nType); }

bool CKeyDescriptionPage1::OnInitDialog()
{
    vm::KeyDescriptionStep::OnInitDialog();
    // New dimple and tubular keys are not described with these steps.
    for (int id : {IDC_DIMPLE_PICTURE, IDC_DIMPLE, IDC_TUBULAR_PICTURE, IDC_TUBULAR}) {
        if (QWidget* w = item(id)) {
            if (vm::IsHandheld())
                w->hide();
            else
                w->setGeometry(1000, w->y(), 0, 0);
        }
    }
    ShowItem(vm::IDCANCEL, vm::IsHandheld());
    return true;
}

bool CKeyDescriptionPage1::OnKillActive()
{
    if (!vm::KeyDescriptionStep::OnKillActive())
        return false;
    if (m_pChoices && m_nType >= 0)
        m_pChoices->type = m_nType;
    return true;
}

void CKeyDescriptionPage1::OnOK()
{
    // The object keeps its class: the next load builds the class of the type.
    if (m_nType >= 0)
        m_pKey->m_nType = m_nType;
}
