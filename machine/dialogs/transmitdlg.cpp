/*
 * Cut options for flat and laser keys, some of which are written back into the key. The caller
 * must set m_pKey before the dialog runs, because init, the clamp handlers and OK dereference it
 * without a check. Init reads the flat-option settings, shows only the controls the key type uses,
 * picks the starting stop and preset, then runs the material, aux clamp and stop handlers so the
 * pictures and enabled fields match. OK checks every typed length and the cutter's fit before
 * touching the key, stores the settings, then shows the clamp instruction, whose answer becomes
 * the result.
 */
#include "machine/dialogs/transmitdlg.h"

#include "machine/dialogs/cutoptionlists.h"
#include "framework/dataexchange.h"
#include "framework/messagebox.h"
#include "machine/link/machinesettings.h"
#include "widgets/spinbutton.h"
#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "machine/jobs/cutoptionrules.h"
#include "machine/jobs/cutterrefusal.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/dialogs/lengthfield.h"
#include "machine/dialogs/materialeditor.h"
#include "machine/jobs/materialpresets.h"
#include "widgets/pictureitem.h"
#include "machine/dialogs/singlebitvisepropertydlg.h"
#include "machine/dialogs/spintext.h"
#include "machine/dialogs/visechangedlg.h"
#include "machine/dialogs/warnendmilldlg.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <QComboBox>
#include <QMouseEvent>
#include <initializer_list>

namespace {

// Indexed by stop number; DDX_Radio counts from IDC_STOP1, so this order must follow the radios'
// order.
constexpr int kTransmitStopRadios[vm::kStopCount]
    = {CTransmitDlg::IDC_STOP1, CTransmitDlg::IDC_STOP2, CTransmitDlg::IDC_STOP3, CTransmitDlg::IDC_STOP4,
       CTransmitDlg::IDC_STOP5};
constexpr int kStopLabels[vm::kStopCount]
    = {CTransmitDlg::IDC_STOP1_LABEL, CTransmitDlg::IDC_STOP2_LABEL, CTransmitDlg::IDC_STOP3_LABEL,
       CTransmitDlg::IDC_STOP4_LABEL, CTransmitDlg::IDC_STOP5_LABEL};
const QString kSeparator = QStringLiteral("----------");

// The controls whose numbers differ on the handheld.
struct Controls {
    // Ids() chooses between these on each call by edition, so every use follows the handheld
    // check.
    int material, materialLabel, auxClamp, tipSpin;
};
constexpr Controls kDesktopControls{CTransmitDlg::IDC_MATERIAL, CTransmitDlg::IDC_MATERIAL_LABEL,
                                    CTransmitDlg::IDC_AUX_CLAMP, CTransmitDlg::IDC_TIP_OPENING_SPIN};
constexpr Controls kHandheldControls{CTransmitDlg::IDC_MATERIAL_HANDHELD, CTransmitDlg::IDC_MATERIAL_LABEL_HANDHELD,
                                     CTransmitDlg::IDC_AUX_CLAMP_HANDHELD, CTransmitDlg::IDC_TIP_OPENING_SPIN_HANDHELD};
const Controls& Ids() { return vm::IsHandheld() ? kHandheldControls : kDesktopControls; }

} // namespace

CTransmitDlg::CTransmitDlg(QWidget* parent) : vm::Dialog(IDD, parent), m_strMaterialIniPath(vm::GetMaterialIniPath())
{
    vm::FillCombo(*this, IDC_DEPTH_PASS, {"1", "2", "3"});
    vm::FillCombo(*this, IDC_PITCH, vm::PitchItems({"0.5 mm", "0.75 mm", "1.0 mm"}));
    // Four speeds here, matching the 4 that OnMaterialSelected and OnOK pass when reading presets.
    vm::FillCombo(*this, IDC_SPEED, vm::SpeedItems(4));
    vm::FillCombo(*this, IDC_CUTTER, vm::FlatCutterItems());
    // The handheld's separator is shorter.
    vm::FillCombo(*this, Ids().material, vm::PresetItems(vm::IsHandheld() ? "--------" : "----------"));

    OnCommand(IDC_TOP_CLAMP, [this] { OnClampTopOrBottom(); });
    OnCommand(IDC_BOTTOM_CLAMP, [this] { OnClampTopOrBottom(); });
    OnCommand(IDC_REVERSE_CLAMP, [this] { OnClampReverse(); });
    OnCommand(IDC_CHANGE_STOP, [this] { OnChangeStop(); });
    OnCommand(Ids().auxClamp, [this] { OnAuxClamp(); });
    // Each stop radio re-reads the selection before the stop picture is redrawn for it.
    for (int id : kTransmitStopRadios)
        OnCommand(id, [this] {
            UpdateData(true);
            ShowStopPicture();
        });
    OnNotify(IDC_SPEED, vm::Notify::SelChange, [this] { OnSpeedSelected(); });
    OnNotify(Ids().material, vm::Notify::SelChange, [this] { OnMaterialSelected(); });
    // Typing in depth or tip opening marks the key changed; nothing in this dialog clears the
    // flag.
    OnNotify(IDC_DEPTH, vm::Notify::Change, [this] { m_bKeyChanged = 1; });
    OnNotify(IDC_TIP_OPENING, vm::Notify::Change, [this] { m_bKeyChanged = 1; });

    // The depth keeps its hundredths through the spin too: it goes back into the key.
    if (auto* spin = SubclassItem<vm::SpinButton>(IDC_DEPTH_SPIN))
        connect(spin, &vm::SpinButton::stepped, this, [this](int direction) {
            // A step of +1 turns "1.27mm" into "1.37mm".
            SetItemText(IDC_DEPTH, vm::StepMillimetres(ItemText(IDC_DEPTH), 0.1 * direction, "%.2f"));
            m_bKeyChanged = 1;
        });
    if (auto* spin = SubclassItem<vm::SpinButton>(Ids().tipSpin))
        connect(spin, &vm::SpinButton::stepped, this, [this](int direction) {
            // The floor keeps the opening from going negative: "0.05mm" stepped down gives
            // "0.0mm".
            SetItemText(IDC_TIP_OPENING, vm::StepMillimetres(ItemText(IDC_TIP_OPENING), 0.1 * direction, "%.1f", 0.0));
            m_bKeyChanged = 1;
        });
}

void CTransmitDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_DEPTH, m_strDepth);
    vm::DDX_CBIndex(dx, IDC_DEPTH_PASS, m_nDepthPass);
    vm::DDX_Radio(dx, IDC_STOP1, m_nStop);
    vm::DDX_Check(dx, IDC_CHANGE_STOP, m_bChangeStop);
    vm::DDX_CBString(dx, IDC_PITCH, m_strPitch);
    vm::DDX_CBIndex(dx, IDC_SPEED, m_nSpeed);
    vm::DDX_CBString(dx, IDC_CUTTER, m_strCutter);
    vm::DDX_Radio(dx, IDC_TOP_CLAMP, m_nClamp);
    vm::DDX_Check(dx, IDC_AUTO_SENSE, m_bAutoSense);
    // The material and aux clamp exchanges go through Ids(), so they reach the handheld's controls
    // there.
    vm::DDX_CBIndex(dx, Ids().material, m_nMaterial);
    vm::DDX_Check(dx, Ids().auxClamp, m_bAuxClamp);
    vm::DDX_Text(dx, IDC_TIP_OPENING, m_strTipOpening);
}

bool CTransmitDlg::OnInitDialog()
{
    namespace setting = vm::setting;
    constexpr vm::ReadSite site = vm::ReadSite::FlatCutOptions;
    // m_pKey must already be set by the caller.
    CKey& key = *m_pKey;
    const bool laser = vm::IsLaserKey(key);
    const bool tip = vm::IsTipAligned(key);
    // While this is true, OnMaterialSelected skips the highest-speed question; the timer below
    // asks it once the dialog shows.
    m_bOpening = true;

    // The pass count is read only for laser route keys; otherwise it keeps its current value.
    if (key.m_nType == CKey::TypeLaserRoute)
        m_nDepthPass = vm::ReadSettingInt(setting::ZPitch, site);
    m_nSpeed = vm::ReadSettingInt(setting::Speed, site);
    m_bAutoSense = vm::ReadSettingInt(setting::KeyAutoSense, site);
    m_strPitch = vm::ReadSettingText(setting::PitchMm, site);
    m_strCutter = vm::ReadSettingText(setting::EndMillDiameter, site);

    // "%g" drops trailing zeros: 2.5 shows as "2.5mm".
    m_strTipOpening = vm::CFormat("%gmm", key.m_dTipOpening);
    // Laser keys start on the bottom clamp and all others on the top clamp.
    m_nClamp = laser ? vm::ClampBottom : vm::ClampTop;

    vm::Dialog::OnInitDialog();
    for (int id : {IDC_TOP_CLAMP, IDC_BOTTOM_CLAMP, IDC_REVERSE_CLAMP, IDC_DEPTH_LABEL, IDC_DEPTH, IDC_DEPTH_SPIN,
                   IDC_AUTO_SENSE})
        ShowItem(id, laser);
    for (int id : {IDC_DEPTH_PASS_LABEL, IDC_DEPTH_PASS})
        ShowItem(id, key.m_nType == CKey::TypeLaserRoute);
    // The aux clamp check stays hidden; its state comes from the key, and a click on the clamp
    // picture still works when it is set.
    ShowItem(Ids().auxClamp, false);
    ShowItem(IDC_CHANGE_STOP, tip);
    // Two decimals: the edit is written back into the key on OK, and one
    // decimal would cut and save a 1.27 mm key as 1.3 mm.
    m_strDepth = vm::CFormat("%.2fmm", key.m_dCuttingDepth);
    const bool tipOpening = key.m_nType == CKey::TypeLaserInside || key.m_nType == CKey::TypeLaserSingle;
    for (int id : std::initializer_list<int>{IDC_TIP_OPENING_PICTURE, IDC_TIP_OPENING, Ids().tipSpin})
        ShowItem(id, tipOpening);

    // The aux clamp applies only to non-laser keys whose clamp choice is 1.
    m_bAuxClamp = !laser && key.m_nClampChoice == 1 ? 1 : 0;

    // The X4 origin is read only for tip-aligned keys; other keys pass 0.
    const double orgX4 = tip ? vm::CAtof(vm::ReadSettingText(setting::OrgX4, site)) : 0.0;
    m_nStop = vm::InitialStop(key, orgX4);
    // Kept so that OK can tell whether the operator changed the stop.
    m_nInitialStop = m_nStop;
    // The 100 ms timer lets the stop message appear after the dialog does; OnTimer hands it on.
    if (vm::AnnouncesStop(key, m_nInitialStop))
        SetTimer(vm::kStopMessageTimer, 100);

    // Pushes the depth, aux clamp and stop set after the base init into the controls.
    UpdateData(false);
    // Only the chosen stop shows until OnChangeStop decides again.
    for (int i = 0; i < vm::kStopCount; ++i) {
        ShowItem(kTransmitStopRadios[i], i == m_nStop);
        ShowItem(kStopLabels[i], i == m_nStop);
    }

    // The preset names go ahead of the fixed entries, so index m_nMaterialCount is where the fixed
    // entries begin.
    const QStringList materials = vm::ReadMaterialNames(m_strMaterialIniPath);
    if (auto* combo = itemAs<QComboBox>(Ids().material))
        combo->insertItems(0, materials);
    m_nMaterialCount = static_cast<int>(materials.size());
    m_nMaterial = vm::InitialMaterialSelection(m_nMaterialCount, vm::ReadSettingInt(setting::Preset, site));
    if (auto* combo = itemAs<QComboBox>(Ids().material))
        combo->setCurrentIndex(m_nMaterial);
    OnMaterialSelected();
    // These run after the material setup so the clamp and stop pictures reflect the aux clamp and
    // stop state just set.
    OnAuxClamp();
    OnChangeStop();
    // The highest speed, restored or from the preset, is asked about once
    // the dialog shows.
    m_bOpening = false;
    if (m_nSpeed >= vm::kHighestSpeed)
        SetTimer(vm::kSpeedWarningTimer, 100);
    return true;
}

// Both the stop-message and speed-warning timers are answered with the current speed index.
void CTransmitDlg::OnTimer(int id) { vm::OnCutOptionTimer(*this, id, m_nSpeed); }

void CTransmitDlg::OnClampTopOrBottom()
{
    UpdateData(true);
    // False asks for the picture without the auxiliary clamp.
    vm::ShowPicture(*this, IDC_CLAMP_PICTURE, vm::ClampPicture(m_nClamp, false));
    for (int i = 0; i < vm::kStopCount; ++i) {
        ShowItem(kTransmitStopRadios[i]);
        ShowItem(kStopLabels[i]);
    }
    ShowItem(IDC_CHANGE_STOP, vm::IsTipAligned(*m_pKey));
    // Sets each stop radio's visibility again after the loop above.
    OnChangeStop();
}

void CTransmitDlg::OnClampReverse()
{
    UpdateData(true);
    vm::ShowPicture(*this, IDC_CLAMP_PICTURE, vm::ClampPicture(vm::ClampReverse, false));
    for (int i = 0; i < vm::kStopCount; ++i) {
        ShowItem(kTransmitStopRadios[i], false);
        ShowItem(kStopLabels[i], false);
    }
    ShowItem(IDC_CHANGE_STOP, false);
    // Clearing change-stop keeps a later OnChangeStop from offering every stop.
    m_bChangeStop = 0;
    UpdateData(false);
    // The reverse clamp has its own stop picture, by the key's alignment.
    ShowStopPicture();
}

void CTransmitDlg::OnChangeStop()
{
    UpdateData(true);
    const bool tip = vm::IsTipAligned(*m_pKey);
    // The first stop is offered only to keys that are not tip aligned.
    ShowItem(kTransmitStopRadios[0], !tip);
    ShowItem(kStopLabels[0], !tip);
    for (int i = 1; i < vm::kStopCount; ++i) {
        // For a tip-aligned key with stop 2 selected and change-stop off, only the third radio and
        // its label show.
        const bool show = (m_bChangeStop && tip) || i == m_nStop;
        ShowItem(kTransmitStopRadios[i], show);
        ShowItem(kStopLabels[i], show);
    }
    ShowStopPicture();
}

void CTransmitDlg::OnAuxClamp()
{
    UpdateData(true);
    // With the aux clamp set, only the clamp picture changes; otherwise the current clamp's
    // handler restores the stops and pictures.
    if (m_bAuxClamp)
        vm::ShowPicture(*this, IDC_CLAMP_PICTURE, vm::ClampPicture(m_nClamp, true));
    else
        RunClampHandler();
}

void CTransmitDlg::RunClampHandler()
{
    if (m_nClamp == vm::ClampReverse)
        OnClampReverse();
    else
        OnClampTopOrBottom();
}

void CTransmitDlg::ShowStopPicture()
{
    vm::ShowPicture(*this, IDC_STOP_PICTURE, vm::StopPicture(*m_pKey, m_nClamp, m_nStop));
}

void CTransmitDlg::mousePressEvent(QMouseEvent* event)
{
    QWidget* picture = item(IDC_CLAMP_PICTURE);
    // A left click on the clamp picture opens the V1 offset dialog only when the aux clamp is set,
    // and the click is not passed on.
    if (m_bAuxClamp && picture && event->button() == Qt::LeftButton &&
        picture->geometry().contains(event->position().toPoint())) {
        CSingleBitVisePropertyDlg dlg(this);
        dlg.DoModal();
        return;
    }
    vm::Dialog::mousePressEvent(event);
}

void CTransmitDlg::OnSpeedSelected()
{
    UpdateData(true);
    vm::ConfirmHighestSpeed(*this, m_nSpeed);
}

void CTransmitDlg::EnablePitchAndSpeed(bool enable)
{
    for (int id : {IDC_PITCH_LABEL, IDC_PITCH, IDC_SPEED_LABEL, IDC_SPEED})
        EnableItem(id, enable);
}

// The same index scheme as the shared base, but with "Show Option" at count plus one and four
// speeds.
void CTransmitDlg::OnMaterialSelected()
{
    auto* combo = itemAs<QComboBox>(Ids().material);
    const int chosen = combo ? combo->currentIndex() : -1;
    const int n = m_nMaterialCount;
    if (chosen >= 0 && chosen < n) {
        UpdateData(true);
        const vm::MaterialSetting s = vm::ReadMaterialSetting(m_strMaterialIniPath, combo->itemText(chosen),
                                                              QStringLiteral("0.75"), QStringLiteral("3"), 4);
        m_strPitch = s.pitch;
        m_nSpeed = s.speedIndex;
        UpdateData(false);
        EnablePitchAndSpeed(false);
        // Skipped during init; the speed is asked about by timer after the dialog shows.
        if (!m_bOpening)
            vm::ConfirmHighestSpeed(*this, m_nSpeed);
    } else if (chosen == n + 1) { // "Show Option"
        UpdateData(true);
        EnablePitchAndSpeed(true);
        // The handheld shows pitch and speed in the list's place.
        if (vm::IsHandheld()) {
            for (int id : {Ids().material, Ids().materialLabel})
                ShowItem(id, false);
            for (int id : {IDC_PITCH_LABEL, IDC_PITCH, IDC_SPEED_LABEL, IDC_SPEED})
                ShowItem(id, true);
        }
    } else if (chosen == n + 2) { // "Edit..."
        EditMaterialIni();
        // After the editor opens, the list returns to the last exchanged index.
        combo->setCurrentIndex(m_nMaterial);
        EnablePitchAndSpeed(false);
    } else { // the separator
        if (combo)
            combo->setCurrentIndex(m_nMaterial);
        EnablePitchAndSpeed(false);
    }
}

void CTransmitDlg::EditMaterialIni() { vm::EditMaterialIni(m_strMaterialIniPath, this); }

void CTransmitDlg::OnOK()
{
    UpdateData(true);
    CKey& key = *m_pKey;
    const bool laser = vm::IsLaserKey(key);
    const bool tipOpening = key.m_nType == CKey::TypeLaserInside || key.m_nType == CKey::TypeLaserSingle;
    // Every length is checked before any of them reaches the key.
    const std::optional<vm::CutOptionLengths> lengths = vm::TakeCutOptionLengths(*this, laser);
    if (!lengths)
        return;
    std::optional<vm::TypedLength> opening;
    // Only inside and single laser keys have a tip opening, checked against the machine's size
    // range.
    if (tipOpening && !(opening = vm::TakeTypedLength(*this, IDC_TIP_OPENING, vm::MachineRange(vm::quantity::Size))))
        return;
    m_strCutter = lengths->cutter.text;
    const vm::PitchChoice pitch = vm::CleanPitch(lengths->pitch, 1.0);
    {
        // The path is checked with the tip opening typed here; the key takes
        // it only once the cutter fits.
        const double keptOpening = key.m_dTipOpening;
        if (opening)
            key.m_dTipOpening = opening->mm;
        const bool fits = vm::CheckCutterFits(key, lengths->cutter.mm, vm::CAtof(pitch.text), vm::FlatOptionCutters(), this);
        // The old opening is restored whether or not the cutter fits, so a refused cutter leaves
        // the key as it was.
        key.m_dTipOpening = keptOpening;
        if (!fits) {
            // Opening the cutter list invites another choice.
            if (auto* combo = itemAs<QComboBox>(IDC_CUTTER))
                combo->showPopup();
            return;
        }
    }
    // The depth reaches the key only when TakeCutOptionLengths gives one.
    if (const std::optional<vm::TypedLength>& depth = lengths->depth) {
        m_strDepth = depth->text;
        key.m_dCuttingDepth = depth->mm;
    }
    if (opening) {
        m_strTipOpening = opening->text;
        key.m_dTipOpening = opening->mm;
    }

    m_nSpeed = vm::CleanSpeedIndex(m_nSpeed);
    m_strPitch = pitch.text;

    namespace setting = vm::setting;
    if (key.m_nType == CKey::TypeLaserRoute)
        vm::WriteSetting(setting::ZPitch, std::max(1, m_nDepthPass));
    // These writes come before the preset re-read below, so values from the re-read never reach
    // the settings.
    if (pitch.store)
        vm::WriteSetting(setting::PitchMm, m_strPitch);
    vm::WriteSetting(setting::EndMillDiameter, m_strCutter);
    vm::WriteSetting(setting::Speed, m_nSpeed);
    // Unlike the dimple dialog, the check's value is stored on every edition.
    vm::WriteSetting(setting::KeyAutoSense, m_bAutoSense);
    const bool material = m_nMaterial >= 0 && m_nMaterial < m_nMaterialCount;
    if (material)
        vm::WriteSetting(setting::Preset, m_nMaterial);

    // The first two presets are read again for the cut with their own
    // defaults; what they give is not stored. The handheld keeps what it showed.
    if (material && m_nMaterial <= 1 && !vm::IsHandheld()) {
        auto* combo = itemAs<QComboBox>(Ids().material);
        const bool first = m_nMaterial == 0;
        const vm::MaterialSetting s = vm::ReadMaterialSetting(
            m_strMaterialIniPath, combo ? combo->itemText(m_nMaterial) : QString(),
            first ? QStringLiteral("0.75") : QStringLiteral("0.5"), first ? QStringLiteral("3") : QStringLiteral("2"), 4);
        m_strPitch = vm::CleanPitch(s.pitch, 1.0).text;
        m_nSpeed = vm::CleanSpeedIndex(s.speedIndex);
    }

    // A change already marked by typing or spinning is kept; otherwise the stop and aux clamp
    // choices decide.
    if (!m_bKeyChanged)
        m_bKeyChanged = vm::KeyChoiceChanged(key, m_nStop, m_nInitialStop, m_bAuxClamp) ? 1 : 0;

    if (QWidget* main = parentWidget())
        main->window()->update();
    CViseChangeDlg vise(this);
    vise.m_pKey = m_pKey;
    vise.m_nStopPosition = m_nStop;
    vise.m_nClamp = m_nClamp;
    // Cancelling the clamp instruction cancels this dialog, although the key and settings are
    // already written.
    EndDialog(vise.DoModal() == vm::IDOK ? vm::IDOK : vm::IDCANCEL);
}
