/*
 * The updater window. When it opens, it fetches the release notes on a thread of their own. A
 * one-second timer then enables button 1 and presses it, and that starts the update worker on a
 * second thread. State shared with these threads sits behind shared_ptr (UpdateRun,
 * LorrowNotesLoad), so a thread may outlive the window. Results come back as calls posted on qApp
 * and guarded by a QPointer, and they do nothing once the window is gone.
 */
#include "updater/lorrowdlg.h"

#include "deploy/dialogview.h"
#include "deploy/packagepaths.h"
#include "deploy/packagesignature.h"
#include "deploy/releasenotes.h"
#include "deploy/updatemanifest.h"
#include "framework/dataexchange.h"
#include "framework/resource.h"
#include "updater/checkedfetch.h"
#include "updater/updaterules.h"
#include "updater/updaterun.h"
#include "updater/updateworker.h"

#include <QAction>
#include <QPointer>
#include <QSemaphore>
#include <QTreeWidget>

#include <memory>

// The notes' fetch, shared with its thread.
struct LorrowNotesLoad {
    vm::TransferControl transfer;
    // The value is non-null while the fetch runs; LoadingNotes reads it, and the thread clears it
    // itself when it ends.
    std::atomic<QThread*> thread{nullptr};
    // The notes thread releases this once when it ends; the destructor acquires it to wait for
    // that.
    QSemaphore ended;
};

namespace {

using namespace vm;

class LorrowView : public DialogView<UpdaterView> {
public:
    explicit LorrowView(Dialog* dialog) : DialogView(dialog, CLorrowDlg::IDC_LIST) {}
    void EndDialog(int result) override
    {
        m_controls.WithDialog([result](Dialog& d) { d.EndDialog(result); });
    }
};

} // namespace

CLorrowDlg::CLorrowDlg(const vm::InstallationPaths& paths, QWidget* parent)
    : vm::Dialog(kDialog, parent), m_paths(paths), m_run(std::make_shared<UpdateRun>())
{
    OnCommand(IDOK, [this] { OnStartStop(); });
    OnCommand(IDM_ABOUTBOX, [this] { OnAbout(); });
}

// A worker still running goes on without the window, told to stop; its calls
// on the window do nothing from now on. The notes' fetch is given up.
CLorrowDlg::~CLorrowDlg()
{
    if (m_run->Busy())
        m_run->RequestStop();
    if (m_notes) {
        m_notes->transfer.Stop();
        // Stop cuts the notes transfer short, then this blocks until the notes thread ends. The
        // update worker is not waited for.
        m_notes->ended.acquire();
    }
}

void CLorrowDlg::DoDataExchange(DataExchange& dx) { DDX_Text(dx, IDC_NOTES, m_strNotes); }

bool CLorrowDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    // There is no system menu here: the about box is offered on the
    // window's context menu.
    const QString about = LoadString(IDS_ABOUTBOX);
    if (!about.isEmpty()) {
        // The label drops the ampersands of the resource string.
        auto* action = new QAction(QString(about).remove(u'&'), this);
        connect(action, &QAction::triggered, this, [this] { OnCmdMsg(IDM_ABOUTBOX); });
        addAction(action);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    SetUpReportList(*this, IDC_LIST, {QString(), QString()}, {250, 90});
    LoadReleaseNotes();
    EnableItem(IDOK, false);
    SetTimer(kStartTimer, kStartDelayMs);
    return true;
}

void CLorrowDlg::LoadReleaseNotes()
{
    // A window runs at most one notes fetch; later calls do nothing.
    if (m_notes)
        return;
    m_notes = std::make_shared<LorrowNotesLoad>();
    const QString updateFolder = UpdaterUpdateFolder(m_paths);
    const QString publicKey = PackagePublicKeyPath(m_paths.ProgramFolder());
    QPointer<CLorrowDlg> dialog(this);
    StartWorkerThread(m_notes->thread, [notes = m_notes, updateFolder, publicKey, dialog] {
        // The notes are taken only as the signed manifest describes them,
        // fetched beside the worker's own files.
        const QString name = PackageBaseName(Package::Desktop) + QStringLiteral(".nfo");
        // The manifest is read from the update folder, not downloaded here. Without it, the fetch
        // below is skipped and the notes stay empty.
        const std::optional<UpdateManifest> manifest =
            UpdateManifest::Load(ServerUpdateIniPath(updateFolder), publicKey);
        QString text;
        {
            // The stage ".fetch.notes/" differs from the default ".fetch/", and this scope ends
            // before the result is posted, so the CheckedFetch destructor has emptied the stage by
            // then.
            CheckedFetch fetch(updateFolder, ServerUrl(UpdateIniPath(updateFolder)), &notes->transfer,
                               QStringLiteral(".fetch.notes/"));
            if (manifest && fetch.Fetch(name, *manifest) && fetch.Commit())
                text = ReadReleaseNotes(PackageNotesPath(updateFolder, Package::Desktop));
        }
        QMetaObject::invokeMethod(qApp, [dialog, text] {
            if (!dialog)
                return;
            dialog->m_strNotes = text;
            dialog->UpdateData(false);
        });
        // The thread is cleared before release, so once the destructor's acquire returns,
        // LoadingNotes is false.
        notes->thread.store(nullptr);
        notes->ended.release();
    });
}

bool CLorrowDlg::LoadingNotes() const { return m_notes && m_notes->thread.load() != nullptr; }

void CLorrowDlg::OnTimer(int id)
{
    if (id != kStartTimer)
        return Dialog::OnTimer(id);
    KillTimer(kStartTimer);
    EnableItem(IDOK, true);
    // The call is queued so the button press runs after OnTimer has returned.
    QMetaObject::invokeMethod(this, [this] { OnCmdMsg(IDOK); }, Qt::QueuedConnection);
}

void CLorrowDlg::OnStartStop()
{
    // This runs both before a start and before a stop request.
    CloseProgramWindows(m_paths);
    if (m_run->Busy()) {
        m_run->RequestStop();
    } else {
        UpdaterJob job;
        job.paths = m_paths;
        auto view = std::make_shared<LorrowView>(this);
        m_run->Start();
        QPointer<CLorrowDlg> dialog(this);
        // The lambda holds copies of the view, the job and the run's shared_ptr, so all of them
        // outlive the window.
        StartWorkerThread(m_run->Thread(), [view, job, run = m_run, dialog] {
            UpdateThreadProc(*view, job, *run);
            QMetaObject::invokeMethod(qApp, [dialog] {
                if (dialog)
                    dialog->WorkerEnded();
            });
        });
    }
    EnableItem(IDOK, false);
}

void CLorrowDlg::WorkerEnded()
{
    // The window closes only when a close was asked while the worker was busy and the run is now
    // idle.
    if (m_closeWhenIdle && !m_run->Busy())
        EndDialog(IDCANCEL);
}

void CLorrowDlg::OnCloseClicked()
{
    // With no worker running, the notes transfer is stopped and the window closes at once; the
    // destructor then waits for the notes thread.
    if (!m_run->Busy()) {
        if (m_notes)
            m_notes->transfer.Stop();
        EndDialog(IDCANCEL);
        return;
    }
    // WorkerEnded reads this flag and closes the window once the run is no longer busy.
    m_closeWhenIdle = true;
    m_run->RequestStop();
}

void CLorrowDlg::OnCancel() { OnCloseClicked(); }

void CLorrowDlg::OnAbout()
{
    CAboutDlg about(this);
    about.DoModal();
}
