#pragma once
// What the SD-card and handheld workers show in their dialogs: the log list
// (1216), the status line (1224), the progress bar (1222) with its
// percentage (1223), and the buttons. The dialogs implement it with queued
// calls onto the user-interface thread; tests record it.

#include <QString>

namespace vm {

class DeploymentView {
public:
    virtual ~DeploymentView() = default;
    virtual void ClearLog() = 0;
    // Appends a row (name, status) and returns its number from 0.
    virtual int AppendLogRow(const QString& name, const QString& status = {}) = 0;
    virtual void SetLogStatus(int row, const QString& status) = 0;
    // Scrolls the row into view; with select the row before it is
    // deselected, this one selected and the log focused.
    virtual void ShowLogRow(int row, bool select = false) = 0;
    virtual void SetStatusLine(const QString& text) = 0;
    // The progress bar and its percentage.
    virtual void ShowProgress(bool show) = 0;
    virtual void SetProgressRange(int count) = 0;
    virtual void SetProgress(int position, const QString& percent) = 0;
    virtual void EnableItem(int id, bool enable) = 0;
    virtual void SetItemText(int id, const QString& text) = 0;
};

// "%d%%" of position / (count - 1), rounded half up; a package of one entry
// reads 100%.
QString DeploymentPercent(int position, int count);

} // namespace vm
