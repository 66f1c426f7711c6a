/*
 * Runs the depth adjust dialog for up to ten cuts on each side. DoDataExchange passes every cut
 * edit through ExchangeDepth, which remembers the text shown on load and, on save, accepts only a
 * changed text that parses into the range from 0.1 to Deepest. The spin buttons call Step, which
 * reads the edits, moves the focused cut or, with change-all checked, every cut, then clamps the
 * values and writes them back. The opener sets m_nSideMode, m_nCutCount and m_nDepthCount before
 * the dialog starts, because OnInitDialog decides from them which edits are shown.
 */
#include "machine/dialogs/codeadjustdlg.h"

#include "framework/dataexchange.h"
#include "framework/fonts.h"
#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/profile.h"
#include "widgets/spinbutton.h"
#include "keymodel/key.h"
#include "machine/link/machinelength.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <algorithm>

namespace {

// The spin buttons keep to this and up.
constexpr double kShallowestAdjust = 0.1;

} // namespace

CCodeAdjustDlg::CCodeAdjustDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_SIDE_A_SPIN))
        connect(spin, &vm::SpinButton::stepped, this, [this](int d) { OnDeltaPosSideA(d); });
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_SIDE_B_SPIN))
        connect(spin, &vm::SpinButton::stepped, this, [this](int d) { OnDeltaPosSideB(d); });
    // Clicking change-all reads the dialog back at once, so a bad depth is reported then.
    OnCommand(IDC_CHANGE_ALL, [this] { UpdateData(true); });  // OnChangeAll
}

int CCodeAdjustDlg::EditOfSideB(int cut)
{
    // Cuts 0 and 1 are 1091 and 1092; cut 2 is 1094, skipping 1093 (side A's spin), and cut 9 is
    // 1101.
    return cut < 2 ? IDC_SIDE_B_EDIT1 + cut : IDC_SIDE_B_EDIT3 + cut - 2;
}

double CCodeAdjustDlg::Deepest() const
{
    // A depth count of 0 or less still allows depth 1; counts above CKey::kMaxDepths are capped
    // there.
    return std::clamp(m_nDepthCount, 1, CKey::kMaxDepths);
}

void CCodeAdjustDlg::ExchangeDepth(vm::DataExchange& dx, int id, double& value, QString& shown)
{
    // Once an earlier edit has failed, later edits are neither read nor checked, so only the first
    // bad edit is reported.
    if (dx.failed())
        return;
    if (!dx.saving()) {
        vm::DDX_Text(dx, id, value);
        // The text as formatted on load is what a later save compares against.
        shown = ItemText(id);
        return;
    }
    // A hidden cut cannot be typed into; one left as shown keeps its value
    // to the last digit, also a cut without a depth.
    const QString text = ItemText(id);
    if (!IsItemShown(id) || text == shown)
        return;
    const std::optional<double> depth = vm::ParseDecimal(text);
    if (depth && *depth >= kShallowestAdjust && *depth <= Deepest()) {
        value = *depth;
        return;
    }
    // A number all the same (a sign, an exponent, no finite value, or out of
    // the key's depths) is told the depths there are.
    double number = 0;
    // ParseDialogDouble only picks which message is shown; the number it fills is not used.
    const bool isNumber = depth || vm::ParseDialogDouble(text, number);
    vm::AppMessageBox(isNumber ? vm::msg::Text(vm::msg::kDepthNumberRange)
                                     .arg(vm::CFormat("%g", kShallowestAdjust), vm::CFormat("%g", Deepest()))
                               : vm::msg::Text(vm::msg::kEnterNumber),
                      vm::MB_OK, this);
    dx.Fail(id);
}

void CCodeAdjustDlg::DoDataExchange(vm::DataExchange& dx)
{
    for (int i = 0; i < kCuts; ++i) {
        const auto at = static_cast<size_t>(i);
        ExchangeDepth(dx, EditOfSideA(i), m_dSideA[at], m_strShownA[at]);
    }
    for (int i = 0; i < kCuts; ++i) {
        const auto at = static_cast<size_t>(i);
        ExchangeDepth(dx, EditOfSideB(i), m_dSideB[at], m_strShownB[at]);
    }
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

    // Modes 0, 2 and 3 show side A, and modes 1 and 3 show side B; any other mode hides both.
    const bool sideA = m_nSideMode == 0 || m_nSideMode == 2 || m_nSideMode == 3;
    const bool sideB = m_nSideMode == 1 || m_nSideMode == 3;
    ShowItem(IDC_SIDE_A_LABEL, sideA);
    ShowItem(IDC_SIDE_A_SPIN, sideA);
    ShowItem(vm::IsHandheld() ? IDC_SIDE_B_LABEL_HANDHELD : IDC_SIDE_B_LABEL, sideB);
    ShowItem(IDC_SIDE_B_SPIN, sideB);
    for (int i = 0; i < kCuts; ++i) {
        // A count of 6 shows cuts 0 to 5; the cut labels follow the count even when both sides are
        // hidden.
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
    // With half step checked and direction -1 the step is -0.5, so a depth of 0.3 clamps to 0.1.
    const double step = (m_bHalfStep ? 0.5 : 0.1) * (direction > 0 ? 1 : -1);
    const QWidget* focus = focusWidget();
    for (int i = 0; i < kCuts; ++i) {
        // Without change-all only the cut whose edit has focus moves; when no edit of this side
        // has focus, nothing changes.
        if (!m_bChangeAll && (!focus || focus != item(edit(i))))
            continue;
        double& v = values[static_cast<size_t>(i)];
        v = std::clamp(v + step, kShallowestAdjust, Deepest());
    }
    // Writing back also refreshes the shown texts, so a stepped value counts as left as shown at
    // the next save.
    UpdateData(false);
}

void CCodeAdjustDlg::OnDeltaPosSideA(int direction) { Step(m_dSideA, &EditOfSideA, direction); }

void CCodeAdjustDlg::OnDeltaPosSideB(int direction) { Step(m_dSideB, &EditOfSideB, direction); }

void CCodeAdjustDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    m_bFraction = 0;
    // A decimal comma is a decimal point too.
    const auto fraction = [this](int id) {
        const QString text = ItemText(id);
        return text.contains(u'.') || text.contains(u',');
    };
    // Cuts at or beyond m_nCutCount are not checked; both sides are checked even when one is
    // hidden.
    for (int i = 0; i < kCuts && i < m_nCutCount; ++i)
        if (fraction(EditOfSideA(i)) || fraction(EditOfSideB(i)))
            m_bFraction = 1;
    // The half-step choice is written whether or not this second exchange lets the dialog end.
    if (UpdateData(true))
        EndDialog(vm::IDOK);
    vm::WriteSetting(vm::setting::HalfInc, m_bHalfStep);
}
