#include "machine/dialogs/depthcalibrationdlg.h"

#include "framework/dataexchange.h"
#include "framework/messagebox.h"
#include "widgets/spinbutton.h"
#include "machine/dialogs/spintext.h"

CDepthCalibrationDlg::CDepthCalibrationDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    if (auto* spin = SubclassItem<vm::SpinButton>(1133))
        connect(spin, &vm::SpinButton::stepped, this,
                [this](int direction) { SetItemText(1134, vm::StepMillimetres(ItemText(1134), 0.01 * direction, "%.2f")); });
}

void CDepthCalibrationDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Text(dx, 1134, m_strCorrection); }

void CDepthCalibrationDlg::OnOK()
{
    UpdateData(true);
    // A text without a number would be read as 0 and shift every depth.
    if (!vm::StartsWithNumber(m_strCorrection)) {
        vm::AppMessageBox(QStringLiteral("Enter a number."), vm::MB_OK, this);
        FocusItem(1134);
        return;
    }
    EndDialog(vm::IDOK);
}
