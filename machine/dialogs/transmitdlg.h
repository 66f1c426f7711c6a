#pragma once
// CTransmitDlg: the cut options for flat and laser keys on machine models 2
// and 3. Stores the choices in the profile on OK, may change the key's
// cutting depth and tip opening, shows the clamping instruction, and hands
// its members to the cut job.

#include "framework/dialog.h"

class CKey;

class CTransmitDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 148 };
    enum : int { IDC_CLAMP_PICTURE = 1090, IDC_TOP_CLAMP = 1091, IDC_BOTTOM_CLAMP = 1092, IDC_REVERSE_CLAMP = 1093,
                 IDC_AUX_CLAMP = 1215, IDC_AUX_CLAMP_HANDHELD = 1183, IDC_STOP_PICTURE = 1234, IDC_STOP1 = 1229,
                 IDC_STOP2 = 1230, IDC_STOP3 = 1231, IDC_STOP4 = 1232, IDC_STOP5 = 1235, IDC_STOP1_LABEL = 1138,
                 IDC_STOP2_LABEL = 1139, IDC_STOP3_LABEL = 1140, IDC_STOP4_LABEL = 1141, IDC_STOP5_LABEL = 1142,
                 IDC_CHANGE_STOP = 1233, IDC_MATERIAL = 1146, IDC_MATERIAL_LABEL = 1148, IDC_MATERIAL_HANDHELD = 1198,
                 IDC_MATERIAL_LABEL_HANDHELD = 1199, IDC_PITCH = 1099, IDC_PITCH_LABEL = 1149, IDC_SPEED = 1100,
                 IDC_SPEED_LABEL = 1150, IDC_CUTTER = 1004, IDC_AUTO_SENSE = 1137, IDC_DEPTH = 1191,
                 IDC_DEPTH_LABEL = 1224, IDC_DEPTH_SPIN = 1192, IDC_DEPTH_PASS = 1227, IDC_DEPTH_PASS_LABEL = 1147,
                 IDC_TIP_OPENING = 1193, IDC_TIP_OPENING_PICTURE = 1245, IDC_TIP_OPENING_SPIN = 1194,
                 IDC_TIP_OPENING_SPIN_HANDHELD = 1200 };
    explicit CTransmitDlg(QWidget* parent = nullptr);

    CKey* m_pKey = nullptr;  // set by the caller, owned by it
    int m_nInitialStop = -1;
    int m_bKeyChanged = 0;   // the caller stores the stop or clamp choice in the key
    int m_nMaterialCount = 0;
    QString m_strDepth;      // edit 1191
    int m_nDepthPass = 0;    // combo 1227: passes minus one (type 5 only)
    int m_nStop = 0;         // radios 1229..1232, 1235
    int m_bChangeStop = 0;   // check 1233
    QString m_strPitch;      // combo 1099
    int m_nSpeed = 0;        // combo 1100
    QString m_strCutter;     // combo 1004
    int m_nClamp = 0;        // radios 1091..1093
    int m_bAutoSense = 0;    // check 1137
    int m_nMaterial = 0;     // combo 1146
    int m_bAuxClamp = 0;     // check 1215
    QString m_strTipOpening; // edit 1193

    void OnSpeedSelected();
    void OnMaterialSelected();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;
    void OnTimer(int id) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnClampTopOrBottom();
    void OnClampReverse();
    void OnChangeStop();
    void OnAuxClamp();
    void RunClampHandler();
    void ShowStopPicture();
    void EnablePitchAndSpeed(bool enable);
    void EditMaterialIni();

    QString m_strMaterialIniPath; // "mat.ini" as found when the dialog was made
    bool m_bOpening = false;      // within OnInitDialog
};
