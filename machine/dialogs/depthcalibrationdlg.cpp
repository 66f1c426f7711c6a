/*
 * Edits the depth correction as text. The spin button steps the text by 0.01 mm in the direction
 * of the step and writes it with two decimals. OK accepts only a text that TakeTypedLength returns
 * within the DepthCorrection reach and stores that text in m_strCorrection.
 */
#include "machine/dialogs/depthcalibrationdlg.h"

#include "framework/dataexchange.h"
#include "widgets/spinbutton.h"
#include "machine/dialogs/lengthfield.h"
#include "machine/dialogs/spintext.h"

CDepthCalibrationDlg::CDepthCalibrationDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_CORRECTION_SPIN))
        connect(spin, &vm::SpinButton::stepped, this, [this](int direction) {
            // Example: "0.10" stepped down gives "0.09".
            SetItemText(IDC_CORRECTION, vm::StepMillimetres(ItemText(IDC_CORRECTION), 0.01 * direction, "%.2f"));
        });
}

void CDepthCalibrationDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Text(dx, IDC_CORRECTION, m_strCorrection); }

void CDepthCalibrationDlg::OnOK()
{
    UpdateData(true);
    // A text without a number would be read as 0 and shift every depth.
    const std::optional<vm::TypedLength> correction =
        vm::TakeTypedLength(*this, IDC_CORRECTION, vm::reach::DepthCorrection);
    if (!correction)
        return;
    m_strCorrection = correction->text;
    EndDialog(vm::IDOK);
}
