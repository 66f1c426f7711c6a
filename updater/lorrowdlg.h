#pragma once
// The updater's window (dialog 102) and its about box (dialog 100). The
// window starts the work by itself a second after it opens.

#include "framework/dialog.h"

class CAboutDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr) : vm::Dialog(100, parent) {}
};

class CLorrowDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CLorrowDlg(const QString& programFolder, QWidget* parent = nullptr);
    ~CLorrowDlg() override;

    enum : int { kDialog = 102, kStartTimer = 1, kStartDelayMs = 1000, IDM_ABOUTBOX = 16 };

    QString m_strNotes; // edit 1002

    void LoadReleaseNotes();
    // Button 1: the program's windows are asked to close, then the worker
    // starts, or is asked to stop when it runs.
    void OnStartStop();
    // Button 2 and the window's close: only while no worker runs.
    void OnCloseClicked();
    void OnAbout();

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    void OnCancel() override;

private:
    QString m_programFolder;
};
