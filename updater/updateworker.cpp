#include "updater/updateworker.h"

#include "deploy/entrylist.h"
#include "deploy/foldertree.h"
#include "deploy/packagepaths.h"
#include "deploy/packagesignature.h"
#include "deploy/ziparchive.h"
#include "deploy/zipentry.h"
#include "deploy/ziptarget.h"
#include "framework/privateprofile.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "platform/programwindows.h"
#include "updater/updaterules.h"
#include "updater/updateserver.h"

#include <QDateTime>
#include <QDir>

std::atomic<QThread*> g_hUpdateThread{nullptr};
std::atomic<int> g_nUpdateRunState{0};
std::atomic<int> g_nUpdateZipStatus{0};

namespace vm {
namespace {

const QString kUpdate = QStringLiteral("Update");
const QString kProgram = QStringLiteral("Program");

bool Running() { return g_nUpdateRunState.load() == 0; }

int Box(int stringId, unsigned type)
{
    return Prompter::Current().MessageBox(LoadString(stringId), {}, type | MB_SYSTEMMODAL);
}

void AddRows(UpdaterView& view, std::initializer_list<int> strings)
{
    for (int id : strings)
        view.ShowLogRow(view.AppendLogRow(id ? LoadString(id) : QString()));
}

void BackToIdle(UpdaterView& view)
{
    view.SetItemText(IDOK, LoadString(IDS_START_UPDATING));
    view.EnableItem(IDOK, true);
    g_hUpdateThread.store(nullptr);
    view.EnableItem(IDCANCEL, true);
}

// The files are fetched one by one until one fails or a stop is requested.
void DownloadFiles(UpdaterView& view, const QString& url, const QString& updateFolder, const QStringList& names)
{
    view.ClearLog();
    const int n = int(names.size());
    view.SetProgressRange(n);
    view.SetProgress(0, UpdaterPercent(0, n));
    int j = 0;
    for (const QString& name : names) {
        ++j;
        view.SetProgress(j, UpdaterPercent(j, n));
        const int row = view.AppendLogRow(name, LoadString(IDS_DOWNLOADING));
        view.ShowLogRow(row);
        // A name that would land outside the update folder is not fetched.
        const bool ok = !IsUnsafeZipName(name) && UpdateServer::Current().Download(url + name, updateFolder + name);
        if (!ok) {
            view.SetLogStatus(row, LoadString(IDS_FAILED));
            g_nUpdateRunState.store(2);
            return;
        }
        view.SetLogStatus(row, LoadString(IDS_COMPLETED));
        if (!Running())
            return;
    }
}

} // namespace

QString UpdaterUpdateFolder(const QString& programFolder)
{
    const QString folder = UpdateFolderOf(programFolder);
    QDir().mkdir(folder);
    return folder;
}

bool IsUpdateServerReachable(const QString& programFolder)
{
    const QString url = ServerUrl(UpdateIniPath(UpdaterUpdateFolder(programFolder)));
    return !url.isEmpty() && UpdateServer::Current().IsReachable(url);
}

bool IsNewerUpdateAvailable(const QString& programFolder, const QLocale& locale)
{
    const QString updateFolder = UpdaterUpdateFolder(programFolder);
    const QString ini = UpdateIniPath(updateFolder);
    const QString server = ServerUpdateIniPath(updateFolder);
    if (!UpdateServer::Current().Download(ServerUrl(ini) + QStringLiteral("server_update.ini"), server))
        return false;
    return IsNewerDesktopPackage(GetPrivateProfileString(kUpdate, QStringLiteral("VM"), {}, ini),
                                 GetPrivateProfileString(kUpdate, QStringLiteral("VM"), {}, server), locale);
}

void CloseProgramWindows(const QString& programFolder)
{
    const QString title = GetPrivateProfileString(kProgram, QStringLiteral("Title"), {},
                                                  UpdateIniPath(UpdaterUpdateFolder(programFolder)));
    if (title.isEmpty())
        return;
    for (const ProgramWindowInfo& window : EnumProgramWindows())
        if (window.title.left(259).contains(title, Qt::CaseSensitive))
            SendWindowMessage(window, WM_CLOSE);
}

void DeleteOldFiles(UpdaterView& view, const QString& programFolder)
{
    view.ClearLog();
    AddRows(view, {0, 0, IDS_DELETING_OLD});
    const QString list = PackageEntryListPath(UpdaterUpdateFolder(programFolder), Package::Desktop);
    for (const QString& line : ReadEntryList(list)) {
        DeleteListedFile(programFolder, line);
        if (!Running())
            break;
    }
    RemoveEmptyFolderTree(programFolder, TreeTop::Keep, Running);
}

bool InstallPackage(UpdaterView& view, const QString& programFolder)
{
    const QString updateFolder = UpdaterUpdateFolder(programFolder);
    ZipArchiveHandle* zip = OpenZipArchive(PackageArchivePath(updateFolder, Package::Desktop));
    g_nUpdateZipStatus.store(g_nLastZipResult.load());
    if (!zip)
        return false;

    DeleteOldFiles(view, programFolder);
    view.ClearLog();
    SetZipBaseDir(zip, programFolder);
    ZipItemInfo counter{};
    GetZipItem(zip, -1, &counter);
    const int m = counter.index;
    view.SetProgressRange(m);
    view.SetProgress(0, UpdaterPercent(0, m > 1 ? m - 1 : 0));

    EntryListWriter list;
    list.Create(PackageEntryListPath(updateFolder, Package::Desktop));
    for (int i = 0; i < m; ++i) {
        ZipItemInfo item{};
        GetZipItem(zip, i, &item);
        const QString name = QString::fromUtf16(item.name);
        if (name.isEmpty() || IsUnsafeZipName(name))
            continue;
        const qsizetype slash = name.lastIndexOf(u'/');
        if (slash > 0)
            CreateDirectoryPath(programFolder, name.left(slash));
        view.SetProgress(i, UpdaterPercent(i, m > 1 ? m - 1 : 0));
        const int row = view.AppendLogRow(name, QStringLiteral("Updating..."));
        view.ShowLogRow(row, true);
        g_nUpdateZipStatus.store(int(UnzipZipItem(zip, i, name)));
        ClearReadOnly(programFolder + QString(name).replace(u'\\', u'/'));
        list.Append(name);
        view.SetLogStatus(row, QStringLiteral("Completed"));
        if (!Running())
            break;
    }
    CloseZipArchive(zip);
    return true;
}

void UpdateThreadProc(UpdaterView& view, const UpdaterJob& job)
{
    if (Box(IDS_ASK_UPDATE, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        g_hUpdateThread.store(nullptr);
        view.EndDialog(IDCANCEL);
        return;
    }
    view.SetItemText(IDOK, LoadString(IDS_STOP_UPDATING));
    view.EnableItem(IDOK, true);

    const QString updateFolder = UpdaterUpdateFolder(job.programFolder);
    const QString ini = UpdateIniPath(updateFolder);
    const QString url = ServerUrl(ini);
    if (url.isEmpty() || !UpdateServer::Current().IsReachable(url)) {
        Box(IDS_NO_INTERNET, MB_OK);
        BackToIdle(view);
        return;
    }

    DownloadFiles(view, url, updateFolder, DownloadList(ini));

    if (Running()) {
        Sleeper& sleeper = Sleeper::Current();
        AddRows(view, {0, IDS_DOWNLOADING_COMPLETED});
        sleeper.Sleep(1000);
        AddRows(view, {IDS_UPGRADING_STARTS});
        sleeper.Sleep(1000);
        AddRows(view, {0});
        sleeper.Sleep(2000);
        // Only a package signed with the installation's key is applied;
        // one that is not, or that cannot be opened, counts as a failed download.
        if (!IsAuthentic(PackageArchivePath(updateFolder, Package::Desktop), job.programFolder)
            || !InstallPackage(view, job.programFolder))
            g_nUpdateRunState.store(2);
    }

    if (Running()) {
        AddRows(view, {0, IDS_UPDATE_COMPLETED, 0});
        view.EnableItem(IDOK, false);
        Sleeper::Current().Sleep(1000);
        Box(IDS_UPDATE_COMPLETED, MB_OK);
        WritePrivateProfileString(kUpdate, QStringLiteral("VM"),
                                  InstallationDateText(QDateTime::currentDateTime(), job.locale), ini);
        const QString exe = GetPrivateProfileString(kProgram, QStringLiteral("Exe"), {}, ini);
        if (!exe.isEmpty())
            Launcher::Current().StartProgram(exe);
        g_hUpdateThread.store(nullptr);
        view.EndDialog(IDOK);
        return;
    }

    if (g_nUpdateRunState.load() == 1) {
        Box(IDS_UPDATE_CANCELED, MB_OK);
        AddRows(view, {0, IDS_UPDATE_CANCELED, 0});
    } else {
        Box(IDS_DOWNLOAD_FAILED, MB_OK);
        AddRows(view, {0, IDS_FAILED, 0});
    }
    g_nUpdateRunState.store(0);
    BackToIdle(view);
}

} // namespace vm
