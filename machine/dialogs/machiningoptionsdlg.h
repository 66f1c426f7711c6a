#pragma once
// The cut options that dimple, tubular and LDV keys share: cutter, pitch,
// speed, auto-sense and a material preset from "mat.ini", each family in its
// own profile section. The dialogs store their choices on OK, before any cut
// starts, and hand them to the cut flow through their members.

#include "framework/dialog.h"
#include "machine/link/machinesettings.h"

class CKey;

namespace vm {

class MachiningOptionsDlg : public Dialog {
    Q_OBJECT
public:
    // The controls the dimple and LDV option templates share.
    enum : int { IDC_PICTURE = 1090, IDC_MATERIAL = 1146, IDC_MATERIAL_LABEL = 1148, IDC_PITCH = 1099,
                 IDC_PITCH_LABEL = 1149, IDC_SPEED = 1100, IDC_SPEED_LABEL = 1150, IDC_CUTTER = 1004,
                 IDC_AUTO_SENSE = 1137 };
    CKey* m_pKey = nullptr;  // set by the caller, owned by it
    int m_nMaterialCount = 0;
    int m_nMaterial = 0;     // combo 1146
    int m_nSpeed = 0;        // combo 1100
    QString m_strPitch;      // combo 1099
    QString m_strCutter;     // combo 1004
    int m_bAutoSense = 0;    // check 1137

    void OnMaterialSelected();

protected:
    // The family's keys; the settings table holds their defaults.
    struct Keys {
        SettingKey autoSense, cutter, speed, pitch, preset;
    };
    MachiningOptionsDlg(int templateId, Keys keys, QWidget* parent);

    void DoDataExchange(DataExchange& dx) override;
    // Reads the section, shows it, then fills and runs the material list.
    void ReadOptions();
    void FillMaterials();
    // At OK: the typed cutter and pitch as lengths the machine can take;
    // false after telling the operator what is wrong.
    bool TakeLengths();
    // Cleans up and stores the options (auto-sense as given); the first two
    // presets are read again for the cut.
    void StoreOptions(int storedAutoSense);

private:
    void EnablePitchAndSpeed(bool enable);

    Keys m_keys;
    QString m_strMaterialIniPath; // "mat.ini" as found when the dialog was made
};

} // namespace vm
