#include "keyeditor/handhelddimpledescription2.h"

#include "framework/dataexchange.h"
#include "keyeditor/editorunits.h"
#include "keymodel/keydimple.h"
#include "widgets/pictureitem.h"
#include "widgets/xpbutton.h"

CDimpleKeyDescription2::CDimpleKeyDescription2(CKeyDimple* key) : vm::PropertyPage(IDD), m_pKey(key)
{
    OnCommand(1204, [this] { OnDimpleType(); });
    OnCommand(1205, [this] { OnDimpleType(); });
}

void CDimpleKeyDescription2::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Control(dx, vm::IDCANCEL, m_cancel);
    vm::DDX_Text(dx, 1195, m_nThickness);
    vm::DDX_Radio(dx, 1204, m_nDimpleType);
    vm::DDX_Text(dx, 1210, m_nDiameter);
    vm::DDX_Text(dx, 1211, m_nLength);
}

bool CDimpleKeyDescription2::OnInitDialog()
{
    vm::PropertyPage::OnInitDialog();
    vm::ShowPicture(*this, 1207, 315);
    vm::ShowPicture(*this, 1208, 333);
    if (m_pKey) {
        m_nThickness = vm::ToHundredths(m_pKey->m_dThickness);
        m_nDimpleType = m_pKey->m_dDimpleLength[0][0] != 0.0 ? 1 : 0;
        m_nDiameter = vm::ToHundredths(m_pKey->m_dDimpleDiameter[0][0]);
        m_nLength = vm::ToHundredths(m_pKey->m_dDimpleLength[0][0]);
        UpdateData(false);
    }
    OnDimpleType();
    return true;
}

void CDimpleKeyDescription2::OnDimpleType()
{
    UpdateData(true);
    const bool slot = m_nDimpleType == 1;
    for (int id : {1212, 1211, 1206})
        ShowItem(id, slot);
}

void CDimpleKeyDescription2::OnOK()
{
    if (!m_pKey)
        return;
    if (m_nDimpleType == 0)
        m_nLength = 0;
    // Every dimple of every row gets the one diameter and length.
    m_pKey->m_dThickness = m_nThickness * 0.01;
    for (int r = 0; r < m_pKey->m_nRowCount && r < CKeyDimple::kMaxRows; ++r) {
        const auto row = static_cast<size_t>(r);
        const int dimples = qBound(0, m_pKey->m_nDimpleCount[row], CKeyDimple::kMaxDimples);
        for (int d = 0; d < dimples; ++d) {
            m_pKey->m_dDimpleDiameter[row][static_cast<size_t>(d)] = m_nDiameter * 0.01;
            m_pKey->m_dDimpleLength[row][static_cast<size_t>(d)] = m_nLength * 0.01;
        }
    }
}
