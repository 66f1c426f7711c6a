/*
 * Cut-options dialog base: it reads the auto-sense flag, cutter, speed and pitch of a profile
 * section, lists the materials of the material ini file ahead of three fixed entries, and writes
 * the choices back. The subclass calls ReadOptions and then FillMaterials when the dialog opens,
 * and StoreOptions after OK. m_nMaterialCount gives the combo indices their meaning: materials
 * first, then the separator, "Input detail" and "Edit...". Picking a material copies its pitch and
 * speed into the dialog and locks those fields.
 */
#include "machine/machiningoptionsdlg.h"

#include "framework/dataexchange.h"
#include "framework/profile.h"
#include "machine/cutoptionrules.h"
#include "machine/materialedit.h"
#include "machine/materialpresets.h"

#include <QComboBox>

namespace vm {
namespace {

// "1.Low" to "3.High": there is no highest speed for these cutters.
constexpr int kSpeedCount = 3;

QString Key(const char* name) { return QString::fromLatin1(name); }

} // namespace

MachiningOptionsDlg::MachiningOptionsDlg(int templateId, Defaults defaults, QWidget* parent)
    : Dialog(templateId, parent), m_defaults(defaults), m_strMaterialIniPath(GetMaterialIniPath())
{
    // Adds fixed items to a combo; a missing control is skipped without notice.
    auto fill = [this](int id, std::initializer_list<const char*> items) {
        if (auto* c = itemAs<QComboBox>(id))
            for (const char* text : items)
                c->addItem(QString::fromUtf8(text));
    };
    fill(1100, {"1.Low", "2.Normal", "3.High"});
    fill(1099, {"0.25 mm", "0.5 mm", "0.75 mm", "1.0 mm"});
    fill(1004, {"1.0mm", "1.2mm", "1.4mm", "1.6mm", "2.5mm"});
    // FillMaterials inserts the materials in front of these, so with n materials the separator is
    // index n, "Input detail" n+1 and "Edit..." n+2.
    fill(1146, {"----------", "Input detail", "Edit..."});
    OnNotify(1146, Notify::SelChange, [this] { OnMaterialSelected(); });
}

QString MachiningOptionsDlg::Section() const { return QString::fromLatin1(m_defaults.section); }

void MachiningOptionsDlg::DoDataExchange(DataExchange& dx)
{
    DDX_CBIndex(dx, 1146, m_nMaterial);
    DDX_CBIndex(dx, 1100, m_nSpeed);
    DDX_CBString(dx, 1099, m_strPitch);
    DDX_CBString(dx, 1004, m_strCutter);
    DDX_Check(dx, 1137, m_bAutoSense);
}

void MachiningOptionsDlg::ReadOptions()
{
    Profile& profile = Profile::App();
    const QString section = Section();
    m_bAutoSense = profile.GetInt(section, Key("KeyAutoSense"), m_defaults.autoSense);
    m_strCutter = profile.GetString(section, Key("EndMillDiameter"), QString::fromLatin1(m_defaults.cutter));
    // SPEED is stored as a combo index: with nothing stored, index 2 selects "3.High".
    m_nSpeed = profile.GetInt(section, Key("SPEED"), 2);
    m_strPitch = profile.GetString(section, Key("PITCH_MM"), QStringLiteral("0.75 mm"));
    // The base initialisation runs only after every member has been loaded from the profile.
    Dialog::OnInitDialog();
}

void MachiningOptionsDlg::FillMaterials()
{
    const QStringList materials = ReadMaterialNames(m_strMaterialIniPath);
    auto* combo = itemAs<QComboBox>(1146);
    if (combo)
        combo->insertItems(0, materials);
    m_nMaterialCount = static_cast<int>(materials.size());
    m_nMaterial = InitialMaterialSelection(m_nMaterialCount, Profile::App().GetInt(Section(), Key("Preset"), 0));
    if (combo)
        combo->setCurrentIndex(m_nMaterial);
    // Run once here so that pitch, speed and the enabled state of their fields follow the initial
    // choice.
    OnMaterialSelected();
}

void MachiningOptionsDlg::EnablePitchAndSpeed(bool enable)
{
    for (int id : {1149, 1099, 1150, 1100})
        EnableItem(id, enable);
}

void MachiningOptionsDlg::OnMaterialSelected()
{
    auto* combo = itemAs<QComboBox>(1146);
    const int chosen = combo ? combo->currentIndex() : -1;
    const int n = m_nMaterialCount;
    // UpdateData(true) first keeps the operator's edits to the cutter and the check box, and also
    // takes the new index into m_nMaterial. Without it, UpdateData(false) would put back the old
    // values.
    if (chosen >= 0 && chosen < n) {
        UpdateData(true);
        const MaterialSetting s = ReadMaterialSetting(m_strMaterialIniPath, combo->itemText(chosen),
                                                      QStringLiteral("0.75"), QStringLiteral("3"), kSpeedCount);
        m_strPitch = s.pitch;
        m_nSpeed = s.speedIndex;
        UpdateData(false);
        EnablePitchAndSpeed(false);
    } else if (chosen == n + 1) { // "Input detail"
        UpdateData(true);
        EnablePitchAndSpeed(true);
    } else { // the separator or "Edit...": back to the previous choice
        if (chosen == n + 2)
            EditMaterialIni(m_strMaterialIniPath, this);
        if (combo)
            combo->setCurrentIndex(m_nMaterial);
        EnablePitchAndSpeed(false);
    }
}

// The auto-sense value is written as the caller passes it, not read from m_bAutoSense.
void MachiningOptionsDlg::StoreOptions(int storedAutoSense)
{
    // No speed chosen would reach the machine as speed 0.
    if (m_nSpeed < 0 || m_nSpeed >= kSpeedCount)
        m_nSpeed = 1;
    // PITCH_MM is written only when CleanPitch marks the cleaned text for storing.
    const PitchChoice pitch = CleanPitch(m_strPitch, 1.0);
    m_strPitch = pitch.text;

    Profile& profile = Profile::App();
    const QString section = Section();
    profile.WriteString(section, Key("EndMillDiameter"), m_strCutter);
    profile.WriteInt(section, Key("KeyAutoSense"), storedAutoSense);
    // With "Input detail" or no material, the stored Preset is left unchanged.
    const bool material = m_nMaterial >= 0 && m_nMaterial < m_nMaterialCount;
    if (material)
        profile.WriteInt(section, Key("Preset"), m_nMaterial);
    if (pitch.store)
        profile.WriteString(section, Key("PITCH_MM"), m_strPitch);
    profile.WriteInt(section, Key("SPEED"), m_nSpeed);

    // The first two presets are read again for the cut with their own
    // defaults; what they give is not stored.
    if (material && m_nMaterial <= 1) {
        auto* combo = itemAs<QComboBox>(1146);
        const bool first = m_nMaterial == 0;
        const MaterialSetting s = ReadMaterialSetting(
            m_strMaterialIniPath, combo ? combo->itemText(m_nMaterial) : QString(),
            first ? QStringLiteral("0.75") : QStringLiteral("0.5"), first ? QStringLiteral("3") : QStringLiteral("2"),
            kSpeedCount);
        m_strPitch = CleanPitch(s.pitch, 1.0).text;
        m_nSpeed = s.speedIndex;
    }
}

} // namespace vm
