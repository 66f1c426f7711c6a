/*
 * Shared base of the cut-option dialogs whose settings form one family of keys. The constructor
 * fills the speed, pitch, cutter and material lists and hooks material changes. A subclass's init
 * calls ReadOptions and then FillMaterials, which puts the preset names ahead of the fixed list
 * entries and applies the selected preset. At OK, TakeLengths checks the typed cutter and pitch,
 * and StoreOptions writes everything under the family's keys. m_nMaterialCount ties combo indices
 * to presets: indices below it are presets, and the fixed entries follow it.
 */
#include "machine/dialogs/machiningoptionsdlg.h"

#include "machine/dialogs/cutoptionlists.h"
#include "framework/dataexchange.h"
#include "machine/jobs/cutoptionrules.h"
#include "machine/dialogs/lengthfield.h"
#include "machine/dialogs/materialeditor.h"
#include "machine/jobs/materialpresets.h"

#include <QComboBox>

namespace vm {
namespace {

// "1.Low" to "3.High": there is no highest speed for these cutters.
constexpr int kSpeedCount = 3;

constexpr ReadSite kSite = ReadSite::OtherCutOptions;

} // namespace

MachiningOptionsDlg::MachiningOptionsDlg(int templateId, Keys keys, QWidget* parent)
    : Dialog(templateId, parent), m_keys(keys), m_strMaterialIniPath(GetMaterialIniPath())
{
    // The three entries here are the range that StoreOptions enforces with kSpeedCount; changing
    // one without the other lets a stored index fall outside the list.
    FillCombo(*this, IDC_SPEED, SpeedItems(3));
    FillCombo(*this, IDC_PITCH, {"0.25 mm", "0.5 mm", "0.75 mm", "1.0 mm"});
    FillCombo(*this, IDC_CUTTER, DimpleCutterItems());
    FillCombo(*this, IDC_MATERIAL, PresetItems("----------", true));
    OnNotify(IDC_MATERIAL, Notify::SelChange, [this] { OnMaterialSelected(); });
}

void MachiningOptionsDlg::DoDataExchange(DataExchange& dx)
{
    DDX_CBIndex(dx, IDC_MATERIAL, m_nMaterial);
    DDX_CBIndex(dx, IDC_SPEED, m_nSpeed);
    DDX_CBString(dx, IDC_PITCH, m_strPitch);
    DDX_CBString(dx, IDC_CUTTER, m_strCutter);
    DDX_Check(dx, IDC_AUTO_SENSE, m_bAutoSense);
}

void MachiningOptionsDlg::ReadOptions()
{
    m_bAutoSense = ReadSettingInt(m_keys.autoSense, kSite);
    m_strCutter = ReadSettingText(m_keys.cutter, kSite);
    m_nSpeed = ReadSettingInt(m_keys.speed, kSite);
    m_strPitch = ReadSettingText(m_keys.pitch, kSite);
    // The base init comes after the reads, so the controls show the values just read.
    Dialog::OnInitDialog();
}

void MachiningOptionsDlg::FillMaterials()
{
    const QStringList materials = ReadMaterialNames(m_strMaterialIniPath);
    auto* combo = itemAs<QComboBox>(IDC_MATERIAL);
    if (combo)
        combo->insertItems(0, materials);
    m_nMaterialCount = static_cast<int>(materials.size());
    // The stored preset is applied only once the names are in, because the selection depends on
    // how many presets the file holds.
    m_nMaterial = InitialMaterialSelection(m_nMaterialCount, ReadSettingInt(m_keys.preset, kSite));
    if (combo)
        combo->setCurrentIndex(m_nMaterial);
    // Applies the selected preset's pitch and speed, or enables the fields when the entry is not a
    // preset.
    OnMaterialSelected();
}

void MachiningOptionsDlg::EnablePitchAndSpeed(bool enable)
{
    for (int id : {IDC_PITCH_LABEL, IDC_PITCH, IDC_SPEED_LABEL, IDC_SPEED})
        EnableItem(id, enable);
}

void MachiningOptionsDlg::OnMaterialSelected()
{
    auto* combo = itemAs<QComboBox>(IDC_MATERIAL);
    const int chosen = combo ? combo->currentIndex() : -1;
    const int n = m_nMaterialCount;
    // With 4 presets, indices 0 to 3 are presets, 5 is "Input detail" and 6 is "Edit..."; 4, the
    // separator, and anything else fall to the last branch.
    if (chosen >= 0 && chosen < n) {
        // Reads the controls first so the other fields' edits survive the UpdateData(false) below,
        // which rewrites every control from the members.
        UpdateData(true);
        const MaterialSetting s = ReadMaterialSetting(m_strMaterialIniPath, combo->itemText(chosen),
                                                      QStringLiteral("0.75"), QStringLiteral("3"), kSpeedCount);
        m_strPitch = s.pitch;
        m_nSpeed = s.speedIndex;
        UpdateData(false);
        // The preset's pitch and speed stay as shown because those fields are disabled.
        EnablePitchAndSpeed(false);
    } else if (chosen == n + 1) { // "Input detail"
        UpdateData(true);
        EnablePitchAndSpeed(true);
    } else { // the separator or "Edit...": back to the previous choice
        // After "Edit..." the selection returns to m_nMaterial, the index from the last exchange,
        // which can be "Input detail".
        if (chosen == n + 2)
            EditMaterialIni(m_strMaterialIniPath, this);
        if (combo)
            combo->setCurrentIndex(m_nMaterial);
        EnablePitchAndSpeed(false);
    }
}

bool MachiningOptionsDlg::TakeLengths()
{
    // Nothing is assigned unless every length passes.
    const std::optional<CutOptionLengths> lengths = TakeCutOptionLengths(*this, false);
    if (!lengths)
        return false;
    m_strCutter = lengths->cutter.text;
    m_strPitch = lengths->pitch;
    return true;
}

void MachiningOptionsDlg::StoreOptions(int storedAutoSense)
{
    // No speed chosen would reach the machine as speed 0.
    if (m_nSpeed < 0 || m_nSpeed >= kSpeedCount)
        m_nSpeed = 1;
    const PitchChoice pitch = CleanPitch(m_strPitch, 1.0);
    // The cleaned text replaces the member either way; pitch.store alone decides whether it is
    // written.
    m_strPitch = pitch.text;

    WriteSetting(m_keys.cutter, m_strCutter);
    // Auto-sense is written as the caller passes it, not from m_bAutoSense.
    WriteSetting(m_keys.autoSense, storedAutoSense);
    // Only a preset index is stored, so "Input detail" never becomes the stored preset.
    const bool material = m_nMaterial >= 0 && m_nMaterial < m_nMaterialCount;
    if (material)
        WriteSetting(m_keys.preset, m_nMaterial);
    if (pitch.store)
        WriteSetting(m_keys.pitch, m_strPitch);
    WriteSetting(m_keys.speed, m_nSpeed);

    // The first two presets are read again for the cut with their own
    // defaults; what they give is not stored.
    if (material && m_nMaterial <= 1) {
        auto* combo = itemAs<QComboBox>(IDC_MATERIAL);
        const bool first = m_nMaterial == 0;
        const MaterialSetting s = ReadMaterialSetting(
            m_strMaterialIniPath, combo ? combo->itemText(m_nMaterial) : QString(),
            first ? QStringLiteral("0.75") : QStringLiteral("0.5"), first ? QStringLiteral("3") : QStringLiteral("2"),
            kSpeedCount);
        m_strPitch = CleanPitch(s.pitch, 1.0).text;
        // A negative speed index falls back to 1, the middle of the three speeds.
        m_nSpeed = s.speedIndex >= 0 ? s.speedIndex : 1;
    }
}

} // namespace vm
