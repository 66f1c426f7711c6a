#pragma once
// CInitialSetupDlg (dialog 246): the machine setup. The serial port, tested
// with a beep as soon as it is picked, the port type and the machine model.
// Repeated clicks reveal a hidden model and, on the background, the SD
// scramble switch and the machine parameters button.

#include "framework/dialog.h"

class CInitialSetupDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 246 };
    // The model radios in index order: K5 (disabled and out of sight), K2 (hidden until revealed), K3, K4/K6.
    enum : int { IDC_PORT = 1127, IDC_BLUETOOTH = 1046, IDC_SERIAL = 1133, IDC_MODEL_K5 = 1129, IDC_MODEL_K2 = 1130,
                 IDC_MODEL_K3 = 1131, IDC_MODEL_K4 = 1132, IDC_ENCRYPT_SD = 1243, IDC_MACHINE_PROPERTY = 1226 };
    explicit CInitialSetupDlg(QWidget* parent = nullptr);

    QString m_strPort;      // combo 1127
    int m_nModel = -1;      // radios 1129 to 1132
    int m_nPortType = 1;    // radios 1046 (Bluetooth) and 1133 (serial port or USB)
    int m_bEncryptSD = 0;   // check 1243, hidden
    int m_nModelClicks = 0; // set to 0 by the caller

    // The background clicks are counted for the whole run of the program;
    // this starts a new count (tests).
    static void ResetBackgroundClicks();

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnOkButton();
    void OnSelendokComPort();
    void OnModelRadio(int id);
    void OnMachineProperty();
    void ShowModelEffect(int model, bool clicked);
    void CountModelClick();
};

namespace vm {

// The launcher's setup command: loads the port, port type and model into
// the setup, runs it and stores the three on OK. Returns the dialog's result.
int RunInitialSetup(QWidget* parent);

} // namespace vm
