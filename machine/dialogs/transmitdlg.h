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
