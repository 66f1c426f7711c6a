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
