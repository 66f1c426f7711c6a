#pragma once
// CTransmitForK2Dlg: the cut options on machine models 0 and 1, with a top
// or bottom clamp. Stores the choices in the profile on OK and shows the
// clamping instruction where the clamp or the stop asks for one.

#include "framework/dialog.h"

class CKey;

class CTransmitForK2Dlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 276 };
    enum : int { IDC_CLAMP_PICTURE = 1090, IDC_TOP_CLAMP = 1091, IDC_BOTTOM_CLAMP = 1092, IDC_STOP_PICTURE = 1234,
                 IDC_STOP1 = 1229, IDC_STOP2 = 1230, IDC_STOP3 = 1231, IDC_STOP4 = 1232, IDC_CHANGE_STOP = 1233,
                 IDC_OPTION_GROUP = 1027, IDC_PITCH = 1099, IDC_SPEED = 1100, IDC_CUTTER = 1004, IDC_DEPTH = 1191,
                 IDC_DEPTH_LABEL = 1224, IDC_DEPTH_SPIN = 1192, IDC_DEPTH_PASS = 1227, IDC_DEPTH_PASS_LABEL = 1147 };
    explicit CTransmitForK2Dlg(QWidget* parent = nullptr);

    int m_nInitialStop = -1;
    // Set by the caller.
    CKey* m_pKey = nullptr;
    int m_nInitialPosition = 0; // 0 shoulder-aligned, 1 tip-aligned, 3 tip-aligned with the far stop
    int m_bLaser = 0;
    int m_bFixedDepthPass = 0;  // the pass index is given, neither read nor stored
    QString m_strDepth;         // edit 1191
    int m_nDepthPass = 0;       // combo 1227
    // Bound to the controls.
    int m_nStop = 0;            // radios 1229..1232
    int m_bChangeStop = 0;      // check 1233
    QString m_strPitch;         // combo 1099
    int m_nSpeed = 0;           // combo 1100
    QString m_strCutter;        // combo 1004
    int m_nClamp = 0;           // radios 1091, 1092

    void OnSpeedSelected();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;
    void OnTimer(int id) override;

private:
    void OnTopClamp();
    void OnBottomClamp();
    void OnChangeStop();
    void OnStopRadio();
    void ShowStopRadiosForTop();
    void ShowStopPicture();

    int m_nPictureStop = -1;
};
