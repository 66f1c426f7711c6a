#pragma once
// CTransmitTubularDlg (dialog 330, handheld): the cut options of a tubular
// key: cutter, material preset from "mat.ini", pitch and speed. OK stores
// them under TUBULAR_MACHINING and shows the clamping instruction; the cut
// uses the values the dialog holds. Cancel stores nothing.

#include "framework/dialog.h"

class CKey;
class CXPButton;

class CTransmitTubularDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 330 };
    enum : int { IDC_PICTURE = 1090, IDC_CUTTER = 1004, IDC_PRESET = 1198, IDC_PRESET_LABEL = 1199, IDC_PITCH = 1099,
                 IDC_PITCH_LABEL = 1196, IDC_SPEED = 1100, IDC_SPEED_LABEL = 1197 };
    explicit CTransmitTubularDlg(QWidget* parent = nullptr);

    CKey* m_pKey = nullptr;
    int m_nPresetCount = 0;
    int m_nPreset = 0;    // list 1198
    int m_nSpeed = 0;     // list 1100: "1.Low", "2.Normal", "3.High"
    QString m_strPitch;   // 1099
    QString m_strCutter;  // 1004

    QString m_strMaterialIniPath;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnMaterialSelected();
    void EnablePitchAndSpeed(bool enable);
    void ReadPreset(const QString& section, const QString& pitchDefault, const QString& speedDefault);

    int m_nStoredPreset = 0;
    CXPButton* m_ok = nullptr;
    CXPButton* m_cancel = nullptr;
};

namespace vm {

// The pitch OK leaves for the cut: above 1 mm or below 0 it is "0.5"; 0 or
// no number is one pass, "10.0 mm", and is not stored.
struct TubularPitch {
    QString text;
    bool store = true;
};
TubularPitch CleanTubularPitch(const QString& text);

} // namespace vm
