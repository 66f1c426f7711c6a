#pragma once
// The handheld dialogs: CMobileDeviceUpgradeDlg (dialog 322) copies the
// handheld package into an installation folder of the connected handheld on
// a worker thread; CInstallToMobileDeviceDlg (dialog 332) makes a new
// installation folder and runs the upgrade in install mode.

#include "framework/dialog.h"

#include <memory>

namespace vm {
class WorkerRun;
}

class CMobileDeviceUpgradeDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CMobileDeviceUpgradeDlg(QWidget* parent = nullptr);
    ~CMobileDeviceUpgradeDlg() override;

    int m_nMode = 0;    // 0 update, 1 install
    QString m_strNotes; // edit IDC_DEPLOY_NOTES

    enum : int { kDialog = 322 };

    void LoadUpdateNotes();
    // Lists the installations ("Tolvik*.*" in the device's program files);
    // with none, tells so and ends the dialog.
    void ListDeviceInstallations();
    QString GetTargetFolder();
    void OnStart();

    // Shared with the worker of a run.
    vm::WorkerRun& Run() { return *m_run; }

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnDeviceListChanged();
    std::shared_ptr<vm::WorkerRun> m_run;
};

class CInstallToMobileDeviceDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CInstallToMobileDeviceDlg(QWidget* parent = nullptr);

    enum : int { kDialog = 332, IDC_RESULT = 1224 };

    void OnInstall();
};
