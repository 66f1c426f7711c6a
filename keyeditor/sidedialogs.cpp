/*
 * Runs small dialogs that edit a few laser-key values in place. Each dialog shows the key's
 * millimetres as whole hundredths in its fields, and the key is written back only when the dialog
 * ends with OK. The stopper depth reuses the single-value dialog under another template, through
 * EditSingleValue. The extra-cut dialog's check box turns its length, depth and hint on and off.
 */
#include "keyeditor/sidedialogs.h"

#include "framework/dataexchange.h"
#include "keyeditor/editorunits.h"
#include "keymodel/key.h"
#include "widgets/pictureitem.h"

CLaserSingleDlg::CLaserSingleDlg(QWidget* parent, int templateId) : vm::Dialog(templateId, parent) {}

void CLaserSingleDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Text(dx, IDC_VALUE, m_nValue); }

CExtraCutDlg::CExtraCutDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    OnCommand(IDC_EXTRA_CUT, [this] { OnExtraCut(); });
}

void CExtraCutDlg::TakeFrom(const CKey& key)
{
    // Any nonzero flag becomes 1, so the check box is only given 0 or 1.
    m_bExtraCut = key.m_bExtraCut ? 1 : 0;
    m_dLength = vm::ToHundredths(key.m_dExtraCutLength);
    m_dDepth = vm::ToHundredths(key.m_dExtraCutDepth);
    m_dGroove = vm::ToHundredths(key.m_dGrooveWidth);
    m_dThickness2 = vm::ToHundredths(key.m_dThickness2);
    m_dThickness3 = vm::ToHundredths(key.m_dThickness3);
}

void CExtraCutDlg::StoreInto(CKey& key) const
{
    key.m_bExtraCut = m_bExtraCut ? 1 : 0;
    key.m_dExtraCutLength = vm::FromHundredths(m_dLength);
    key.m_dExtraCutDepth = vm::FromHundredths(m_dDepth);
    key.m_dGrooveWidth = vm::FromHundredths(m_dGroove);
    key.m_dThickness2 = vm::FromHundredths(m_dThickness2);
    key.m_dThickness3 = vm::FromHundredths(m_dThickness3);
}

void CExtraCutDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Check(dx, IDC_EXTRA_CUT, m_bExtraCut);
    vm::DDX_Text(dx, IDC_LENGTH, m_dLength);
    vm::DDX_Text(dx, IDC_DEPTH, m_dDepth);
    vm::DDX_Text(dx, IDC_GROOVE, m_dGroove);
    vm::DDX_Text(dx, IDC_THICKNESS2, m_dThickness2);
    vm::DDX_Text(dx, IDC_THICKNESS3, m_dThickness3);
}

bool CExtraCutDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    // This runs after the base initialisation because OnExtraCut reads the check box control
    // itself, not m_bExtraCut.
    OnExtraCut();
    return true;
}

void CExtraCutDlg::OnExtraCut()
{
    const bool on = IsChecked(IDC_EXTRA_CUT) != 0;
    vm::ShowPicture(*this, IDC_PICTURE, on ? 128 : 129);
    // Only the extra cut's own length, depth, their labels and the hint follow the check; groove
    // and both thicknesses stay editable either way.
    for (int id : {IDC_LENGTH, IDC_LENGTH_LABEL, IDC_DEPTH, IDC_DEPTH_LABEL, IDC_HINT})
        EnableItem(id, on);
}

namespace vm {
namespace {

void EditSingleValue(CLaserSingleDlg& dlg, double& value)
{
    dlg.m_nValue = ToHundredths(value);
    // If the dialog is cancelled, `value` is left as it was.
    if (dlg.DoModal() == IDOK)
        value = FromHundredths(dlg.m_nValue);
}

} // namespace

void EditLaserSingleValue(CKey& key, QWidget* parent)
{
    CLaserSingleDlg dlg(parent);
    EditSingleValue(dlg, key.m_dLaserSingleValue);
}

void EditStopperDepth(CKey& key, QWidget* parent)
{
    CStopperDepthDlg dlg(parent);
    EditSingleValue(dlg, key.m_dStopperDepth);
}

void EditExtraCut(CKey& key, QWidget* parent)
{
    CExtraCutDlg dlg(parent);
    // Loaded before DoModal so the fields start from the key; StoreInto runs only on OK.
    dlg.TakeFrom(key);
    if (dlg.DoModal() == IDOK)
        dlg.StoreInto(key);
}

} // namespace vm
