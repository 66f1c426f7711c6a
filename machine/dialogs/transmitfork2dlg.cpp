/*
 * Collects a key's cut options for a top or bottom clamp: depth and pass count (laser keys only),
 * stop position, pitch, speed and cutter. The constructor fills the lists and binds the handlers.
 * OnInitDialog restores values from the MACHINING profile section and calls the clamp handler that
 * matches the restored clamp, so the pictures and stop radios agree with it. Each handler pulls
 * the controls into the members, adjusts m_nStop and m_bChangeStop, pushes the members back and
 * redraws the stop picture. OnOK checks the lengths and the cutter, closes the dialog, writes the
 * profile and, for a bottom clamp or stop 2 or 3, shows the clamping instruction.
 */
#include "machine/dialogs/transmitfork2dlg.h"

#include "machine/dialogs/cutoptionlists.h"
#include "framework/dataexchange.h"
#include "framework/profile.h"
#include "widgets/spinbutton.h"
#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "machine/jobs/cutoptionrules.h"
#include "machine/jobs/cutterrefusal.h"
#include "machine/dialogs/cutcommand.h"
#include "widgets/pictureitem.h"
#include "machine/dialogs/lengthfield.h"
#include "machine/dialogs/spintext.h"
#include "machine/dialogs/visechangedlg.h"
#include "machine/dialogs/warnendmilldlg.h"
#include "platform/cnumber.h"

#include <QComboBox>
#include <limits>

namespace {

const QString kSection = QStringLiteral("MACHINING");
// Kept in the radio group's order, so entry i is the radio checked when m_nStop is i.
constexpr int kStopRadios[] = {CTransmitForK2Dlg::IDC_STOP1, CTransmitForK2Dlg::IDC_STOP2, CTransmitForK2Dlg::IDC_STOP3,
                               CTransmitForK2Dlg::IDC_STOP4};

QString Key(const char* name) { return QString::fromLatin1(name); }

} // namespace

CTransmitForK2Dlg::CTransmitForK2Dlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    // The pass combo is exchanged by index, so index 2 shows "3".
    vm::FillCombo(*this, IDC_DEPTH_PASS, {"1", "2", "3", "4", "5"});
    vm::FillCombo(*this, IDC_PITCH, vm::PitchItems({"0.2 mm", "0.4 mm", "0.5 mm", "0.75 mm", "1.0 mm", "1.25 mm"}));
    vm::FillCombo(*this, IDC_SPEED, vm::SpeedItems(4));
    vm::FillCombo(*this, IDC_CUTTER, vm::FlatCutterItems());

    OnCommand(IDC_TOP_CLAMP, [this] { OnTopClamp(); });
    OnCommand(IDC_BOTTOM_CLAMP, [this] { OnBottomClamp(); });
    OnCommand(IDC_CHANGE_STOP, [this] { OnChangeStop(); });
    for (int id : kStopRadios)
        OnCommand(id, [this] { OnStopRadio(); });
    OnNotify(IDC_SPEED, vm::Notify::SelChange, [this] { OnSpeedSelected(); });
    // Two decimals as the caller fills it: the depth goes back into the key.
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_DEPTH_SPIN))
        connect(spin, &vm::SpinButton::stepped, this, [this](int direction) {
            // Each click moves the depth by 0.1 in the spin button's direction.
            SetItemText(IDC_DEPTH, vm::StepMillimetres(ItemText(IDC_DEPTH), 0.1 * direction, "%.2f"));
        });
}

void CTransmitForK2Dlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_DEPTH, m_strDepth);
    vm::DDX_CBIndex(dx, IDC_DEPTH_PASS, m_nDepthPass);
    vm::DDX_Radio(dx, IDC_STOP1, m_nStop);
    vm::DDX_Check(dx, IDC_CHANGE_STOP, m_bChangeStop);
    vm::DDX_CBString(dx, IDC_PITCH, m_strPitch);
    vm::DDX_CBIndex(dx, IDC_SPEED, m_nSpeed);
    vm::DDX_CBString(dx, IDC_CUTTER, m_strCutter);
    vm::DDX_Radio(dx, IDC_TOP_CLAMP, m_nClamp);
}

bool CTransmitForK2Dlg::OnInitDialog()
{
    vm::Profile& profile = vm::Profile::App();
    // Only a laser key that is aligned at the tip restores its clamp. Otherwise m_nClamp keeps the
    // caller's value.
    const bool tipLaser = m_bLaser && m_pKey && vm::IsTipAligned(*m_pKey);
    if (!m_bFixedDepthPass)
        m_nDepthPass = profile.GetInt(kSection, Key("DEPTH_PITCH"), 0);
    m_nSpeed = profile.GetInt(kSection, Key("SPEED"), 2);
    m_strPitch = profile.GetString(kSection, Key("PITCH_MM"), QStringLiteral("0.75 mm"));
    m_strCutter = profile.GetString(kSection, Key("EndMillDiameter"), QStringLiteral("2.0mm"));
    if (tipLaser)
        m_nClamp = profile.GetInt(kSection, Key("BottomViseSelected"), 0);

    vm::Dialog::OnInitDialog();
    // These controls are shown only for laser keys, including the bottom clamp radio. A non-laser
    // key therefore cannot be switched to the bottom clamp here.
    for (int id : {IDC_BOTTOM_CLAMP, IDC_DEPTH_LABEL, IDC_DEPTH, IDC_DEPTH_SPIN, IDC_DEPTH_PASS_LABEL, IDC_DEPTH_PASS,
                   IDC_OPTION_GROUP})
        ShowItem(id, m_bLaser != 0);
    ShowItem(IDC_CHANGE_STOP, m_nInitialPosition != 0);

    // The stop starts at the caller's position, which m_nInitialStop also records.
    m_nStop = m_nInitialStop = m_nInitialPosition;
    UpdateData(false);
    // The members must be pushed into the controls first, because the clamp handler begins with
    // UpdateData(true) and would otherwise read back what the controls held before.
    if (m_nClamp == vm::ClampBottom)
        OnBottomClamp();
    else
        OnTopClamp();

    // The timer defers the stop message until the dialog is on screen.
    if (m_nInitialPosition == 2 || m_nInitialPosition == 3)
        SetTimer(vm::kStopMessageTimer, 100);
    // A restored highest speed is asked about once the dialog shows.
    if (m_nSpeed >= vm::kHighestSpeed)
        SetTimer(vm::kSpeedWarningTimer, 100);
    return true;
}

// Both timers go to the shared handler, together with the current speed index.
void CTransmitForK2Dlg::OnTimer(int id) { vm::OnCutOptionTimer(*this, id, m_nSpeed); }

void CTransmitForK2Dlg::ShowStopRadiosForTop()
{
    ShowItem(kStopRadios[0], m_nInitialPosition == 0);
    // Example: with initial position 3 and change-stop off, only radio 3 shows. With change-stop
    // on, radios 1 to 3 show. With initial position 0, only radio 0 shows.
    for (int i = 1; i < 4; ++i)
        ShowItem(kStopRadios[i], (m_bChangeStop && m_nInitialPosition != 0) || i == m_nInitialPosition);
}

void CTransmitForK2Dlg::OnTopClamp()
{
    UpdateData(true);
    vm::ShowPicture(*this, IDC_CLAMP_PICTURE, vm::ClampPictureForK2(*m_pKey, vm::ClampTop));
    // Choosing a clamp discards any stop that was picked and clears change-stop.
    m_nStop = m_nInitialPosition;
    m_bChangeStop = 0;
    UpdateData(false);
    ShowStopRadiosForTop();
    ShowItem(IDC_CHANGE_STOP, m_nInitialPosition != 0);
    ShowStopPicture();
}

void CTransmitForK2Dlg::OnBottomClamp()
{
    UpdateData(true);
    vm::ShowPicture(*this, IDC_CLAMP_PICTURE, vm::ClampPictureForK2(*m_pKey, vm::ClampBottom));
    // A bottom clamp always uses stop 0, so only the first radio stays visible.
    m_nStop = 0;
    m_bChangeStop = 0;
    UpdateData(false);
    ShowItem(kStopRadios[0]);
    for (int i = 1; i < 4; ++i)
        ShowItem(kStopRadios[i], false);
    ShowItem(IDC_CHANGE_STOP, false);
    ShowStopPicture();
}

void CTransmitForK2Dlg::OnChangeStop()
{
    // The check box must be read first, because ShowStopRadiosForTop depends on m_bChangeStop.
    UpdateData(true);
    ShowStopRadiosForTop();
    m_nStop = m_nInitialPosition;
    UpdateData(false);
    ShowStopPicture();
}

void CTransmitForK2Dlg::OnStopRadio()
{
    UpdateData(true);
    // m_nPictureStop holds the stop whose picture is shown, so clicking the same radio again does
    // not redraw it.
    if (m_nStop != m_nPictureStop)
        ShowStopPicture();
}

void CTransmitForK2Dlg::ShowStopPicture()
{
    m_nPictureStop = m_nStop;
    vm::ShowPicture(*this, IDC_STOP_PICTURE, vm::StopPictureForK2(m_nClamp, m_nStop));
}

void CTransmitForK2Dlg::OnSpeedSelected()
{
    UpdateData(true);
    vm::ConfirmHighestSpeed(*this, m_nSpeed);
}

void CTransmitForK2Dlg::OnOK()
{
    UpdateData(true);
    // No result means a length was refused. The dialog stays open. A depth is taken only for laser
    // keys.
    const std::optional<vm::CutOptionLengths> lengths = vm::TakeCutOptionLengths(*this, m_bLaser != 0);
    if (!lengths)
        return;
    // This list offers steps above 1 mm; only a step of 0 or less (or not a
    // number) is refused.
    const vm::PitchChoice pitch = vm::CleanPitch(lengths->pitch, std::numeric_limits<double>::max());
    // If the cutter does not fit at this pitch, the dialog stays open and nothing is stored.
    if (m_pKey && !vm::CheckCutterFits(*m_pKey, lengths->cutter.mm, vm::CAtof(pitch.text), vm::FlatOptionCutters(), this))
        return;
    m_strCutter = lengths->cutter.text;
    if (lengths->depth)
        m_strDepth = lengths->depth->text;
    m_nSpeed = vm::CleanSpeedIndex(m_nSpeed);
    // The caller reads the members after the dialog closes, so values set after EndDialog still
    // reach the cut.
    EndDialog(vm::IDOK);
    m_strPitch = pitch.text;

    vm::Profile& profile = vm::Profile::App();
    if (!m_bFixedDepthPass)
        profile.WriteInt(kSection, Key("DEPTH_PITCH"), m_nDepthPass);
    profile.WriteInt(kSection, Key("SPEED"), m_nSpeed);
    // A pitch that is not to be stored leaves the previously stored one in place.
    if (pitch.store)
        profile.WriteString(kSection, Key("PITCH_MM"), m_strPitch);
    profile.WriteString(kSection, Key("EndMillDiameter"), m_strCutter);
    if (m_bLaser && m_pKey && vm::IsTipAligned(*m_pKey))
        profile.WriteInt(kSection, Key("BottomViseSelected"), m_nClamp);

    // Examples: a bottom clamp gives stop 4, a top clamp at stop 2 gives 2, and a top clamp at
    // stop 0 or 1 shows no instruction.
    int stop = -1;
    if (m_nClamp == vm::ClampBottom)
        stop = 4;
    else if (m_nStop == 2 || m_nStop == 3)
        stop = m_nStop;
    if (stop < 0)
        return;
    CViseChangeDlg vise(this);
    vise.m_pKey = m_pKey;
    vise.m_nStopPosition = stop;
    vise.DoModal();
}
