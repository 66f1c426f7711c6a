/*
 * Carries out a deployment dialog's controls for a worker thread. Each method hands its widget
 * work to WithDialog, so it runs on the user-interface thread and is skipped once the dialog has
 * gone. The log is the QTreeWidget under the id given at construction, with one top-level row per
 * entry: the name in column 0 and the status in column 1. Worker threads started here are counted
 * in a shared atomic.
 */
#include "deploy/dialogview.h"

#include "framework/workerthread.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QTreeWidget>

namespace vm {
// Null when no QTreeWidget is found under the log id; every caller checks for that.
QTreeWidget* DeploymentControls::Log(Dialog& d) const { return d.itemAs<QTreeWidget>(m_logId); }

void DeploymentControls::ClearLog()
{
    WithDialog([this](Dialog& d) {
        if (QTreeWidget* log = Log(d))
            log->clear();
    });
}

int DeploymentControls::AppendLogRow(const QString& name, const QString& status)
{
    return WithDialog([&](Dialog& d) {
        QTreeWidget* log = Log(d);
        if (!log)
            return -1;
        log->addTopLevelItem(new QTreeWidgetItem(QStringList{name, status}));
        // The new row's index: with three rows already there, it returns 3. Without a log it is
        // -1, but once the dialog has gone WithDialog gives int's default, 0.
        return log->topLevelItemCount() - 1;
    });
}

void DeploymentControls::SetLogStatus(int row, const QString& status)
{
    // topLevelItem gives null for a row out of range, so a row of -1 from AppendLogRow changes
    // nothing.
    WithDialog([&](Dialog& d) {
        if (QTreeWidget* log = Log(d))
            if (QTreeWidgetItem* item = log->topLevelItem(row))
                item->setText(1, status);
    });
}

void DeploymentControls::ShowLogRow(int row, bool select)
{
    WithDialog([&](Dialog& d) {
        QTreeWidget* log = Log(d);
        QTreeWidgetItem* item = log ? log->topLevelItem(row) : nullptr;
        if (!item)
            return;
        log->scrollToItem(item);
        if (select) {
            // Only the row just above is deselected, which suits stepping down the log one row at
            // a time; for row 0 nothing is deselected.
            if (QTreeWidgetItem* before = log->topLevelItem(row - 1))
                before->setSelected(false);
            item->setSelected(true);
            log->setFocus();
        }
    });
}

void DeploymentControls::SetStatusLine(const QString& text)
{
    WithDialog([&](Dialog& d) { d.SetItemText(IDC_DEPLOY_STATUS, text); });
}

void DeploymentControls::ShowProgress(bool show)
{
    WithDialog([&](Dialog& d) {
        d.ShowItem(IDC_DEPLOY_PROGRESS, show);
        d.ShowItem(IDC_DEPLOY_PERCENT, show);
    });
}

void DeploymentControls::SetProgressRange(int count)
{
    // With the range 0 to count, a position of count fills the bar.
    WithDialog([&](Dialog& d) {
        if (auto* bar = d.itemAs<QProgressBar>(IDC_DEPLOY_PROGRESS))
            bar->setRange(0, count);
    });
}

void DeploymentControls::SetProgress(int position, const QString& percent)
{
    WithDialog([&](Dialog& d) {
        if (auto* bar = d.itemAs<QProgressBar>(IDC_DEPLOY_PROGRESS))
            bar->setValue(position);
        // The percentage text is set even when no bar is found.
        d.SetItemText(IDC_DEPLOY_PERCENT, percent);
    });
}

void DeploymentControls::EnableItem(int id, bool enable)
{
    WithDialog([&](Dialog& d) { d.EnableItem(id, enable); });
}

void DeploymentControls::SetItemText(int id, const QString& text)
{
    WithDialog([&](Dialog& d) { d.SetItemText(id, text); });
}

void SetUpReportList(Dialog& dialog, int id, const QStringList& titles, const QList<int>& widths)
{
    auto* list = dialog.itemAs<QTreeWidget>(id);
    if (!list)
        return;
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setRootIsDecorated(false);
    // Widths go to the columns by index; columns beyond the given widths keep their default width.
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
}

namespace {
std::atomic<int> g_workerThreads{0};
} // namespace

int WorkerThreadObjects() { return g_workerThreads.load(); }

QThread* StartWorkerThread(std::atomic<QThread*>& handle, std::function<void()> work)
{
    // The callback captures handle by reference, so the atomic must still exist when
    // StartSelfDeletingThread calls it.
    return StartSelfDeletingThread(std::move(work), g_workerThreads,
                                   [&handle](QThread* thread) { handle.store(thread); });
}

} // namespace vm
