#include "deploy/mobileupgradeworker.h"

#include "deploy/datestamp.h"
#include "deploy/devicerapi.h"
#include "deploy/entrylist.h"
#include "deploy/foldertree.h"
#include "deploy/installation.h"
#include "deploy/packagepaths.h"
#include "deploy/packageplan.h"
#include "deploy/sdupgradeworker.h"
#include "deploy/signedpackage.h"
#include "deploy/switchover.h"
#include "deploy/targetvolume.h"
#include "deploy/workerrun.h"
#include "deploy/ziparchive.h"
#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/privateprofile.h"
#include "framework/resource.h"
#include "framework/seams.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace vm {
namespace {

QString DevicePath(const QString& name) { return QString(name).replace(u'/', u'\\'); }

// Clears the read-only attribute of a device entry when it is set.
void MakeWritable(CTamberRAPI& rapi, const QString& path)
{
    const std::uint32_t attributes = rapi.CeGetFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        rapi.CeSetFileAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY);
}

bool IsFolder(std::uint32_t attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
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

// A file or folder and everything below it, without rows.
bool RemoveDeviceTree(CTamberRAPI& rapi, const QString& path)
{
    const std::uint32_t attributes = rapi.CeGetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    MakeWritable(rapi, path);
    if (!IsFolder(attributes))
        return rapi.CeDeleteFile(path);
    bool ok = true;
    for (const CE_FIND_DATA& entry : List(rapi, path + u'\\'))
        ok = RemoveDeviceTree(rapi, path + u'\\' + entry.cFileName) && ok;
    return rapi.CeRemoveDirectory(path) && ok;
}

// Whether the handheld of the connection is still there: its volume can be
// read and is the one the connection began on.
bool DeviceThere(CTamberRAPI& rapi, const QString& target) { return rapi.CeGetDiskFreeSpaceEx(target, nullptr); }

// The installation folder on the handheld as a switch sees it.
class DeviceTree : public TreeOps {
public:
    DeviceTree(CTamberRAPI& rapi, const QString& root) : m_rapi(rapi), m_root(root) {}
    QString Device(const QString& path) const { return m_root + DevicePath(path); }

    bool Exists(const QString& path) override
    {
        return m_rapi.CeGetFileAttributes(Device(path)) != INVALID_FILE_ATTRIBUTES;
    }
    bool MakeFolder(const QString& path) override
    {
        return IsFolder(m_rapi.CeGetFileAttributes(Device(path))) || m_rapi.CeCreateDirectory(Device(path));
    }
    bool Rename(const QString& from, const QString& to) override { return m_rapi.CeMoveFile(Device(from), Device(to)); }
    bool Remove(const QString& path) override { return RemoveDeviceTree(m_rapi, Device(path)); }
    bool RemoveFile(const QString& path) override
    {
        const std::uint32_t attributes = m_rapi.CeGetFileAttributes(Device(path));
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return DeviceThere(m_rapi, m_root);
        if (IsFolder(attributes))
            return false;
        MakeWritable(m_rapi, Device(path));
        return m_rapi.CeDeleteFile(Device(path));
    }
    bool Sync() override { return m_rapi.FlushFiles(); }
    // The device has no rename over a file: the old one goes first, and a
    // journal cut short between the two is taken as no journal (nothing has
    // been switched yet, or everything is in place already).
    bool WriteFile(const QString& path, const QByteArray& bytes) override
    {
        const QString temp = Device(path) + QStringLiteral(".tmp");
        const std::intptr_t file = m_rapi.CeCreateFile(temp);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        std::uint32_t written = 0;
        const bool ok = m_rapi.CeWriteFile(file, bytes.constData(), std::uint32_t(bytes.size()), &written);
        if (!m_rapi.CeCloseHandle(file) || !ok || !m_rapi.FlushFiles())
            return false;
        m_rapi.CeDeleteFile(Device(path));
        return m_rapi.CeMoveFile(temp, Device(path)) && m_rapi.FlushFiles();
    }
    std::optional<QByteArray> ReadFile(const QString& path) override { return m_rapi.ReadSmallFile(Device(path)); }
    bool Inside(const QString& path) override { return m_rapi.NamesInside(Device(path)); }

private:
    CTamberRAPI& m_rapi;
    QString m_root;
};

QString ShortcutPath(CTamberRAPI& rapi, const MobileUpgradeJob& job)
{
    const QString title = GetPrivateProfileString(QStringLiteral("Mobile"), QStringLiteral("Title"), {},
                                                  UpdateIniPath(job.updateFolder));
    return DeviceSpecialFolder(rapi, CSIDL_PROGRAMS) + title + QStringLiteral(".lnk");
}

// The Programs-menu shortcut, made under a name of its own first.
bool StageShortcut(CTamberRAPI& rapi, const MobileUpgradeJob& job, const QString& staged)
{
    const QString ini = UpdateIniPath(job.updateFolder);
    const QString title = GetPrivateProfileString(QStringLiteral("Mobile"), QStringLiteral("Title"), {}, ini);
    const QString exe = GetPrivateProfileString(QStringLiteral("Mobile"), QStringLiteral("Exe"), {}, ini);
    const QString target = u'"' + DeviceSpecialFolder(rapi, CSIDL_PROGRAM_FILES) + title + u'\\' + exe + u'"';
    rapi.CeDeleteFile(staged);
    return rapi.CeSHCreateShortcut(staged, target);
}

// Update-mode cleaning after the switch: what the last run listed and the new
// package did not bring again goes, then the empty folders. A file that
// stays shows so in its row.
void RemoveOldInstallation(MobileUpgradeView& view, CTamberRAPI& rapi, const QString& target,
                           const QStringList& lines, const QSet<QString>& kept)
{
    view.ClearLog();
    view.SetStatusLine(LoadString(IDS_DEPLOY_DELETING));
    AppendHeading(view, IDS_DEPLOY_DELETING_OLD);
    Sleeper::Current().Sleep(1500);
    view.ClearLog();
    for (const QString& line : lines) {
        if (!EntryListTarget(QStringLiteral("/"), line))
            continue;
        const int row = view.AppendLogRow(line, LoadString(IDS_DEPLOY_DELETING));
        view.ShowLogRow(row);
        bool gone = true;
        if (!kept.contains(QString(line).replace(u'\\', u'/').toCaseFolded())) {
            MakeWritable(rapi, target + DevicePath(line));
            gone = rapi.CeDeleteFile(target + DevicePath(line))
                   || rapi.CeGetFileAttributes(target + DevicePath(line)) == INVALID_FILE_ATTRIBUTES;
        }
        view.SetLogStatus(row, LoadString(gone ? IDS_DEPLOY_DELETED : IDS_DEPLOY_FAILED));
    }
    view.ClearLog();
    AppendHeading(view, IDS_DEPLOY_CLEARING_FOLDERS);
    RemoveEmptyDeviceFolders(rapi, target);
}

// Every file below the folder of the device, relative ("/" between levels),
// leaving out the switch's own files at the top.
void ListDeviceFiles(CTamberRAPI& rapi, const QString& folder, const QString& relative, QStringList& files)
{
    for (const CE_FIND_DATA& entry : List(rapi, folder)) {
        if (relative.isEmpty() && entry.cFileName.startsWith(u".tolvik_update.", Qt::CaseInsensitive))
            continue;
        if (IsFolder(entry.dwFileAttributes))
            ListDeviceFiles(rapi, folder + entry.cFileName + u'\\', relative + entry.cFileName + u'/', files);
        else
            files << relative + entry.cFileName;
    }
}

// The old files a handheld's switch withdraws: in update mode those the last
// run's list names, in install mode every file of the installation; never
// one the switch brought.
QStringList DoomedOnDevice(CTamberRAPI& rapi, const QString& target, int mode, const QStringList& lines,
                           const QSet<QString>& kept, QHash<QString, QString>& lineOf)
{
    QStringList doomed;
    if (mode == 1) {
        ListDeviceFiles(rapi, target, {}, doomed);
        doomed.removeIf([&](const QString& path) { return kept.contains(path.toCaseFolded()); });
        return doomed;
    }
    for (const QString& line : lines) {
        const QString path = EntryListPath(line);
        if (path.isEmpty() || kept.contains(path.toCaseFolded())
            || lineOf.contains(path))
            continue;
        const std::uint32_t attributes = rapi.CeGetFileAttributes(target + DevicePath(path));
        if (attributes != INVALID_FILE_ATTRIBUTES && !IsFolder(attributes)) {
            doomed << path;
            lineOf.insert(path, line);
        }
    }
    return doomed;
}

// What the handheld holds once a switch or its preparation did not go
// through, in words.
DeployOutcome HandheldTrouble(const Switchover& switchover, CTamberRAPI& rapi, const QString& target,
                              const QString& failed)
{
    switch (switchover.LastState()) {
    case Switchover::State::Mixed:
        return DeployFailure(IDS_PDA_MIXED);
    case Switchover::State::OldFilesLeft:
        return DeviceThere(rapi, target) ? DeployFailure(IDS_PDA_OLD_LEFT, QString::number(switchover.Doomed().size()))
                                         : DeployFailure(IDS_PDA_REMOVED_CLEANING);
    case Switchover::State::Refused:
    case Switchover::State::Unreadable:
        return {DeployOutcome::Failed,
                msg::Text(msg::kJournalRefused).arg(target, target + DevicePath(switchover.JournalKept()))};
    case Switchover::State::Whole:
        break;
    }
    return DeployFailure(IDS_PDA_CANNOT_WRITE, target + DevicePath(failed));
}

// Copies the package into a staging folder of the installation, switches it
// in and only then removes what it replaces.
DeployOutcome Upgrade(MobileUpgradeView& view, const MobileUpgradeJob& job, CTamberRAPI& rapi,
                      const SignedPackage& package, const WorkerRun& run, bool& emptiedFirst)
{
    const QString target = view.GetTargetFolder();
    const ZipArchivePtr archive = package.OpenArchive();
    ZipArchiveHandle* zip = archive.get();
    if (!zip)
        return DeployFailure(IDS_DEPLOY_DAMAGED, PackageBaseName(Package::Handheld) + QStringLiteral(".lcf"));
    const PackagePlan plan = PlanPackage(zip, [&](const QString& name) {
        return !FilteredByMaker(name, job.makers) && (!job.copyEntry || job.copyEntry(name));
    });

    // Nothing on the handheld changes unless the new files fit beside the
    // old ones. In install mode the old ones go anyway: when they are in the
    // way, the operator may have the installation emptied first, knowing
    // that a failure then leaves it empty.
    std::uint64_t freeBytes = 0;
    if (!rapi.CeGetDiskFreeSpaceEx(target, &freeBytes))
        return DeployFailure(IDS_PDA_REMOVED);
    const std::uint64_t needed = RoomNeeded(plan.FileSizes(), 4096);
    if (freeBytes < needed && job.mode == 1
        && AppMessageBox(LoadString(IDS_PDA_ERASE_FIRST).arg(Kilobytes(needed), Kilobytes(freeBytes)),
                         MB_YESNO | MB_ICONQUESTION) == IDYES) {
        emptiedFirst = true;
        view.ClearLog();
        view.SetStatusLine(LoadString(IDS_DEPLOY_DELETING));
        AppendHeading(view, IDS_DEPLOY_DELETING_OLD);
        DeleteDeviceFiles(rapi, view, target);
        if (!rapi.CeGetDiskFreeSpaceEx(target, &freeBytes))
            return DeployFailure(IDS_PDA_REMOVED);
    }
    if (freeBytes < needed)
        return DeployFailure(IDS_PDA_NO_ROOM, Kilobytes(needed), Kilobytes(freeBytes));

    BeginCopying(view, plan.count);

    DeviceTree tree(rapi, target);
    Switchover switchover = HandheldSwitchover(tree);
    const QString listPath = PackageEntryListPath(job.updateFolder, Package::Handheld);
    const QStringList oldLines = ReadEntryList(listPath);
    EntryListWriter list;
    auto fail = [&](const DeployOutcome& outcome) {
        list.Abandon();
        switchover.Discard();
        // A failure to write on a handheld that is gone is its being gone,
        // unless the switch left it mixed: that is said in any case.
        if (outcome.kind == DeployOutcome::Cancelled || DeviceThere(rapi, target)
            || switchover.LastState() != Switchover::State::Whole)
            return outcome;
        return DeployFailure(IDS_PDA_REMOVED);
    };
    if (!switchover.Prepare())
        return fail(HandheldTrouble(switchover, rapi, target, {}));
    SetZipBaseDir(zip, job.updateFolder);
    list.Create(listPath);
    const QString temp = job.updateFolder + QStringLiteral("temp.file");
    struct TempRemover {
        QString path;
        ~TempRemover() { QFile::remove(path); }
    } tempRemover{temp};

    QStringList written, folders;
    for (const PlannedEntry& entry : plan.entries) {
        if (entry.folder) {
            folders << entry.path;
            continue;
        }
        view.SetProgress(entry.index, DeploymentPercent(entry.index, plan.count));
        const int row = view.AppendLogRow(entry.name, LoadString(IDS_DEPLOY_UPDATING));
        view.ShowLogRow(row, true);
        QFile::remove(temp);
        const ZipResult result = UnzipZipItem(zip, entry.index, QStringLiteral("temp.file"));
        const QString staged = switchover.Staged(entry.path);
        if (result != ZIP_OK) {
            view.SetLogStatus(row, LoadString(IDS_DEPLOY_FAILED));
            return fail(ZipResultIsDamage(result) ? DeployFailure(IDS_DEPLOY_DAMAGED, entry.name)
                                                  : DeployFailure(IDS_PDA_CANNOT_WRITE, temp));
        }
        ClearReadOnly(temp);
        if (!MakeFolderPart(tree, staged) || rapi.CopyFileToDevice(temp, tree.Device(staged)) != 1) {
            view.SetLogStatus(row, LoadString(IDS_DEPLOY_FAILED));
            return fail(DeployFailure(IDS_PDA_CANNOT_WRITE, target + DevicePath(entry.path)));
        }
        written << entry.path;
        list.Append(entry.name);
        view.SetLogStatus(row, LoadString(IDS_DEPLOY_DONE));
        if (run.StopRequested())
            return fail({DeployOutcome::Cancelled, {}});
    }

    const QString shortcut = ShortcutPath(rapi, job);
    const QString stagedShortcut = shortcut + QStringLiteral(".new");
    if (job.mode == 1 && !StageShortcut(rapi, job, stagedShortcut)) {
        rapi.CeDeleteFile(stagedShortcut);
        return fail(DeployFailure(IDS_PDA_NO_SHORTCUT, shortcut));
    }
    QSet<QString> kept;
    for (const QString& name : written)
        kept.insert(name.toCaseFolded());
    QHash<QString, QString> lineOf;
    QString failed;
    if (!switchover.SwitchIn(written, &failed,
                             [&] { return DoomedOnDevice(rapi, target, job.mode, oldLines, kept, lineOf); })) {
        rapi.CeDeleteFile(stagedShortcut);
        return fail(HandheldTrouble(switchover, rapi, target, failed));
    }
    switchover.Finish();

    // The old files go only now that the new ones are in place.
    if (job.mode == 1) {
        view.ClearLog();
        view.SetStatusLine(LoadString(IDS_DEPLOY_DELETING));
        AppendHeading(view, IDS_DEPLOY_DELETING_OLD);
        Sleeper::Current().Sleep(1000);
        // The switch's own files go with the switch, never with the clean-up.
        DeleteDeviceFiles(rapi, view, target, [&](const QString& relative) {
            return kept.contains(relative.toCaseFolded())
                || relative.startsWith(u".tolvik_update.", Qt::CaseInsensitive);
        });
    } else {
        RemoveOldInstallation(view, rapi, target, oldLines, kept);
    }
    for (const QString& folder : folders)
        MakeFolderPath(tree, folder);
    // The new files are all there: only the clean-up was cut short. Its
    // journal stays on the handheld, and the list keeps naming what is
    // left, so that the next run deletes it.
    if (!switchover.FinishCleanup()) {
        for (const QString& path : switchover.Doomed())
            list.Append(lineOf.value(path, path));
        list.Close();
        rapi.CeDeleteFile(stagedShortcut);
        return HandheldTrouble(switchover, rapi, target, {});
    }
    if (job.mode == 1) {
        rapi.CeDeleteFile(shortcut);
        if (!rapi.CeMoveFile(stagedShortcut, shortcut)) {
            list.Close();
            return DeployFailure(IDS_PDA_NO_SHORTCUT, shortcut);
        }
    }
    list.Close();
    return {};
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

void DeleteDeviceFiles(CTamberRAPI& rapi, DeploymentView& view, const QString& folder,
                       const std::function<bool(const QString&)>& keep, const QString& relative)
{
    for (const CE_FIND_DATA& entry : List(rapi, folder)) {
        const QString path = folder + entry.cFileName;
        if (IsFolder(entry.dwFileAttributes)) {
            MakeWritable(rapi, path);
            DeleteDeviceFiles(rapi, view, path + u'\\', keep, relative + entry.cFileName + u'/');
            rapi.CeRemoveDirectory(path);
        } else if (!keep || !keep(relative + entry.cFileName)) {
            MakeWritable(rapi, path);
            const int row = view.AppendLogRow(entry.cFileName, LoadString(IDS_DEPLOY_DELETING));
            rapi.CeDeleteFile(path);
            view.SetLogStatus(row, LoadString(IDS_DEPLOY_DELETED));
        }
    }
    // The installation folder itself stays: it holds the new files.
    if (!relative.isEmpty())
        rapi.CeRemoveDirectory(Unslashed(folder));
}

void RemoveEmptyDeviceFolders(CTamberRAPI& rapi, const QString& folder)
{
    for (const CE_FIND_DATA& entry : List(rapi, folder)) {
        const QString path = folder + entry.cFileName;
        MakeWritable(rapi, path);
        if (IsFolder(entry.dwFileAttributes))
            RemoveEmptyDeviceFolders(rapi, path + u'\\');
    }
    rapi.CeRemoveDirectory(Unslashed(folder));
}

bool MobileUpgradeThreadProc(MobileUpgradeView& view, const MobileUpgradeJob& job, WorkerRun& run)
{
    CTamberRAPI rapi;
    rapi.Load();
    rapi.CeRapiInit();

    // The package carries program code: nothing on the device changes unless
    // the very file that is then unpacked is signed with the installation's key.
    SignedPackage package;
    package.OpenForInstallation(PackageArchivePath(job.updateFolder, Package::Handheld), job.programFolder);
    bool emptiedFirst = false;
    DeployOutcome outcome =
        package.IsGood() ? Upgrade(view, job, rapi, package, run, emptiedFirst) : DeployFailure(IDS_PDA_NOT_SIGNED);
    // What failed still holds; what the handheld keeps does not, once it was emptied.
    if (emptiedFirst && outcome.kind == DeployOutcome::Failed)
        outcome = {DeployOutcome::Failed,
                   outcome.message.section(u'\n', 0, 0) + u'\n' + LoadString(IDS_PDA_EMPTIED_BEFORE)};

    const bool completed = outcome.kind == DeployOutcome::Done;
    if (outcome.kind == DeployOutcome::Cancelled) {
        AppMessageBox(IDS_PDA_CANCELLED, MB_OK);
        AppendClosingRow(view, LoadString(IDS_PDA_CANCELLED));
        view.SetStatusLine(LoadString(IDS_DEPLOY_CANCELLED));
    } else if (outcome.kind == DeployOutcome::Failed) {
        // The log and the status line have room for the first line: what failed.
        AppMessageBox(outcome.message, MB_OK | MB_ICONERROR);
        AppendClosingRow(view, outcome.message.section(u'\n', 0, 0));
        view.SetStatusLine(outcome.message.section(u'\n', 0, 0));
    } else {
        AppendClosingRow(view, LoadString(IDS_DEPLOY_DONE));
        WriteUpdateStamp(job.updateFolder, QStringLiteral("Tolvik"), job.locale);
        view.SetStatusLine(LoadString(IDS_DEPLOY_DONE));
        AppMessageBox(IDS_PDA_COMPLETED, MB_OK);
    }

    view.ShowProgress(false);
    view.EnableItem(IDCANCEL, true);
    view.SetItemText(IDOK, LoadString(IDS_PDA_START));
    view.EnableItem(IDOK, !completed);
    run.Idle();
    run.Start();

    if (completed && job.mode == 1)
        view.EndDialog(IDOK);
    rapi.CeRapiUninit();
    return completed;
}

} // namespace vm
