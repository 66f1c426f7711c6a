#pragma once
// The updater's window (dialog 102) and its about box (dialog 100). The
// window starts the work by itself a second after it opens.

#include "framework/dialog.h"
#include "platform/installationpaths.h"

#include <memory>

namespace vm {
class UpdateRun;
}
struct LorrowNotesLoad;

class CAboutDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr) : vm::Dialog(100, parent) {}
};

class CLorrowDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CLorrowDlg(const vm::InstallationPaths& paths, QWidget* parent = nullptr);
    ~CLorrowDlg() override;

    enum : int { kDialog = 102, kStartTimer = 1, kStartDelayMs = 1000, IDM_ABOUTBOX = 16 };
    enum : int { IDC_LIST = 1000, IDC_NOTES = 1002 };

    QString m_strNotes; // edit IDC_NOTES

    // Fetches the notes on a thread of their own; they show when they come,
    // and the window answers meanwhile.
    void LoadReleaseNotes();
    // Whether the notes are still being fetched.
    bool LoadingNotes() const;
    vm::UpdateRun& Run() { return *m_run; }
    // Button 1: the program's windows are asked to close, then the worker
    // starts, or is asked to stop when it runs.
    void OnStartStop();
    // Button 2 and the window's close: at once while no worker runs (a
    // transfer of the notes is given up); while one runs, its transfer is
    // stopped as by Stop, and the window closes once the worker has told
    // the operator the update was cancelled.
    void OnCloseClicked();
    void OnAbout();

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    void OnCancel() override;

private:
    void WorkerEnded();

    vm::InstallationPaths m_paths;
    std::shared_ptr<vm::UpdateRun> m_run;
    std::shared_ptr<LorrowNotesLoad> m_notes;
    bool m_closeWhenIdle = false;
};
