#include "machine/dialogs/codeadjustdlg.h"

#include "framework/dataexchange.h"
#include "framework/fonts.h"
#include "framework/profile.h"
#include "widgets/spinbutton.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"

CCodeAdjustDlg::CCodeAdjustDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_SIDE_A_SPIN))
        connect(spin, &vm::SpinButton::stepped, this, [this](int d) { OnDeltaPosSideA(d); });
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_SIDE_B_SPIN))
        connect(spin, &vm::SpinButton::stepped, this, [this](int d) { OnDeltaPosSideB(d); });
    OnCommand(IDC_CHANGE_ALL, [this] { UpdateData(true); });  // OnChangeAll
}

int CCodeAdjustDlg::EditOfSideB(int cut)
{
    return cut < 2 ? IDC_SIDE_B_EDIT1 + cut : IDC_SIDE_B_EDIT3 + cut - 2;
}

void CCodeAdjustDlg::DoDataExchange(vm::DataExchange& dx)
{
    for (int i = 0; i < kCuts; ++i)
        vm::DDX_Text(dx, EditOfSideA(i), m_dSideA[static_cast<size_t>(i)]);
    for (int i = 0; i < kCuts; ++i)
        vm::DDX_Text(dx, EditOfSideB(i), m_dSideB[static_cast<size_t>(i)]);
    vm::DDX_Check(dx, IDC_CHANGE_ALL, m_bChangeAll);
    vm::DDX_Check(dx, IDC_HALF_STEP, m_bHalfStep);
}

bool CCodeAdjustDlg::OnInitDialog()
{
    m_bHalfStep = vm::ReadSettingInt(vm::setting::HalfInc, vm::ReadSite::KeyPreview);
    vm::Dialog::OnInitDialog();

    // The handheld has the bold system font.
    QFont bold = vm::IsHandheld() ? font() : vm::GuiFont(16, 700);
    bold.setBold(true);
    for (int i = 0; i < kCuts; ++i)
        for (int id : {EditOfSideA(i), EditOfSideB(i)})
            if (QWidget* edit = item(id))
                edit->setFont(bold);

    const bool sideA = m_nSideMode == 0 || m_nSideMode == 2 || m_nSideMode == 3;
    const bool sideB = m_nSideMode == 1 || m_nSideMode == 3;
    ShowItem(IDC_SIDE_A_LABEL, sideA);
    ShowItem(IDC_SIDE_A_SPIN, sideA);
    ShowItem(vm::IsHandheld() ? IDC_SIDE_B_LABEL_HANDHELD : IDC_SIDE_B_LABEL, sideB);
    ShowItem(IDC_SIDE_B_SPIN, sideB);
    for (int i = 0; i < kCuts; ++i) {
        const bool cut = i + 1 <= m_nCutCount;
        ShowItem(EditOfSideA(i), sideA && cut);
        ShowItem(EditOfSideB(i), sideB && cut);
        ShowItem(IDC_CUT_LABEL1 + i, cut);
    }
    return true;
}

void CCodeAdjustDlg::Step(std::array<double, kCuts>& values, int (*edit)(int), int direction)
{
    if (!UpdateData(true))
        return;
    const double step = (m_bHalfStep ? 0.5 : 0.1) * (direction > 0 ? 1 : -1);
    const QWidget* focus = focusWidget();
    for (int i = 0; i < kCuts; ++i) {
        if (!m_bChangeAll && (!focus || focus != item(edit(i))))
            continue;
        double& v = values[static_cast<size_t>(i)];
        v += step;
        if (v < 0.1)
            v = 0.1;
    }
    UpdateData(false);
}

void CCodeAdjustDlg::OnDeltaPosSideA(int direction) { Step(m_dSideA, &EditOfSideA, direction); }

void CCodeAdjustDlg::OnDeltaPosSideB(int direction) { Step(m_dSideB, &EditOfSideB, direction); }

void CCodeAdjustDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    m_bFraction = 0;
    for (int i = 0; i < kCuts && i < m_nCutCount; ++i)
        if (ItemText(EditOfSideA(i)).contains(u'.') || ItemText(EditOfSideB(i)).contains(u'.'))
            m_bFraction = 1;
    if (UpdateData(true))
        EndDialog(vm::IDOK);
    vm::WriteSetting(vm::setting::HalfInc, m_bHalfStep);
}
