#pragma once
// CMachinePropertyDlg (dialog 330): asks the machine for its eleven stored
// parameters, shows them in millimetres, saves changed ones and resets them
// to the machine's factory values. A reader thread listens for the answer.

#include "framework/dialog.h"
#include "machine/link/machineparameters.h"

#include <QPointer>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class CMachinePropertyDlg;

// The open parameter dialog, or none. Touched on the user-interface thread only.
extern QPointer<CMachinePropertyDlg> MachinePropertyDialog;
// The reader's remaining reads; cleared when the dialog goes.
extern std::atomic<std::int32_t> MachinePropertyReadsLeft;

class CMachinePropertyDlg : public vm::Dialog {
    Q_OBJECT
public:
    // The handheld has its own number: its 330 is the tubular cut options.
    enum { IDD = 330, IDD_HANDHELD = 1330 };
    // The edits in the order of the machine's answer (kMachineParameterEdits), each with its label.
    enum : int { IDC_KEY_CUTTER = 1228, IDC_PROBE = 1229, IDC_DIMPLE_CUTTER = 1230, IDC_TUBULAR_CUTTER = 1231,
                 IDC_NOSE_LENGTH = 1232, IDC_V1_CLAMP_Y = 1129, IDC_V2_CLAMP_Y = 1131, IDC_TIBBE_CLAMP_X = 1132,
                 IDC_TIBBE_CLAMP_Z = 1133, IDC_LDV_CLAMP_X = 1134, IDC_LDV_CLAMP_Z = 1135, IDC_KEY_CUTTER_LABEL = 1401,
                 IDC_DIMPLE_CUTTER_LABEL = 1402, IDC_TUBULAR_CUTTER_LABEL = 1403, IDC_NOSE_LENGTH_LABEL = 1404,
                 IDC_V1_CLAMP_Y_LABEL = 1405, IDC_V2_CLAMP_Y_LABEL = 1406, IDC_TIBBE_CLAMP_X_LABEL = 1407,
                 IDC_TIBBE_CLAMP_Z_LABEL = 1408, IDC_LDV_CLAMP_X_LABEL = 1409, IDC_LDV_CLAMP_Z_LABEL = 1410,
                 IDC_CUTTER_GROUP = 201, IDC_PROBE_GROUP = 202, IDC_STATUS = 1227, IDC_PROGRESS = 1114,
                 IDC_RECOVER = 1239 };
    explicit CMachinePropertyDlg(QWidget* parent = nullptr);
    ~CMachinePropertyDlg() override;

    // The answer of the machine, as the reader hands it over.
    void ParseMachineReply(const QString& reply);
    void RequestMachineData();

    // Reader threads whose thread objects still exist.
    static int RunningReaders();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnTimer(int id) override;

private:
    void OnRecoverDefaults();
    void ShowLabels(bool show);
    void ShowValues();
    void StartReader();
    // The machine's value behind edit index, or none when it never answered one.
    const vm::MachineParameterValue* Shown(size_t index) const;

    // Cleared when the dialog goes: a reader still in its first wait then
    // ends without listening or reporting.
    std::shared_ptr<std::atomic<bool>> m_alive;
    // The values as the machine's last answer gave them: an edit that still
    // shows one sends it back as it came.
    std::array<std::optional<vm::MachineParameterValue>, vm::kMachineParameterCount> m_fromMachine;
};

// The reader's body, on its own thread: the port name as shown in a
// message, the device behind it (empty when there is none), and whether
// its dialog still wants the answer.
void MachinePropertyReaderThread(const QString& portName, const QString& devicePath,
                                 const std::shared_ptr<std::atomic<bool>>& alive);
