#include "machine/dialogs/singlebitvisepropertydlg.h"

#include "framework/dataexchange.h"
#include "machine/link/machinesettings.h"
#include "widgets/spinbutton.h"
#include "machine/dialogs/lengthfield.h"
#include "machine/dialogs/spintext.h"
#include "platform/edition.h"

CSingleBitVisePropertyDlg::CSingleBitVisePropertyDlg(QWidget* parent) : vm::Dialog(vm::IsHandheld() ? IDD_HANDHELD : IDD, parent)
{
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_Y_ORIGIN_SPIN))
        connect(spin, &vm::SpinButton::stepped, this, [this](int direction) {
            SetItemText(IDC_Y_ORIGIN, vm::StepMillimetres(ItemText(IDC_Y_ORIGIN), 0.05 * direction, "%g"));
        });
}

bool CSingleBitVisePropertyDlg::OnInitDialog()
{
    m_strYOrigin = vm::CutToNumberChars(vm::ReadSettingText(vm::setting::V1YOrg, vm::ReadSite::ClampDialogs)) +
                   QStringLiteral("mm");
    return vm::Dialog::OnInitDialog();
}

void CSingleBitVisePropertyDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Text(dx, IDC_Y_ORIGIN, m_strYOrigin); }

void CSingleBitVisePropertyDlg::OnOK()
{
    UpdateData(true);
    // A text without a number would be read as 0 and move the cut by millimetres.
    const std::optional<vm::TypedLength> y =
        vm::TakeTypedLength(*this, IDC_Y_ORIGIN, vm::MachineRange(vm::quantity::Position));
    if (!y)
        return;
    m_strYOrigin = y->text;
    EndDialog(vm::IDOK);
    vm::WriteSetting(vm::setting::V1YOrg, m_strYOrigin);
}
