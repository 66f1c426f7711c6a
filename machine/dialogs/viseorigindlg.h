#pragma once
// CViseOriginDlg: the X positions of the five clamp stops and the Y position
// of the key centre line, shown as corrections against the factory values
// of the machine model and written to MACHINING/OrgX1 to OrgX5 and OrgY.

#include "framework/dialog.h"
#include "machine/dialogs/viseorigin.h"

#include <memory>

class CViseOriginDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 156 };
    enum : int { IDC_PICTURE = 1184, IDC_STOP1 = 1229, IDC_STOP2 = 1230, IDC_STOP3 = 1231, IDC_STOP4 = 1232,
                 IDC_STOP5 = 1235, IDC_X_LABEL = 1180, IDC_X = 1181, IDC_X_SPIN = 1182, IDC_Y = 1041,
                 IDC_Y_SPIN = 1039, IDC_FACTORY_DEFAULT = 1187 };
    explicit CViseOriginDlg(QWidget* parent = nullptr);
    ~CViseOriginDlg() override;

    QString m_strX;     // edit 1181
    QString m_strY;     // edit 1041
    int m_nStop = 3;    // radio index of stops 1 to 5
    QString m_strLabel; // text 1180

    // The corrections while the dialog is open.
    const vm::ViseOrigin* Origin() const { return m_origin.get(); }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    void OnOK() override;

private:
    void OnStop(int stop);
    void PlaceHandheldXControls(int x);
    void OnReset();

    std::unique_ptr<vm::ViseOrigin> m_origin;
};
