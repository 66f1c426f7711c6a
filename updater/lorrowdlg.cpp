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
#include "updater/updateworker.h"

#include <QAction>
#include <QTreeWidget>

#include <memory>

namespace {

using namespace vm;

class LorrowView : public DialogView<UpdaterView> {
public:
    explicit LorrowView(Dialog* dialog) : DialogView(dialog, IDC_UPDATE_LIST) {}
    void EndDialog(int result) override
    {
        m_controls.WithDialog([result](Dialog& d) { d.EndDialog(result); });
    }
};

} // namespace

CLorrowDlg::CLorrowDlg(const QString& programFolder, QWidget* parent)
    : vm::Dialog(kDialog, parent), m_programFolder(programFolder)
{
    OnCommand(IDOK, [this] { OnStartStop(); });
    OnCommand(IDM_ABOUTBOX, [this] { OnAbout(); });
}

// A worker still running goes on without the window; its calls on it do
// nothing from now on.
CLorrowDlg::~CLorrowDlg()
{
    if (g_hUpdateThread.load())
        g_nUpdateRunState.store(1);
}

void CLorrowDlg::DoDataExchange(DataExchange& dx) { DDX_Text(dx, IDC_UPDATE_NOTES, m_strNotes); }

bool CLorrowDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    // There is no system menu here: the about box is offered on the
    // window's context menu.
    const QString about = LoadString(IDS_ABOUTBOX);
    if (!about.isEmpty()) {
        auto* action = new QAction(QString(about).remove(u'&'), this);
        connect(action, &QAction::triggered, this, [this] { OnCmdMsg(IDM_ABOUTBOX); });
        addAction(action);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    SetUpReportList(*this, IDC_UPDATE_LIST, {QString(), QString()}, {250, 90});
    LoadReleaseNotes();
    EnableItem(IDOK, false);
    SetTimer(kStartTimer, kStartDelayMs);
    return true;
}

void CLorrowDlg::LoadReleaseNotes()
{
    // The notes are taken only as the signed manifest describes them.
    const QString updateFolder = UpdaterUpdateFolder(m_programFolder);
    const QString name = PackageBaseName(Package::Desktop) + QStringLiteral(".nfo");
    const std::optional<UpdateManifest> manifest =
        UpdateManifest::Load(ServerUpdateIniPath(updateFolder), PackagePublicKeyPath(m_programFolder));
    CheckedFetch fetch(updateFolder, ServerUrl(UpdateIniPath(updateFolder)));
    if (manifest && fetch.Fetch(name, *manifest) && fetch.Commit())
        m_strNotes = ReadReleaseNotes(PackageNotesPath(updateFolder, Package::Desktop));
    UpdateData(false);
}

void CLorrowDlg::OnTimer(int id)
{
    if (id != kStartTimer)
        return Dialog::OnTimer(id);
    KillTimer(kStartTimer);
    EnableItem(IDOK, true);
    QMetaObject::invokeMethod(this, [this] { OnCmdMsg(IDOK); }, Qt::QueuedConnection);
}

void CLorrowDlg::OnStartStop()
{
    CloseProgramWindows(m_programFolder);
    if (g_hUpdateThread.load()) {
        g_nUpdateRunState.store(1);
    } else {
        UpdaterJob job;
        job.programFolder = m_programFolder;
        auto view = std::make_shared<LorrowView>(this);
        g_nUpdateRunState.store(0);
        EnableItem(IDCANCEL, false);
        StartWorkerThread(g_hUpdateThread, [view, job] { UpdateThreadProc(*view, job); });
    }
    EnableItem(IDOK, false);
}

void CLorrowDlg::OnCloseClicked()
{
    if (!g_hUpdateThread.load())
        EndDialog(IDCANCEL);
}

void CLorrowDlg::OnCancel() { OnCloseClicked(); }

void CLorrowDlg::OnAbout()
{
    CAboutDlg about(this);
    about.DoModal();
}
