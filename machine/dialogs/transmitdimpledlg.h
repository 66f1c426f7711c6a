#pragma once
// CTransmitDimpleDlg: the cut options of dimple keys, and on the desktop of
// tubular keys too (section DIMPLE_MACHINING). Its auto-sense check lies out
// of view, so the flag goes from the profile back to the profile. OK shows
// the clamping instruction before the dialog returns.

#include "machine/dialogs/machiningoptionsdlg.h"

class CTransmitDimpleDlg : public vm::MachiningOptionsDlg {
    Q_OBJECT
public:
    enum { IDD = 305 };
    enum : int { IDC_STOP1 = 1229, IDC_STOP2 = 1230 };
    explicit CTransmitDimpleDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
