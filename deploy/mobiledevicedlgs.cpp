/*
 * The two handheld dialogs. The upgrade dialog lists the installations on the connected device,
 * collects the operator's choices (favourite makers, languages, a final yes) into a
 * MobileUpgradeJob, and runs MobileUpgradeThreadProc on a worker thread. The worker reaches the
 * dialog through a MobileDialogView. The WorkerRun is held by shared_ptr and copied into the
 * worker's lambda, so it outlives the dialog if needed. While a run is busy, OK acts as Stop and
 * Cancel is ignored. The install dialog makes the new installation folder on the device, then runs
 * the upgrade dialog modally in mode 1.
 */
#include "deploy/mobiledevicedlgs.h"

#include "deploy/devicerapi.h"
#include "deploy/dialogview.h"
#include "deploy/workerrun.h"
#include "deploy/mobileupgradeworker.h"
#include "deploy/packagepaths.h"
#include "deploy/releasenotes.h"
#include "framework/dataexchange.h"
#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/privateprofile.h"
#include "framework/resource.h"
#include "language/languagebuilds.h"
#include "language/languagecopydlg.h"
#include "machine/dialogs/favoriteblankmaker.h"
#include "platform/programfolder.h"

#include <QTreeWidget>

#include <memory>

namespace {

using namespace vm;

QTreeWidget* Installations(const Dialog& d) { return d.itemAs<QTreeWidget>(IDC_DEPLOY_TARGETS); }

// Passes the worker's requests for the target folder and for ending the dialog to the dialog
// through m_controls.WithDialog. The cast relies on the wrapped dialog being a
// CMobileDeviceUpgradeDlg.
class MobileDialogView : public DialogView<MobileUpgradeView> {
public:
    using DialogView::DialogView;
    QString GetTargetFolder() override
    {
        return m_controls.WithDialog(
            [](Dialog& d) { return static_cast<CMobileDeviceUpgradeDlg&>(d).GetTargetFolder(); });
    }
    void EndDialog(int result) override
    {
        m_controls.WithDialog([result](Dialog& d) { d.EndDialog(result); });
    }
};

} // namespace

CMobileDeviceUpgradeDlg::CMobileDeviceUpgradeDlg(QWidget* parent)
    : vm::Dialog(kDialog, parent), m_run(std::make_shared<vm::WorkerRun>())
{
    OnCommand(IDOK, [this] { OnStart(); });
    OnNotify(IDC_DEPLOY_TARGETS, Notify::ItemChanged, [this] { OnDeviceListChanged(); });
}

CMobileDeviceUpgradeDlg::~CMobileDeviceUpgradeDlg()
{
    // A busy worker is only asked to stop here. The run object stays alive through the copy the
    // worker's lambda holds.
    if (m_run->Busy())
        m_run->RequestStop();
}

void CMobileDeviceUpgradeDlg::DoDataExchange(DataExchange& dx) { DDX_Text(dx, IDC_DEPLOY_NOTES, m_strNotes); }

bool CMobileDeviceUpgradeDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetUpReportList(*this, IDC_DEPLOY_TARGETS, {msg::Text(msg::kRemoteFolder)}, {205});
    SetUpReportList(*this, IDC_DEPLOY_LOG, {msg::Text(msg::kColumnFile), msg::Text(msg::kColumnStatus)}, {250, 75});
    ShowItem(IDC_DEPLOY_PROGRESS, false);
    ShowItem(IDC_DEPLOY_PERCENT, false);
    LoadUpdateNotes();
    ListDeviceInstallations();
    return true;
}

void CMobileDeviceUpgradeDlg::LoadUpdateNotes()
{
    m_strNotes = ReadReleaseNotes(PackageNotesPath(GetUpdateFolder(), Package::Handheld));
    UpdateData(false);
}

void CMobileDeviceUpgradeDlg::ListDeviceInstallations()
{
    QTreeWidget* list = Installations(*this);
    CTamberRAPI rapi;
    rapi.Load();
    rapi.CeRapiInit();
    CE_FIND_DATA data;
    // Only entries in the device's program-files folder whose names begin with "Tolvik" are
    // listed, one row per non-empty name.
    const std::intptr_t search =
        rapi.CeFindFirstFile(DeviceSpecialFolder(rapi, CSIDL_PROGRAM_FILES) + QStringLiteral("Tolvik*.*"), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!data.cFileName.isEmpty() && list)
                list->addTopLevelItem(new QTreeWidgetItem(QStringList{data.cFileName}));
        } while (rapi.CeFindNextFile(search, &data));
    }
    rapi.CeRapiUninit();

    // Selecting the first installation and calling OnDeviceListChanged enables OK at once, without
    // waiting for a notification.
    if (list && list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        list->topLevelItem(0)->setSelected(true);
        OnDeviceListChanged();
        return;
    }
    // Also when no handheld layer is there: nothing can be reached.
    AppMessageBox(IDS_PDA_NO_INSTALLATION, MB_OK, this);
    // Queued so the dialog ends once the event loop runs, not while OnInitDialog is still setting
    // it up.
    QMetaObject::invokeMethod(this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
}

QString CMobileDeviceUpgradeDlg::GetTargetFolder()
{
    CTamberRAPI rapi;
    rapi.Load();
    rapi.CeRapiInit();
    QString name;
    // Takes the first selected row. With none, name stays empty and the target is the
    // program-files folder itself.
    if (QTreeWidget* list = Installations(*this))
        for (int i = 0; i < list->topLevelItemCount() && name.isEmpty(); ++i)
            if (list->topLevelItem(i)->isSelected())
                name = list->topLevelItem(i)->text(0);
    QString target = DeviceSpecialFolder(rapi, CSIDL_PROGRAM_FILES) + name;
    if (!target.endsWith(u'\\'))
        target += u'\\';
    // The path gets a trailing backslash for the caller, but the directory is made without it:
    // "\Program Files\Tolvik\" creates "\Program Files\Tolvik".
    rapi.CeCreateDirectory(target.chopped(1));
    rapi.CeRapiUninit();
    return target;
}

void CMobileDeviceUpgradeDlg::OnDeviceListChanged()
{
    const QTreeWidget* list = Installations(*this);
    EnableItem(IDOK, list && !list->selectedItems().isEmpty());
}

void CMobileDeviceUpgradeDlg::OnStart()
{
    // While a run is busy, OK is the Stop button, so a second press only asks the worker to stop.
    if (m_run->Busy()) {
        m_run->RequestStop();
        return;
    }
    // Maker choice, then languages, then confirmation; any answer other than OK or Yes returns
    // before anything is read or started.
    if (RunFavoriteBlankMaker(this) != IDOK)
        return;
    CLanguageCopyDlg languages(this);
    if (languages.DoModal() != IDOK)
        return;
    if (AppMessageBox(IDS_PDA_ASK_START, MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    MobileUpgradeJob job;
    job.mode = m_nMode;
    job.updateFolder = GetUpdateFolder();
    job.programFolder = ProgramFolder();
    job.makers = FavoriteMakers::FromProfile();
    // The language choice is read once and captured by value. An entry is copied only when Copies
    // accepts its stored name.
    job.copyEntry = [languages = LanguagesToCopy::FromProfile()](const QString& name) {
        return languages.Copies(name);
    };
    auto view = std::make_shared<MobileDialogView>(this);
    m_run->Start();
    // The view and the run are captured as shared_ptr copies, so both stay valid for the whole
    // worker call.
    StartWorkerThread(m_run->Thread(), [view, job, run = m_run] { MobileUpgradeThreadProc(*view, job, *run); });
    SetItemText(IDOK, LoadString(IDS_PDA_STOP));
    // The worker re-enables Cancel and resets the OK text when it finishes.
    EnableItem(IDCANCEL, false);
}

void CMobileDeviceUpgradeDlg::OnCancel()
{
    // Closing is refused while the worker runs, so it is never left without its dialog mid-run.
    if (m_run->Busy())
        return;
    Dialog::OnCancel();
}

CInstallToMobileDeviceDlg::CInstallToMobileDeviceDlg(QWidget* parent) : vm::Dialog(kDialog, parent)
{
    OnCommand(IDOK, [this] { OnInstall(); });
}

void CInstallToMobileDeviceDlg::OnInstall()
{
    if (AppMessageBox(IDS_PDA_ASK_CONNECTED, MB_YESNO, this) != IDYES)
        return;
    EnableItem(IDOK, false);
    const QString title = GetPrivateProfileString(QStringLiteral("Mobile"), QStringLiteral("Title"), {},
                                                  UpdateIniPath(GetUpdateFolder()));
    {
        CTamberRAPI rapi;
        rapi.Load();
        rapi.CeRapiInit();
        // Makes the new installation folder, named by [Mobile] Title in the update ini, before the
        // upgrade dialog lists installations.
        rapi.CeCreateDirectory(DeviceSpecialFolder(rapi, CSIDL_PROGRAM_FILES) + title);
        rapi.CeRapiUninit();
    }
    CMobileDeviceUpgradeDlg upgrade(this);
    // Install mode: the worker ends the upgrade dialog with IDOK only when the run completes.
    upgrade.m_nMode = 1;
    if (upgrade.DoModal() == IDOK) {
        SetItemText(IDC_RESULT, LoadString(IDS_PDA_INSTALLED));
        AppMessageBox(IDS_PDA_INSTALLED, MB_OK, this);
        EndDialog(IDOK);
    } else {
        AppMessageBox(IDS_PDA_INSTALL_CANCELLED, MB_OK, this);
        EnableItem(IDOK, true);
    }
}
