#pragma once
// CKeyPreviewDlg (dialog 147): the current key drawn large with the cutter
// and pass step of the cut. In transmit mode its OK ("传送") lets the cut
// flow send the job; from the key database it only shows the key.

#include "framework/dialog.h"

class CKey;

class CKeyPreviewDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 147 };
    enum : int { IDC_OPTION = 1104, IDC_PORT = 1127, IDC_PORT_LABEL = 1128 };
    explicit CKeyPreviewDlg(QWidget* parent = nullptr);

    CKey* m_pKey = nullptr;        // set by the opener, owned by it
    int m_nTransmit = 0;           // 1 in the cut flows
    double m_dCutterDiameter = 1.5;
    double m_dPassStep = 1.0;
    int m_bCutTip = 0;             // cut across the tip of a shoulder-aligned double key
    int m_bShowPath = 0;           // the cutter path over the key
    int m_bOption = 0;             // check 1104, "Nose" or "Cut Tip"
    QString m_strPort;             // combo 1127, never shown

    // How many clicks on the dialog draw the cutter path.
    static constexpr int kPathClicks = 5;
    // The drawing rectangle of a client area.
    static QRect DrawingRect(const QRect& client);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The transmit button: the cut-tip choice of a shoulder-aligned double
    // key is kept for the next cut.
    void OnOK() override;

private:
    void OnOption();
    void OnLButtonDown();
    void PaintKey(QWidget* client);

    int m_nClicks = 0;
};
