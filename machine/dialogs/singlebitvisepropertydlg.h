#pragma once
// CSingleBitVisePropertyDlg: the Y offset of the auxiliary clamp V1
// (MACHINING/V1_Y_Org), read and written by the dialog itself.

#include "framework/dialog.h"

class CSingleBitVisePropertyDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 320, IDD_HANDHELD = 336 };
    enum : int { IDC_Y_ORIGIN = 1209, IDC_Y_ORIGIN_SPIN = 1210 };
    explicit CSingleBitVisePropertyDlg(QWidget* parent = nullptr);

    QString m_strYOrigin;

private:
    // The text shown at opening for a stored offset; OK with the text as it
    // was keeps the stored one as it is.
    QString m_strShownStored;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;
};
