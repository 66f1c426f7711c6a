#include "deploy/sdupgradeworker.h"

#include "deploy/datestamp.h"
#include "deploy/entrylist.h"
#include "deploy/foldertree.h"
#include "deploy/packagepaths.h"
#include "deploy/ziparchive.h"
#include "deploy/zipentry.h"
#include "deploy/ziptarget.h"
#include "framework/messagebox.h"
#include "framework/resource.h"
#include "framework/seams.h"

#include <QFileInfo>

std::atomic<QThread*> g_hSdUpgradeThread{nullptr};
std::atomic<int> g_bSdUpgradeCancel{0};

namespace vm {
namespace {

bool Cancelled() { return g_bSdUpgradeCancel.load() != 0; }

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

// The folder part of a stored name (before its last "/"), created below the
// root level by level; never through a link.
void CreateFolderPart(const QString& root, const QString& storedName)
{
    const qsizetype slash = storedName.lastIndexOf(u'/');
    if (slash > 0)
        CreateDirectoryPath(root, storedName.left(slash));
}

// Writes the package into one card's root; false when stopped.
void WritePackage(SdUpgradeView& view, const SdUpgradeJob& job, const QString& root, EntryListWriter& list)
{
    ZipArchiveHandle* zip = OpenZipArchive(PackageArchivePath(job.updateFolder, Package::SdCard));
    SetZipBaseDir(zip, root);
    ZipItemInfo counter{};
    GetZipItem(zip, -1, &counter);
    const int count = zip ? counter.index : 0;
    view.SetProgressRange(count);
    view.SetProgress(0, DeploymentPercent(0, count));

    list.Create(PackageEntryListPath(job.updateFolder, Package::SdCard));

    for (int i = 0; i < count; ++i) {
        ZipItemInfo item{};
        if (GetZipItem(zip, i, &item) != ZIP_OK)
            continue;
        const QString name = QString::fromUtf16(item.name);
        if (FilteredByMaker(name, job.makers) || IsUnsafeZipName(name))
            continue;
        CreateFolderPart(root, name);
        if (item.attributes & ZIP_ATTR_DIRECTORY)
            continue;
        view.SetProgress(i, DeploymentPercent(i, count));
        const int row = view.AppendLogRow(name, LoadString(IDS_DEPLOY_UPDATING));
        view.ShowLogRow(row, true);
        UnzipZipItem(zip, i, name);
        ClearReadOnly(root + QString(name).replace(u'\\', u'/'));
        list.Append(name);
        view.SetLogStatus(row, LoadString(IDS_DEPLOY_DONE));
        if (Cancelled())
            break;
    }
    if (zip)
        CloseZipArchive(zip);
}

} // namespace

bool HasStartupMarker(const QString& root) { return EntryExistsNoCase(root, QStringLiteral("_startup")); }

void DeleteOldSdFiles(SdUpgradeView& view, const QString& root, const QString& listPath)
{
    view.ClearLog();
    view.SetStatusLine(LoadString(IDS_DEPLOY_DELETING));
    AppendHeading(view, IDS_DEPLOY_DELETING_OLD);
    Sleeper::Current().Sleep(1500);
    view.ClearLog();
    for (const QString& line : ReadEntryList(listPath)) {
        const std::optional<QString> path = EntryListTarget(root, line);
        if (!path)
            continue;
        const int row = view.AppendLogRow(*path, LoadString(IDS_DEPLOY_DELETING));
        view.ShowLogRow(row);
        DeleteListedFile(root, line);
        view.SetLogStatus(row, LoadString(IDS_DEPLOY_DELETED));
    }
    view.ClearLog();
    AppendHeading(view, IDS_DEPLOY_CLEARING_FOLDERS);
    RemoveEmptyFolderTree(root, TreeTop::Keep);
}

void EraseSdCard(SdUpgradeView& view, const QString& root)
{
    view.ClearLog();
    view.SetStatusLine(LoadString(IDS_DEPLOY_DELETING));
    AppendHeading(view, IDS_DEPLOY_DELETING_OLD);
    DeleteFolderTree(root, TreeTop::Keep);
    view.ClearLog();
    AppendHeading(view, IDS_DEPLOY_CLEARING_FOLDERS);
    RemoveEmptyFolderTree(root, TreeTop::Keep);
}

int SdUpgradeThreadProc(SdUpgradeView& view, const SdUpgradeJob& job)
{
    const QString listPath = PackageEntryListPath(job.updateFolder, Package::SdCard);
    for (QString root = view.FirstSelectedDrive(); !root.isEmpty(); root = view.FirstSelectedDrive()) {
        if (!root.endsWith(u'/'))
            root += u'/';
        const bool hadMarker = HasStartupMarker(root);
        if (job.erase)
            EraseSdCard(view, root);
        else
            DeleteOldSdFiles(view, root, listPath);

        view.ShowProgress(true);
        view.EnableItem(IDCANCEL, false);
        view.ClearLog();
        view.SetStatusLine(LoadString(IDS_DEPLOY_UPDATING));

        EntryListWriter list;
        WritePackage(view, job, root, list);

        // A marker the package brought does not stay on a card that had none.
        if (!hadMarker)
            DeleteFileOnly(root + QStringLiteral("_startup"));

        if (Cancelled()) {
            AppMessageBox(IDS_SD_CANCELLED, MB_OK);
            AppendClosingRow(view, IDS_SD_CANCELLED);
            view.SetStatusLine(LoadString(IDS_DEPLOY_CANCELLED));
            list.Close();
            break;
        }
        AppendClosingRow(view, IDS_DEPLOY_DONE);
        WriteUpdateStamp(job.updateFolder, QStringLiteral("SDM"), job.locale);
        view.SetStatusLine(LoadString(IDS_DEPLOY_DONE));
        view.DeselectFirstSelectedDrive();
        list.Close();
    }

    if (!Cancelled())
        AppMessageBox(IDS_SD_COMPLETED, MB_OK);
    view.ShowProgress(false);
    view.EnableItem(IDCANCEL, true);
    view.SetItemText(IDOK, LoadString(IDS_SD_START));
    g_bSdUpgradeCancel.store(0);
    g_hSdUpgradeThread.store(nullptr);
    return 1;
}

} // namespace vm
