/*
 * Loads the thickness and the first dimple's shape from the key in OnInitDialog, then shows or
 * hides the length controls as the round or long radio changes. OnOK writes that one diameter and
 * length to every dimple of the key's rows. How many dimples it writes comes from the key's row
 * and dimple counts, which step 1 sets.
 */
#include "keyeditor/handhelddimpledescription2.h"

#include "framework/dataexchange.h"
#include "keyeditor/editorunits.h"
#include "keymodel/keydimple.h"
#include "widgets/pictureitem.h"
#include "widgets/xpbutton.h"

CDimpleKeyDescription2::CDimpleKeyDescription2(CKeyDimple* key) : vm::PropertyPage(IDD), m_pKey(key)
{
    OnCommand(IDC_ROUND, [this] { OnDimpleType(); });
    OnCommand(IDC_LONG, [this] { OnDimpleType(); });
}

void CDimpleKeyDescription2::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Control(dx, vm::IDCANCEL, m_cancel);
    vm::DDX_Text(dx, IDC_THICKNESS, m_nThickness);
    vm::DDX_Radio(dx, IDC_ROUND, m_nDimpleType);
    vm::DDX_Text(dx, IDC_DIAMETER, m_nDiameter);
    vm::DDX_Text(dx, IDC_LENGTH, m_nLength);
}

bool CDimpleKeyDescription2::OnInitDialog()
{
    vm::PropertyPage::OnInitDialog();
    vm::ShowPicture(*this, IDC_ROUND_PICTURE, 315);
    vm::ShowPicture(*this, IDC_LONG_PICTURE, 333);
    if (m_pKey) {
        m_nThickness = vm::ToHundredths(m_pKey->m_dThickness);
        // The shape is judged from the first dimple: a non-zero length means long.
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
    for (int id : {IDC_LENGTH_LABEL, IDC_LENGTH, IDC_LENGTH_PICTURE})
        ShowItem(id, slot);
}

void CDimpleKeyDescription2::OnOK()
{
    if (!m_pKey)
        return;
    // A round dimple is written with length 0, so it reads back as round.
    if (m_nDimpleType == 0)
        m_nLength = 0;
    // Every dimple of every row gets the one diameter and length.
    m_pKey->m_dThickness = m_nThickness * 0.01;
    for (int r = 0; r < m_pKey->m_nRowCount && r < CKeyDimple::kMaxRows; ++r) {
        const auto row = static_cast<size_t>(r);
        // A dimple count outside 0..kMaxDimples is clamped before it is used as an index bound.
        const int dimples = qBound(0, m_pKey->m_nDimpleCount[row], CKeyDimple::kMaxDimples);
        for (int d = 0; d < dimples; ++d) {
            m_pKey->m_dDimpleDiameter[row][static_cast<size_t>(d)] = m_nDiameter * 0.01;
            m_pKey->m_dDimpleLength[row][static_cast<size_t>(d)] = m_nLength * 0.01;
        }
    }
}
