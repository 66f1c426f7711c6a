#pragma once
// CProgressDlg (dialog 236): the modeless wait window, a message over an
// optional progress bar that fills in two seconds and then stays full.
// WorkerWaitWindow lets a worker thread open, change and close one.

#include "framework/dialog.h"

#include <memory>

class CProgressDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CProgressDlg(QWidget* parent = nullptr);

    enum : int { IDC_PROGRESS = 1114, IDC_MESSAGE = 1115, IDC_KEEP_AWAKE = 1186 };
    enum : int { kTimer = 100, kSteps = 10, kTickMs = 200 };

    QString m_strMessage;     // IDC_MESSAGE
    bool m_bProgress = false; // show and run bar IDC_PROGRESS
    int m_nStep = 0;
    // Handheld: show "Keep PDA awake while data transmission." (IDC_KEEP_AWAKE).
    bool m_bKeepAwake = true;

    // Handheld: replaces the message and repaints at once.
    void SetMessage(const QString& message);
    // Work that reports how far it is: a second line under the message, and
    // the bar showing done of total instead of filling by itself.
    void ShowCount(const QString& line, qint64 done, qint64 total);

    // Background row i of h: from the button face colour towards RGB(0,128,192).
    static QColor GradientRow(const QColor& face, int i, int h);

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The wait window of a worker thread. The window lives on the user-interface
// thread; the worker reaches it only through queued calls, so opening,
// changing and closing it never blocks the worker and never touches a widget
// from the worker's thread. The window closes when this object goes.
class WorkerWaitWindow {
public:
    explicit WorkerWaitWindow(const QString& message, bool progress = true);
    ~WorkerWaitWindow();
    WorkerWaitWindow(const WorkerWaitWindow&) = delete;
    WorkerWaitWindow& operator=(const WorkerWaitWindow&) = delete;

    void SetMessage(const QString& message);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
