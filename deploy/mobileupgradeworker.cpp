#include "deploy/mobileupgradeworker.h"

#include "deploy/datestamp.h"
#include "deploy/devicerapi.h"
#include "deploy/entrylist.h"
#include "deploy/foldertree.h"
#include "deploy/packagepaths.h"
#include "deploy/packagesignature.h"
#include "deploy/sdupgradeworker.h"
#include "deploy/ziparchive.h"
#include "deploy/zipentry.h"
#include "framework/messagebox.h"
#include "framework/privateprofile.h"
#include "framework/resource.h"
#include "framework/seams.h"

#include <QFile>

std::atomic<QThread*> g_hMobileUpgradeThread{nullptr};
std::atomic<int> g_bMobileUpgradeCancel{0};

namespace vm {
namespace {

bool Cancelled() { return g_bMobileUpgradeCancel.load() != 0; }

QString DevicePath(const QString& name) { return QString(name).replace(u'/', u'\\'); }

void AppendHeading(DeploymentView& view, int stringId)
{
    view.AppendLogRow({});
    view.AppendLogRow({});
    view.AppendLogRow(LoadString(stringId));
}

void AppendClosingRow(DeploymentView& view, int stringId)
{
    view.AppendLogRow({});
    view.ShowLogRow(view.AppendLogRow(LoadString(stringId)));
}

// Clears the read-only attribute of a device entry when it is set.
void MakeWritable(CTamberRAPI& rapi, const QString& path)
{
    const std::uint32_t attributes = rapi.CeGetFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        rapi.CeSetFileAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY);
}

std::vector<CE_FIND_DATA> List(CTamberRAPI& rapi, const QString& folder)
{
    std::vector<CE_FIND_DATA> entries;
    CE_FIND_DATA data;
    const std::intptr_t search = rapi.CeFindFirstFile(folder + QStringLiteral("*.*"), &data);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        if (data.cFileName != u"." && data.cFileName != u"..")
            entries.push_back(data);
    } while (rapi.CeFindNextFile(search, &data));
    return entries;
}

QString Unslashed(const QString& folder) { return folder.endsWith(u'\\') ? folder.chopped(1) : folder; }

// Update-mode cleaning: what the last run listed goes, then the empty folders.
void RemoveOldInstallation(MobileUpgradeView& view, const MobileUpgradeJob& job)
{
    view.ClearLog();
    view.SetStatusLine(LoadString(IDS_DEPLOY_DELETING));
    AppendHeading(view, IDS_DEPLOY_DELETING_OLD);
    Sleeper::Current().Sleep(1500);
    view.ClearLog();
    const QString target = view.GetTargetFolder();
    CTamberRAPI rapi;
    rapi.Load();
    rapi.CeRapiInit();
    for (const QString& line : ReadEntryList(PackageEntryListPath(job.updateFolder, Package::Handheld))) {
        if (!EntryListTarget(QStringLiteral("/"), line))
            continue;
        const int row = view.AppendLogRow(line, LoadString(IDS_DEPLOY_DELETING));
        view.ShowLogRow(row);
        rapi.CeDeleteFile(target + DevicePath(line));
        view.SetLogStatus(row, LoadString(IDS_DEPLOY_DELETED));
        if (Cancelled())
            break;
    }
    view.ClearLog();
    if (!Cancelled()) {
        AppendHeading(view, IDS_DEPLOY_CLEARING_FOLDERS);
        RemoveEmptyDeviceFolders(rapi, target);
    }
    rapi.CeRapiUninit();
}

// Copies the package's entries into the target; returns with the list written.
void CopyPackage(MobileUpgradeView& view, const MobileUpgradeJob& job, CTamberRAPI& rapi)
{
    const QString archive = PackageArchivePath(job.updateFolder, Package::Handheld);
    const QString target = view.GetTargetFolder();
    rapi.CeCreateDirectory(Unslashed(target));
    ZipArchiveHandle* zip = OpenZipArchive(archive);
    SetZipBaseDir(zip, job.updateFolder);
    ZipItemInfo counter{};
    GetZipItem(zip, -1, &counter);
    const int count = zip ? counter.index : 0;
    view.SetProgressRange(count);
    view.SetProgress(0, DeploymentPercent(0, count));
    EntryListWriter list;
    list.Create(PackageEntryListPath(job.updateFolder, Package::Handheld));
    const QString temp = job.updateFolder + QStringLiteral("temp.file");

    for (int i = 0; i < count; ++i) {
        ZipItemInfo item{};
        if (GetZipItem(zip, i, &item) != ZIP_OK)
            continue;
        const QString name = QString::fromUtf16(item.name);
        if (FilteredByMaker(name, job.makers) || (job.copyEntry && !job.copyEntry(name)) || IsUnsafeZipName(name))
            continue;
        const qsizetype slash = name.lastIndexOf(u'/');
        if (slash > 0) {
            QString path;
            for (const QString& level : name.left(slash).split(u'/', Qt::SkipEmptyParts)) {
                path += level + u'\\';
                if (rapi.CeGetFileAttributes(target + Unslashed(path)) == INVALID_FILE_ATTRIBUTES)
                    rapi.CeCreateDirectory(target + Unslashed(path));
            }
        }
        if (item.attributes & ZIP_ATTR_DIRECTORY)
            continue;
        view.SetProgress(i, DeploymentPercent(i, count));
        const int row = view.AppendLogRow(name, LoadString(IDS_DEPLOY_UPDATING));
        view.ShowLogRow(row, true);
        QFile::remove(temp);
        if (UnzipZipItem(zip, i, QStringLiteral("temp.file")) == ZIP_OK) {
            ClearReadOnly(temp);
            rapi.CopyFileToDevice(temp, target + DevicePath(name));
        }
        list.Append(name);
        view.SetLogStatus(row, LoadString(IDS_DEPLOY_DONE));
        if (Cancelled())
            break;
    }
    QFile::remove(temp);
    if (zip)
        CloseZipArchive(zip);
    list.Close();
}

void CreateShortcut(CTamberRAPI& rapi, const MobileUpgradeJob& job)
{
    const QString ini = UpdateIniPath(job.updateFolder);
    const QString title = GetPrivateProfileString(QStringLiteral("Mobile"), QStringLiteral("Title"), {}, ini);
    const QString exe = GetPrivateProfileString(QStringLiteral("Mobile"), QStringLiteral("Exe"), {}, ini);
    const QString shortcut = DeviceSpecialFolder(rapi, CSIDL_PROGRAMS) + title + QStringLiteral(".lnk");
    const QString target =
        u'"' + DeviceSpecialFolder(rapi, CSIDL_PROGRAM_FILES) + title + u'\\' + exe + u'"';
    rapi.CeDeleteFile(shortcut);
    rapi.CeSHCreateShortcut(shortcut, target);
}

} // namespace

QString DeviceSpecialFolder(CTamberRAPI& rapi, int folder)
{
    QString path;
    rapi.CeGetSpecialFolderPath(folder, path);
    if (!path.endsWith(u'\\'))
        path += u'\\';
    return path;
}

void DeleteDeviceFiles(CTamberRAPI& rapi, DeploymentView& view, const QString& folder)
{
    if (Cancelled())
        return;
    for (const CE_FIND_DATA& entry : List(rapi, folder)) {
        const QString path = folder + entry.cFileName;
        MakeWritable(rapi, path);
        if (entry.dwFileAttributes != INVALID_FILE_ATTRIBUTES && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteDeviceFiles(rapi, view, path + u'\\');
            rapi.CeRemoveDirectory(path);
        } else {
            const int row = view.AppendLogRow(entry.cFileName, LoadString(IDS_DEPLOY_DELETING));
            rapi.CeDeleteFile(path);
            view.SetLogStatus(row, LoadString(IDS_DEPLOY_DELETED));
        }
    }
    rapi.CeRemoveDirectory(Unslashed(folder));
}

void RemoveEmptyDeviceFolders(CTamberRAPI& rapi, const QString& folder)
{
    for (const CE_FIND_DATA& entry : List(rapi, folder)) {
        const QString path = folder + entry.cFileName;
        MakeWritable(rapi, path);
        if (entry.dwFileAttributes != INVALID_FILE_ATTRIBUTES && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            RemoveEmptyDeviceFolders(rapi, path + u'\\');
    }
    rapi.CeRemoveDirectory(Unslashed(folder));
}

bool MobileUpgradeThreadProc(MobileUpgradeView& view, const MobileUpgradeJob& job)
{
    CTamberRAPI rapi;
    rapi.Load();
    rapi.CeRapiInit();

    // The package carries program code: nothing on the device changes unless
    // it is signed with the installation's key.
    const bool authentic = IsAuthentic(PackageArchivePath(job.updateFolder, Package::Handheld), job.programFolder);
    if (authentic) {
        if (job.mode == 1) {
            view.ClearLog();
            view.SetStatusLine(LoadString(IDS_DEPLOY_DELETING));
            AppendHeading(view, IDS_DEPLOY_DELETING_OLD);
            Sleeper::Current().Sleep(1000);
            DeleteDeviceFiles(rapi, view, view.GetTargetFolder());
        } else {
            RemoveOldInstallation(view, job);
        }
        if (!Cancelled()) {
            view.ShowProgress(true);
            view.EnableItem(IDCANCEL, false);
            view.ClearLog();
            view.SetStatusLine(LoadString(IDS_DEPLOY_UPDATING));
            CopyPackage(view, job, rapi);
        }
    }

    const bool completed = authentic && !Cancelled();
    if (!completed) {
        AppMessageBox(IDS_PDA_CANCELLED, MB_OK);
        AppendClosingRow(view, IDS_PDA_CANCELLED);
        view.SetStatusLine(LoadString(IDS_DEPLOY_CANCELLED));
    } else {
        AppendClosingRow(view, IDS_DEPLOY_DONE);
        WriteUpdateStamp(job.updateFolder, QStringLiteral("Tolvik"), job.locale);
        view.SetStatusLine(LoadString(IDS_DEPLOY_DONE));
        AppMessageBox(IDS_PDA_COMPLETED, MB_OK);
    }

    view.ShowProgress(false);
    view.EnableItem(IDCANCEL, true);
    view.SetItemText(IDOK, LoadString(IDS_PDA_START));
    view.EnableItem(IDOK, !completed);
    g_hMobileUpgradeThread.store(nullptr);
    g_bMobileUpgradeCancel.store(0);

    if (completed && job.mode == 1) {
        CreateShortcut(rapi, job);
        view.EndDialog(IDOK);
    }
    rapi.CeRapiUninit();
    return completed;
}

} // namespace vm
