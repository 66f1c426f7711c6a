#pragma once
// CSDMemoryUpgradeDlg (dialog 321): writes the SD-card package onto the
// removable drives the operator selects, one card after the other, on a
// worker thread.

#include "deploy/removabledrives.h"
#include "framework/dialog.h"

#include <memory>

namespace vm {
class WorkerRun;
}

#include <vector>

class CSDMemoryUpgradeDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CSDMemoryUpgradeDlg(QWidget* parent = nullptr);
    ~CSDMemoryUpgradeDlg() override;

    int m_bErase = 0;   // 1: delete everything on the card before writing
    QString m_strNotes; // edit IDC_DEPLOY_NOTES

    enum : int { kDialog = 321, ID_SELECT_ALL_DRIVES = 1253, kDrivePollTimer = 1, kDrivePollMs = 1000 };
    // Device events as the system numbers them.
    enum : int { DBT_DEVICEARRIVAL = 0x8000, DBT_DEVICEREMOVECOMPLETE = 0x8004 };

    void FillDriveList();
    // The root of the first selected drive, empty when none is selected.
    QString GetNextSelectedDrive() const;
    bool HasStartupMarker() const;
    void LoadReleaseNotes();
    bool OnDeviceChange(int event);
    void OnStartStop();
    void OnSelectAllDrives();

    // Shared with the worker of a run.
    vm::WorkerRun& Run() { return *m_run; }

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    // Drives come and go without a message here: the list is compared with
    // the mounted drives once a second.
    void OnTimer(int id) override;

private:
    void OnDeviceListChanged();
    std::vector<vm::RemovableDrive> m_drives;
    std::shared_ptr<vm::WorkerRun> m_run;
};
