/*
 * Edits the Tibbe clamp height setting. Init reads it, the spin steps it by 0.1 mm shown with one
 * decimal, Restore puts back 12.2mm, and OK checks it against the clamp height range before
 * closing and storing the normalised text.
 */
#include "machine/dialogs/tibbevisedimensiondlg.h"

#include "framework/dataexchange.h"
#include "widgets/spinbutton.h"
#include "machine/link/machinesettings.h"
#include "machine/dialogs/lengthfield.h"
#include "machine/dialogs/spintext.h"

namespace {

const QString kDefaultHeight = QStringLiteral("12.2mm");

} // namespace

CTibbeViseDimensionDlg::CTibbeViseDimensionDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    OnCommand(IDC_RESTORE, [this] { OnRestoreDefault(); });
    // The up arrow is the system's negative step.
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_HEIGHT_SPIN))
        connect(spin, &vm::SpinButton::stepped, this, [this](int direction) { OnDeltaPosSpin(-direction); });
}

void CTibbeViseDimensionDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Text(dx, IDC_HEIGHT, m_strHeight); }

bool CTibbeViseDimensionDlg::OnInitDialog()
{
    m_strHeight = vm::ReadSettingText(vm::setting::TibbeClampHeight, vm::ReadSite::TibbeJob);
    return vm::Dialog::OnInitDialog();
}

void CTibbeViseDimensionDlg::OnDeltaPosSpin(int delta)
{
    // A delta of 0 or below adds 0.1, so "12.2mm" becomes "12.3mm"; a positive delta subtracts
    // 0.1.
    SetItemText(IDC_HEIGHT, vm::StepMillimetres(ItemText(IDC_HEIGHT), delta <= 0 ? 0.1 : -0.1, "%.1f"));
}

void CTibbeViseDimensionDlg::OnRestoreDefault() { SetItemText(IDC_HEIGHT, kDefaultHeight); }

void CTibbeViseDimensionDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::optional<vm::TypedLength> height = vm::TakeTypedLength(*this, IDC_HEIGHT, vm::reach::ClampHeight);
    if (!height)
        return;
    m_strHeight = height->text;
    EndDialog(vm::IDOK);
    // The height is written only after it passes the check, and in its normalised form.
    vm::WriteSetting(vm::setting::TibbeClampHeight, m_strHeight);
}
