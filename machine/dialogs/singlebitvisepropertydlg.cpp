/*
 * Edits the auxiliary clamp's Y offset in the application profile. Init reads the stored text and
 * normalises it, the spin steps it by 0.05 mm, and OK checks it as a length before closing and
 * writing it.
 */
#include "machine/dialogs/singlebitvisepropertydlg.h"

#include "framework/dataexchange.h"
#include "framework/profile.h"
#include "widgets/spinbutton.h"
#include "machine/dialogs/lengthfield.h"
#include "machine/dialogs/spintext.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"

namespace {

const QString kSection = QStringLiteral("MACHINING");
const QString kKey = QStringLiteral("V1_Y_Org");

} // namespace

// The handheld edition uses its own template.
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
    m_strYOrigin =
        vm::CutToNumberChars(vm::WithDecimalPoint(profile.GetString(kSection, kKey, QStringLiteral("4.")))) +
        QStringLiteral("mm");
    // Only a stored key records the text as shown; when the key is absent, OK always writes it.
    if (profile.Contains(kSection, kKey))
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
    // The comparison uses the text before TakeTypedLength normalises it, so reformatting alone
    // does not count as a change.
    const bool unchanged = !m_strShownStored.isEmpty() && m_strYOrigin == m_strShownStored;
    m_strYOrigin = y->text;
    EndDialog(vm::IDOK);
    if (!unchanged)
        vm::Profile::App().WriteString(kSection, kKey, m_strYOrigin);
}
