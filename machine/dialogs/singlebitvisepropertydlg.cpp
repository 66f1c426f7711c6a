#include "machine/dialogs/singlebitvisepropertydlg.h"

#include "framework/dataexchange.h"
#include "framework/profile.h"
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
    const vm::Profile& profile = vm::Profile::App();
    m_strYOrigin = vm::CutToNumberChars(vm::WithDecimalPoint(
                       vm::ReadSettingText(profile, vm::setting::V1YOrg, vm::ReadSite::ClampDialogs))) +
                   QStringLiteral("mm");
    if (vm::HasSetting(profile, vm::setting::V1YOrg))
        m_strShownStored = m_strYOrigin;
    return vm::Dialog::OnInitDialog();
}

void CSingleBitVisePropertyDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Text(dx, IDC_Y_ORIGIN, m_strYOrigin); }

void CSingleBitVisePropertyDlg::OnOK()
{
    UpdateData(true);
    // A text without a number would be read as 0 and move the cut by millimetres.
    const std::optional<vm::TypedLength> y = vm::TakeTypedLength(*this, IDC_Y_ORIGIN, vm::reach::AuxClampOffset);
    if (!y)
        return;
    const bool unchanged = !m_strShownStored.isEmpty() && m_strYOrigin == m_strShownStored;
    m_strYOrigin = y->text;
    EndDialog(vm::IDOK);
    if (!unchanged)
        vm::WriteSetting(vm::setting::V1YOrg, m_strYOrigin);
}
