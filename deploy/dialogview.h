#pragma once
// A worker's view of its dialog: every call runs on the user-interface
// thread (a blocking queued call from a worker, a direct one on that thread)
// and does nothing once the dialog has gone, so a worker that outlives its
// dialog runs down harmlessly.

#include "deploy/deploymentview.h"
#include "framework/dialog.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>
#include <type_traits>

class QTreeWidget;

namespace vm {

// Runs f on the user-interface thread and waits for its result.
template <class F>
auto CallOnGui(F f) -> decltype(f())
{
    if (!qApp || QThread::currentThread() == qApp->thread())
        return f();
    if constexpr (std::is_void_v<decltype(f())>) {
        QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
    } else {
        decltype(f()) result{};
        QMetaObject::invokeMethod(qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// The log (1216), status line (1224), progress bar (1222) and percentage
// (1223) of a deployment dialog.
enum : int { IDC_DEPLOY_LOG = 1216, IDC_DEPLOY_NOTES = 1221, IDC_DEPLOY_PROGRESS = 1222,
             IDC_DEPLOY_PERCENT = 1223, IDC_DEPLOY_STATUS = 1224, IDC_DEPLOY_TARGETS = 1219 };

class DeploymentControls {
public:
    explicit DeploymentControls(Dialog* dialog, int logId = IDC_DEPLOY_LOG) : m_dialog(dialog), m_logId(logId) {}

    void ClearLog();
    int AppendLogRow(const QString& name, const QString& status);
    void SetLogStatus(int row, const QString& status);
    void ShowLogRow(int row, bool select);
    void SetStatusLine(const QString& text);
    void ShowProgress(bool show);
    void SetProgressRange(int count);
    void SetProgress(int position, const QString& percent);
    void EnableItem(int id, bool enable);
    void SetItemText(int id, const QString& text);

    Dialog* dialog() const { return m_dialog.data(); }

    // Runs f with the dialog on the user-interface thread; the default
    // result when the dialog has gone.
    template <class F>
    auto WithDialog(F f) -> decltype(f(std::declval<Dialog&>()))
    {
        return CallOnGui([&]() -> decltype(f(std::declval<Dialog&>())) {
            if (Dialog* d = m_dialog.data())
                return f(*d);
            if constexpr (!std::is_void_v<decltype(f(std::declval<Dialog&>()))>)
                return {};
        });
    }

private:
    QTreeWidget* Log(Dialog& d) const;

    QPointer<Dialog> m_dialog;
    int m_logId;
};

// DeploymentView over the controls; Base is the worker's view interface.
template <class Base>
class DialogView : public Base {
public:
    explicit DialogView(Dialog* dialog, int logId = IDC_DEPLOY_LOG) : m_controls(dialog, logId) {}

    void ClearLog() override { m_controls.ClearLog(); }
    int AppendLogRow(const QString& name, const QString& status) override
    {
        return m_controls.AppendLogRow(name, status);
    }
    void SetLogStatus(int row, const QString& status) override { m_controls.SetLogStatus(row, status); }
    void ShowLogRow(int row, bool select) override { m_controls.ShowLogRow(row, select); }
    void SetStatusLine(const QString& text) override { m_controls.SetStatusLine(text); }
    void ShowProgress(bool show) override { m_controls.ShowProgress(show); }
    void SetProgressRange(int count) override { m_controls.SetProgressRange(count); }
    void SetProgress(int position, const QString& percent) override { m_controls.SetProgress(position, percent); }
    void EnableItem(int id, bool enable) override { m_controls.EnableItem(id, enable); }
    void SetItemText(int id, const QString& text) override { m_controls.SetItemText(id, text); }

protected:
    DeploymentControls m_controls;
};

// Sets up a report-style list: full-row selection, columns of these titles
// and pixel widths.
void SetUpReportList(Dialog& dialog, int id, const QStringList& titles, const QList<int>& widths);

// Starts a worker thread whose thread object goes once it has ended, even
// when its dialog has gone before; quitting meanwhile leaves it alone. The
// handle is set before the thread runs, so the worker may clear it.
QThread* StartWorkerThread(std::atomic<QThread*>& handle, std::function<void()> work);
// Thread objects of workers not yet deleted.
int WorkerThreadObjects();

} // namespace vm
