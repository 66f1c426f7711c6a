/*
 * Dialog that writes the SD-card package to the removable drives the operator selects. It lists
 * the drives, and it refills the list on device events and whenever a one-second poll finds a
 * listing different from m_drives. The worker reaches the dialog only through SdDialogView: it
 * reads the first selected drive and deselects it when done, so the selection itself is the queue
 * of cards. OK starts a run or asks a running one to stop. m_run is shared with the worker's
 * lambda, and closing is refused while a run is busy.
 */
#include "deploy/sdmemoryupgradedlg.h"

#include "deploy/dialogview.h"
#include "deploy/workerrun.h"
#include "deploy/packagepaths.h"
#include "deploy/releasenotes.h"
#include "deploy/sdupgradeworker.h"
#include "framework/dataexchange.h"
#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/resource.h"
#include "machine/dialogs/favoriteblankmaker.h"
#include "platform/programfolder.h"

#include <QTreeWidget>

#include <memory>

namespace {

using namespace vm;

QTreeWidget* DriveList(const Dialog& d) { return d.itemAs<QTreeWidget>(IDC_DEPLOY_TARGETS); }

// Rows are scanned in list order, and -1 means the list is null or nothing is selected.
int FirstSelectedRow(const QTreeWidget* list)
{
    if (!list)
        return -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

class SdDialogView : public DialogView<SdUpgradeView> {
public:
    using DialogView::DialogView;
    QString FirstSelectedDrive() override
    {
        return m_controls.WithDialog([](Dialog& d) {
            // The worker reads its next card through the dialog's own GetNextSelectedDrive, so the
            // worker and the dialog agree on which drive is next.
            return static_cast<CSDMemoryUpgradeDlg&>(d).GetNextSelectedDrive();
        });
    }
    void DeselectFirstSelectedDrive() override
    {
        m_controls.WithDialog([](Dialog& d) {
            QTreeWidget* list = DriveList(d);
            const int row = FirstSelectedRow(list);
            // A row of 0 or more also means the list was found.
            if (row >= 0)
                list->topLevelItem(row)->setSelected(false);
        });
    }
};

} // namespace

CSDMemoryUpgradeDlg::CSDMemoryUpgradeDlg(QWidget* parent)
    : vm::Dialog(kDialog, parent), m_run(std::make_shared<vm::WorkerRun>())
{
    OnCommand(IDOK, [this] { OnStartStop(); });
    OnCommand(ID_SELECT_ALL_DRIVES, [this] { OnSelectAllDrives(); });
    OnNotify(IDC_DEPLOY_TARGETS, Notify::ItemChanged, [this] { OnDeviceListChanged(); });
}

// A worker still running goes on without the dialog: its view calls do
// nothing from now on and it ends at the next card.
CSDMemoryUpgradeDlg::~CSDMemoryUpgradeDlg()
{
    if (m_run->Busy())
        m_run->RequestStop();
}

void CSDMemoryUpgradeDlg::DoDataExchange(DataExchange& dx) { DDX_Text(dx, IDC_DEPLOY_NOTES, m_strNotes); }

bool CSDMemoryUpgradeDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetUpReportList(*this, IDC_DEPLOY_TARGETS, {msg::Text(msg::kColumnDrive), msg::Text(msg::kColumnVolume)}, {50, 175});
    SetUpReportList(*this, IDC_DEPLOY_LOG, {msg::Text(msg::kColumnFile), msg::Text(msg::kColumnStatus)}, {230, 75});
    // With multiple selection, each click toggles one drive and leaves the others selected.
    if (QTreeWidget* drives = DriveList(*this))
        drives->setSelectionMode(QAbstractItemView::MultiSelection);
    ShowItem(IDC_DEPLOY_PROGRESS, false);
    ShowItem(IDC_DEPLOY_PERCENT, false);
    FillDriveList();
    LoadReleaseNotes();
    SetTimer(kDrivePollTimer, kDrivePollMs);
    return true;
}

void CSDMemoryUpgradeDlg::LoadReleaseNotes()
{
    m_strNotes = ReadReleaseNotes(PackageNotesPath(GetUpdateFolder(), Package::SdCard));
    UpdateData(false);
}

void CSDMemoryUpgradeDlg::FillDriveList()
{
    QTreeWidget* list = DriveList(*this);
    if (!list)
        return;
    list->clear();
    m_drives = RemovableDriveSource::Current().List();
    for (const RemovableDrive& drive : m_drives)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{drive.root, drive.label}));
    // The first drive is preselected, so OK is enabled as soon as any drive is listed.
    if (list->topLevelItemCount() > 0) {
        list->topLevelItem(0)->setSelected(true);
        list->setCurrentItem(list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        list->setFocus();
    }
    // OK follows the new selection, and it stays disabled when the list is empty.
    OnDeviceListChanged();
}

QString CSDMemoryUpgradeDlg::GetNextSelectedDrive() const
{
    const QTreeWidget* list = DriveList(*this);
    const int row = FirstSelectedRow(list);
    return row < 0 ? QString() : list->topLevelItem(row)->text(0);
}

bool CSDMemoryUpgradeDlg::HasStartupMarker() const
{
    const QString root = GetNextSelectedDrive();
    // An empty root gives false without looking at any disk.
    return !root.isEmpty() && vm::HasStartupMarker(root);
}

bool CSDMemoryUpgradeDlg::OnDeviceChange(int event)
{
    // Any other event is ignored, and true is returned in every case.
    if (event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE)
        FillDriveList();
    return true;
}

void CSDMemoryUpgradeDlg::OnTimer(int id)
{
    if (id != kDrivePollTimer)
        return Dialog::OnTimer(id);
    const std::vector<RemovableDrive> now = RemovableDriveSource::Current().List();
    if (now == m_drives)
        return;
    // Equal counts with different drives are passed as an arrival. Both events refill the list the
    // same way.
    OnDeviceChange(now.size() >= m_drives.size() ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE);
}

void CSDMemoryUpgradeDlg::OnDeviceListChanged() { EnableItem(IDOK, FirstSelectedRow(DriveList(*this)) >= 0); }

void CSDMemoryUpgradeDlg::OnSelectAllDrives()
{
    if (QTreeWidget* list = DriveList(*this))
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(true);
}

void CSDMemoryUpgradeDlg::OnStartStop()
{
    // While a run is busy, OK only asks it to stop.
    if (m_run->Busy()) {
        m_run->RequestStop();
        return;
    }
    if (GetNextSelectedDrive().isEmpty())
        return;
    // The run starts only after the blank maker returns IDOK and the operator confirms; either
    // refusal leaves everything untouched.
    if (RunFavoriteBlankMaker(this) != IDOK)
        return;
    if (AppMessageBox(IDS_SD_ASK_START, MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;

    SdUpgradeJob job;
    job.updateFolder = GetUpdateFolder();
    job.programFolder = ProgramFolder();
    job.erase = m_bErase != 0;
    job.makers = FavoriteMakers::FromProfile();
    // The view and the job are copied into the lambda, and so is the shared pointer to the run.
    // The WorkerRun therefore lives on even if the dialog is destroyed while the worker runs.
    auto view = std::make_shared<SdDialogView>(this);
    m_run->Start();
    StartWorkerThread(m_run->Thread(), [view, job, run = m_run] { SdUpgradeThreadProc(*view, job, *run); });
    // OK turns into the stop button; the worker sets its text back to start when the run ends.
    SetItemText(IDOK, LoadString(IDS_SD_STOP));
}

void CSDMemoryUpgradeDlg::OnCancel()
{
    // Closing is ignored while a run is busy.
    if (m_run->Busy())
        return;
    Dialog::OnCancel();
}
