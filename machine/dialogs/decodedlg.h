#pragma once
// CDecodeDlg (dialog 264): where the source key is held before the machine
// decodes it: the stopper position, and the reverse clamp for laser keys.

#include "framework/dialog.h"

class CKey;

class CDecodeDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 264 };
    enum : int { IDC_MESSAGE = 1012, IDC_PICTURE = 1234, IDC_STOP1 = 1229, IDC_STOP2 = 1230, IDC_STOP3 = 1231,
                 IDC_STOP4 = 1232, IDC_STOP5 = 1235, IDC_STOP1_LABEL = 1138, IDC_STOP2_LABEL = 1139,
                 IDC_STOP3_LABEL = 1140, IDC_STOP4_LABEL = 1141, IDC_STOP5_LABEL = 1142, IDC_CORRECTION = 1233,
                 IDC_REVERSE = 1220, IDC_REVERSE_HANDHELD = 1183 };
    explicit CDecodeDlg(QWidget* parent = nullptr);

    CKey* m_pKey = nullptr; // borrowed
    QString m_strMessage;   // static 1012
    // 0 to 4 for the stoppers; after the reverse clamp was confirmed 5 for a
    // shoulder-aligned and 6 for a tip-aligned key.
    int m_nStopPosition = 0;
    int m_bCorrection = 0; // check 1233: every stopper of a tip-aligned key
    int m_bReverse = 0;    // the Reverse check: the key is on the reverse clamp

    // The stopper a key is decoded from at first; OrgX4 is the tip stop's
    // distance in millimetres.
    static int InitialStopPosition(const CKey& key, double orgX4);
    // The Reverse check: 1220, 1183 on the handheld.
    static int ReverseCheckId();

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnPositionSelected();
    void OnCorrectionOrReverse();
    void UpdatePicture();
};
