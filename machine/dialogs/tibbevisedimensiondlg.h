#pragma once
// CTibbeViseDimensionDlg: the service setting of the Tibbe clamp's height
// ("TIBBE_ClampHeight"), reached through the cutting dialog's hidden button.

#include "framework/dialog.h"

class CTibbeViseDimensionDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 304 };
    enum : int { IDC_HEIGHT = 1159, IDC_HEIGHT_SPIN = 1160, IDC_RESTORE = 1187 };
    explicit CTibbeViseDimensionDlg(QWidget* parent = nullptr);

    QString m_strHeight; // edit 1159

    // Spin 1160 with the system's step sign: 0 or below raises the height by
    // 0.1 mm, above 0 lowers it.
    void OnDeltaPosSpin(int delta);
    void OnRestoreDefault();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    // Save: closes and stores the text.
    void OnOK() override;
};
