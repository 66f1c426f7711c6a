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
    OnCommand(1187, [this] { OnRestoreDefault(); });
    // The up arrow is the system's negative step.
    if (auto* spin = SubclassItem<vm::SpinButton>(1160))
        connect(spin, &vm::SpinButton::stepped, this, [this](int direction) { OnDeltaPosSpin(-direction); });
}

void CTibbeViseDimensionDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Text(dx, 1159, m_strHeight); }

bool CTibbeViseDimensionDlg::OnInitDialog()
{
    m_strHeight = vm::ReadSettingText(vm::setting::TibbeClampHeight, vm::ReadSite::TibbeJob);
    return vm::Dialog::OnInitDialog();
}

void CTibbeViseDimensionDlg::OnDeltaPosSpin(int delta)
{
    SetItemText(1159, vm::StepMillimetres(ItemText(1159), delta <= 0 ? 0.1 : -0.1, "%.1f"));
}

void CTibbeViseDimensionDlg::OnRestoreDefault() { SetItemText(1159, kDefaultHeight); }

void CTibbeViseDimensionDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::optional<vm::TypedLength> height = vm::TakeTypedLength(*this, 1159, vm::MachineRange(vm::quantity::Depth));
    if (!height)
        return;
    m_strHeight = height->text;
    EndDialog(vm::IDOK);
    vm::WriteSetting(vm::setting::TibbeClampHeight, m_strHeight);
}
