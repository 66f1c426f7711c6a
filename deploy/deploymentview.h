#pragma once
// What the SD-card and handheld workers show in their dialogs: the log list
// (1216), the status line (1224), the progress bar (1222) with its
// percentage (1223), and the buttons. The dialogs implement it with queued
// calls onto the user-interface thread; tests record it.

#include "framework/resource.h"

#include <QString>

#include <cstdint>

namespace vm {

// Strings both deployment dialogs show.
enum : int {
    IDS_DEPLOY_DELETING_OLD = 226,
    IDS_DEPLOY_DELETING = 227,
    IDS_DEPLOY_DELETED = 228,
    IDS_DEPLOY_CLEARING_FOLDERS = 229,
    IDS_DEPLOY_UPDATING = 230,
    IDS_DEPLOY_DONE = 232,
    IDS_DEPLOY_CANCELLED = 233,
    IDS_DEPLOY_DAMAGED = 264,
    IDS_DEPLOY_FAILED = 265,
};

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

// The copying step begins: the progress shows (range count, at 0), Close is
// disabled, the log emptied and the status line says Updating.
void BeginCopying(DeploymentView& view, int count);
// Bytes as whole kilobytes, rounded up, for the messages.
QString Kilobytes(std::uint64_t bytes);

// Two empty rows and a row with the string: the heading of a step.
void AppendHeading(DeploymentView& view, int stringId);
// An empty row and a row with the text, scrolled to: how a run ended.
void AppendClosingRow(DeploymentView& view, const QString& text);

// How a run (one card, one handheld) ended: done, stopped by the operator,
// or failed with the message that says what failed.
struct DeployOutcome {
    enum Kind { Done, Cancelled, Failed } kind = Done;
    QString message;
};

// A failure told by a string-table text with its arguments filled in.
template <class... Args>
DeployOutcome DeployFailure(int stringId, const Args&... args)
{
    QString text = LoadString(stringId);
    if constexpr (sizeof...(Args) > 0)
        text = text.arg(args...);
    return {DeployOutcome::Failed, text};
}

} // namespace vm
