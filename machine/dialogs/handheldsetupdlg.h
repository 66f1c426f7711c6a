#pragma once
// The handheld's setup (dialog 244): the Bluetooth serial port, tested with
// a beep as soon as it is picked, the machine model and the voice prompts.
// It always opens with no port and model 2; the key database's Setup
// command stores what it returns.

#include "framework/dialog.h"

class CXPButton;

namespace handheld {

class CInitialSetupDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 244 };
    // The model radios in index order: K5, K2 (hidden until revealed), K3.
    enum : int { IDC_PORT = 1131, IDC_MODEL_K5 = 1128, IDC_MODEL_K2 = 1129, IDC_MODEL_K3 = 1133, IDC_SOUND_ON = 1183,
                 IDC_CHECK_PORT = 1132, IDC_PROPERTY = 1211 };
    explicit CInitialSetupDlg(QWidget* parent = nullptr);

    int m_nModel = -1;   // radios 1128, 1129, 1133
    QString m_strPort;   // list 1131
    int m_bSoundOn = 1;  // check 1183
    int m_nTapCount = 0; // taps on radio 1133; never reset

    // Taps on radio 1133 that show the hidden model.
    static constexpr int kRevealTaps = 5;

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSelEndOkPort();
    void OnEditChangePort();
    void OnCheckPort();
    void OnModelButton();

    CXPButton* m_ok = nullptr;
    CXPButton* m_cancel = nullptr;
};

} // namespace handheld
