#pragma once
// CDepthCalibrationDlg: the depth correction for laser keys in the top
// clamp. The opener loads and stores MACHINING/DEPTH_CALIBRATION.

#include "framework/dialog.h"

class CDepthCalibrationDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 253 };
    enum : int { IDC_CORRECTION = 1134, IDC_CORRECTION_SPIN = 1133 };
    explicit CDepthCalibrationDlg(QWidget* parent = nullptr);

    QString m_strCorrection;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;
};
