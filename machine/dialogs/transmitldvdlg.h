#pragma once
// CTransmitLDVDlg: the cut options of LDV keys (section LDV_MACHINING),
// before the LDV cutting wizard.

#include "machine/dialogs/machiningoptionsdlg.h"

class CTransmitLDVDlg : public vm::MachiningOptionsDlg {
    Q_OBJECT
public:
    enum { IDD = 326 };
    explicit CTransmitLDVDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
