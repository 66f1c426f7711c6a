/*
 * Collects a tubular key's cutter, material preset, pitch and speed. OnInitDialog reads the stored
 * settings, inserts the section names from the materials file ahead of the fixed entries in the
 * preset list, and selects the stored preset. OnMaterialSelected then loads the chosen preset's
 * pitch and speed and locks those controls, unlocks them for typed values, opens the file editor,
 * or returns to the stored entry. OnOK checks the lengths and the cutter, closes, writes the
 * settings, may reload preset values for the cut, and shows the clamping instruction.
 */
#include "machine/dialogs/transmittubulardlg.h"

#include "machine/dialogs/cutoptionlists.h"
#include "framework/outsidefile.h"
#include "framework/dataexchange.h"
#include "framework/profile.h"
#include "widgets/xpbutton.h"
#include "keymodel/key.h"
#include "machine/jobs/cutterrefusal.h"
#include "machine/dialogs/cutcommand.h"
#include "machine/dialogs/lengthfield.h"
#include "machine/dialogs/materialeditor.h"
#include "machine/jobs/materialpresets.h"
#include "machine/jobs/readinistring.h"
#include "machine/dialogs/visechangedlg.h"
#include "platform/ansicodec.h"
#include "machine/link/machinesettings.h"
#include "platform/cnumber.h"

#include <QComboBox>
#include <QFile>

namespace {

// The speed list has three entries, and index 1 is the normal speed.
constexpr int kSpeedCount = 3;
constexpr int kNormalSpeed = 1;
// Enough for any value the presets hold.
constexpr int kValueSize = 64;

} // namespace

namespace vm {

// Examples: a pitch of 1.5 or -0.2 becomes "0.5" and is stored; 0 becomes "10.0 mm" and is not
// stored; 0.75 in range is kept.
TubularPitch CleanTubularPitch(const QString& text)
{
    const std::optional<double> typed = ParseMillimetres(text);
    // Text that ParseMillimetres cannot read falls back to MillimetresOf. If that value is in
    // range, the text itself is kept unchanged.
    const double pitch = typed ? *typed : MillimetresOf(text);
    if (pitch > 1.0 || pitch < 0.0)
        return {QStringLiteral("0.5"), true};
    if (pitch == 0.0)
        return {QStringLiteral("10.0 mm"), false};
    return {typed ? NormalisedLength(text) : text, true};
}

} // namespace vm

CTransmitTubularDlg::CTransmitTubularDlg(QWidget* parent)
    : vm::Dialog(IDD, parent), m_strMaterialIniPath(vm::GetMaterialIniPath())
{
    vm::FillCombo(*this, IDC_CUTTER, vm::FlatCutterItems());
    // PresetItems supplies the entries that follow the material names: the separator, then "Input
    // detail" and "Edit...", as OnMaterialSelected counts them.
    vm::FillCombo(*this, IDC_PRESET, vm::PresetItems("----------", true));
    vm::FillCombo(*this, IDC_PITCH, {"0.25 mm", "0.5 mm", "0.75 mm", "1.0 mm"});
    vm::FillCombo(*this, IDC_SPEED, vm::SpeedItems(3));
    OnNotify(IDC_PRESET, vm::Notify::SelChange, [this] { OnMaterialSelected(); });
}

void CTransmitTubularDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    // Binds the OK and Cancel buttons to m_ok and m_cancel.
    vm::DDX_Control(dx, vm::IDOK, m_ok);
    vm::DDX_Control(dx, vm::IDCANCEL, m_cancel);
    vm::DDX_CBString(dx, IDC_CUTTER, m_strCutter);
    vm::DDX_CBIndex(dx, IDC_PRESET, m_nPreset);
    vm::DDX_CBString(dx, IDC_PITCH, m_strPitch);
    vm::DDX_CBIndex(dx, IDC_SPEED, m_nSpeed);
}

bool CTransmitTubularDlg::OnInitDialog()
{
    namespace setting = vm::setting;
    constexpr vm::ReadSite site = vm::ReadSite::TubularCutOptions;
    m_strCutter = vm::ReadSettingText(setting::TubularEndMillDiameter, site);
    m_nSpeed = vm::ReadSettingInt(setting::TubularSpeed, site);
    m_strPitch = vm::ReadSettingText(setting::TubularPitchMm, site);
    // A speed the list does not hold shows the normal one.
    if (m_nSpeed < 0 || m_nSpeed >= kSpeedCount)
        m_nSpeed = kNormalSpeed;
    vm::Dialog::OnInitDialog();

    QString text;
    QByteArray bytes;
    // If the file cannot be read, the text stays empty and the list gets no material names.
    if (vm::ReadOutsideFile(m_strMaterialIniPath, vm::kSettingsFileCap, bytes) == vm::FileRead::Ok)
        text = vm::AnsiCodec::Decode(bytes);
    const QStringList names = vm::ScanMaterialNames(text);
    auto* presets = itemAs<QComboBox>(IDC_PRESET);
    // Inserting at 0 to n-1 places the material names before the fixed entries.
    for (int i = 0; i < names.size(); ++i)
        presets->insertItem(i, names[i]);
    m_nPresetCount = static_cast<int>(names.size());
    const int stored = vm::ReadSettingInt(setting::TubularPreset, site);
    // Example: with 3 presets and a stored index of 5, entry 0 is chosen. With no presets, index 1
    // is "Input detail".
    if (m_nPresetCount > 0)
        m_nPreset = stored >= 0 && stored < m_nPresetCount ? stored : 0;
    else
        m_nPreset = 1;
    // Remembered so that choosing the separator or "Edit..." can return to this entry.
    m_nStoredPreset = m_nPreset;
    UpdateData(false);
    // Applies the selection once, so a preset's values are loaded and the controls are locked or
    // unlocked before the dialog shows.
    OnMaterialSelected();
    return true;
}

void CTransmitTubularDlg::EnablePitchAndSpeed(bool enable)
{
    for (int id : {IDC_PITCH_LABEL, IDC_PITCH, IDC_SPEED_LABEL, IDC_SPEED})
        EnableItem(id, enable);
}

void CTransmitTubularDlg::ReadPreset(const QString& section, const QString& pitchDefault,
                                     const QString& speedDefault)
{
    QString value;
    vm::ReadIniString(section, QStringLiteral("Pitch"), pitchDefault, value, kValueSize, m_strMaterialIniPath);
    m_strPitch = value;
    vm::ReadIniString(section, QStringLiteral("Speed"), speedDefault, value, kValueSize, m_strMaterialIniPath);
    // A speed the list does not hold becomes the normal one, never an
    // index past the list.
    const int speed = vm::CAtoi(value) - 1;
    // Example: "3" gives index 2, while "0" gives -1 and so the normal index 1.
    m_nSpeed = speed >= 0 && speed < kSpeedCount ? speed : kNormalSpeed;
}

void CTransmitTubularDlg::OnMaterialSelected()
{
    auto* presets = itemAs<QComboBox>(IDC_PRESET);
    // The combo is read directly, because m_nPreset is only updated by UpdateData.
    const int chosen = presets->currentIndex();
    const int n = m_nPresetCount;
    if (chosen >= 0 && chosen < n) {
        // The controls are pulled in first, because UpdateData(false) rewrites every bound control
        // and would otherwise undo a cutter just typed.
        UpdateData(true);
        ReadPreset(presets->itemText(chosen), QStringLiteral("0.75"), QStringLiteral("3"));
        UpdateData(false);
        EnablePitchAndSpeed(false);
    } else if (chosen == n + 1) { // "Input detail"
        EnablePitchAndSpeed(true);
    } else if (chosen == n + 2) { // "Edit..."
        // After editing, the list is not reread, and the selection returns to the stored entry.
        vm::EditMaterialIni(m_strMaterialIniPath, this);
        presets->setCurrentIndex(m_nStoredPreset);
        EnablePitchAndSpeed(false);
    } else { // the separator
        presets->setCurrentIndex(m_nStoredPreset);
        EnablePitchAndSpeed(false);
    }
}

void CTransmitTubularDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // Tubular keys take no depth.
    const std::optional<vm::CutOptionLengths> lengths = vm::TakeCutOptionLengths(*this, false);
    if (!lengths)
        return;
    const vm::TubularPitch pitch = vm::CleanTubularPitch(lengths->pitch);
    if (m_pKey &&
        !vm::CheckCutterFits(*m_pKey, lengths->cutter.mm, vm::CAtof(pitch.text), vm::FlatOptionCutters(), this))
        return;
    m_strCutter = lengths->cutter.text;
    EndDialog(vm::IDOK);

    if (m_nSpeed < 0 || m_nSpeed >= kSpeedCount)
        m_nSpeed = kNormalSpeed;
    m_strPitch = pitch.text;

    namespace setting = vm::setting;
    vm::WriteSetting(setting::TubularEndMillDiameter, m_strCutter);
    // Example: with no presets, index 1 is not below 0, so nothing is stored. With 3 presets,
    // "Input detail" at index 4 is not stored either.
    if (m_nPreset < m_nPresetCount)
        vm::WriteSetting(setting::TubularPreset, m_nPreset);
    if (pitch.store)
        vm::WriteSetting(setting::TubularPitchMm, m_strPitch);
    vm::WriteSetting(setting::TubularSpeed, m_nSpeed);

    // A preset's own values reach the cut, not what was stored. Without
    // presets the first entries are "----------" and "Input detail": what
    // the operator typed there reaches the cut.
    if (m_nPreset < m_nPresetCount && m_nPreset <= 1) {
        const QString section = itemAs<QComboBox>(IDC_PRESET)->itemText(m_nPreset);
        // The two entries read with different defaults: the first with "0.75" and "3", the second
        // with "0.5" and "2".
        if (m_nPreset == 0)
            ReadPreset(section, QStringLiteral("0.75"), QStringLiteral("3"));
        else
            ReadPreset(section, QStringLiteral("0.5"), QStringLiteral("2"));
        // The reloaded pitch goes through the same rule. Its store flag is ignored, since the
        // settings are already written.
        m_strPitch = vm::CleanTubularPitch(m_strPitch).text;
    }

    // The clamping instruction shows after the settings are written, for every accepted OK.
    CViseChangeDlg clamping(this);
    clamping.m_pKey = m_pKey;
    clamping.DoModal();
}
