#pragma once
// CTransmitTibbeDlg: before a Tibbe key is cut, only whether the machine
// senses the key height.

#include "framework/dialog.h"

class CTransmitTibbeDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 277 };
    enum : int { IDC_PICTURE = 1090, IDC_AUTO_SENSE = 1137 };
    explicit CTransmitTibbeDlg(QWidget* parent = nullptr);

    int m_bAutoSense = 0; // check 1137

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;
};
