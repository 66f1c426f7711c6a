#include "updater/updateworker.h"

#include "deploy/entrylist.h"
#include "deploy/foldertree.h"
#include "deploy/installation.h"
#include "deploy/localtree.h"
#include "deploy/packagepaths.h"
#include "deploy/packageplan.h"
#include "deploy/packagesignature.h"
#include "deploy/signedpackage.h"
#include "deploy/switchover.h"
#include "deploy/updatemanifest.h"
#include "deploy/ziparchive.h"
#include "deploy/zipentry.h"
#include "framework/privateprofile.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "platform/programwindows.h"
#include "updater/checkedfetch.h"
#include "updater/updaterules.h"
#include "updater/updaterun.h"
#include "updater/updateserver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace vm {
namespace {

const QString kUpdate = QStringLiteral("Update");
const QString kProgram = QStringLiteral("Program");
// [Update] key: the manifest's date of the desktop package installed last.
const QString kInstalledRelease = QStringLiteral("VMRelease");
const QString kManifestName = QStringLiteral("server_update.ini");

int Box(const QString& text, unsigned type)
{
    return Prompter::Current().MessageBox(text, {}, type | MB_SYSTEMMODAL);
}

void AddRows(UpdaterView& view, std::initializer_list<int> strings)
{
    for (int id : strings)
        view.ShowLogRow(view.AppendLogRow(id ? LoadString(id) : QString()));
}

// The manifest the start-up accepted, checked again against its signature
// (one that no longer passes is not replaced: the update folder was tampered
// with); fetched when it is gone from the update folder. None when there is
// none to take: failure says why, empty when a stop ended the fetch or the
// reason is none the operator can act on.
std::optional<UpdateManifest> TakeManifest(const QString& updateFolder, const QString& url,
                                           const QString& publicKey, UpdateRun& run, QString* failure)
{
    const QString kept = ServerUpdateIniPath(updateFolder);
    if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink()) {
        std::optional<UpdateManifest> manifest = UpdateManifest::Load(kept, publicKey);
        const SignatureResult checked = manifest ? SignatureResult::Good : CheckFileSignature(kept, publicKey);
        if (checked == SignatureResult::BadSignature || checked == SignatureResult::NoSignature)
            *failure = LoadString(IDS_NOT_SIGNED).arg(QDir::toNativeSeparators(kept));
        return manifest;
    }
    CheckedFetch fetch(updateFolder, url, &run.Transfer(), QStringLiteral(".fetch.list/"));
    CheckedFetch::ManifestProblem problem = CheckedFetch::ManifestProblem::None;
    std::optional<UpdateManifest> fetched = fetch.FetchManifest(publicKey, &problem);
    if (!run.Running())
        return std::nullopt;
    if (problem == CheckedFetch::ManifestProblem::NotSigned)
        *failure = LoadString(IDS_NOT_SIGNED).arg(url + kManifestName);
    else if (!fetched || !fetch.Commit())
        *failure = LoadString(IDS_LIST_NOT_FETCHED).arg(url + kManifestName);
    return failure->isEmpty() ? fetched : std::nullopt;
}

// Both dates of the installation in one write of "update.ini", read back:
// the installation date and the release the next runs never go below.
// False when the file does not hold them afterwards (it then holds what it
// held before, or the operator is told it could not be read).
bool RecordInstallation(const QString& ini, const QString& date, const QString& release)
{
    PrivateProfileFile file(ini);
    file.WriteString(kUpdate, QStringLiteral("VM"), date);
    file.WriteString(kUpdate, kInstalledRelease, release);
    if (!file.Save())
        return false;
    const PrivateProfileFile written(ini);
    return written.GetString(kUpdate, QStringLiteral("VM"), {}) == date
           && written.GetString(kUpdate, kInstalledRelease, {}) == release;
}

void BackToIdle(UpdaterView& view, UpdateRun& run)
{
    view.SetItemText(IDOK, LoadString(IDS_START_UPDATING));
    view.EnableItem(IDOK, true);
    run.Idle();
    view.EnableItem(IDCANCEL, true);
}

// The files are fetched one by one until one fails (or the manifest does not
// vouch for it) or a stop is requested; none replaces anything yet. A file
// the server sends too slowly fails with a failure saying so.
void DownloadFiles(UpdaterView& view, CheckedFetch& fetch, const UpdateManifest& manifest, const QStringList& names,
                   UpdateRun& run, QString* failure)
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
        if (!fetch.Fetch(name, manifest)) {
            view.SetLogStatus(row, LoadString(IDS_FAILED));
            // A stop ends the transfer at once: the run is cancelled, not failed.
            if (run.Running())
                run.Fail();
            if (run.Transfer().HowEnded() == TransferControl::End::TooSlow)
                *failure = LoadString(IDS_TOO_SLOW).arg(name);
            return;
        }
        view.SetLogStatus(row, LoadString(IDS_COMPLETED));
        if (!run.Running())
            return;
    }
}

// A program of this installation packed on a DOS or Windows host carries no
// mode of its own: it keeps the one of the program it replaces.
void KeepProgramMode(const PlannedEntry& entry, const QString& staged, const QString& installed, const QString& exe)
{
    if (!IsDosZipHost(entry.hostSystem) || !IsInstallationProgram(entry.name, exe))
        return;
    struct stat st {};
    if (::lstat(QFile::encodeName(installed).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::chmod(QFile::encodeName(staged).constData(), st.st_mode & 0777);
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

namespace {

// The desktop package's date in the signed manifest fetched, when the
// package is not older than the one installed.
std::optional<QString> OfferedDesktopPackage(CheckedFetch& fetch, const QString& programFolder, const QString& ini,
                                             const QLocale& locale, const QDate& released,
                                             CheckedFetch::ManifestProblem* problem = nullptr)
{
    const std::optional<UpdateManifest> manifest = fetch.FetchManifest(PackagePublicKeyPath(programFolder), problem);
    if (!manifest)
        return std::nullopt;
    const QString server = manifest->Stamp(QStringLiteral("VM"));
    if (IsOlderThanInstalled(server, GetPrivateProfileString(kUpdate, kInstalledRelease, {}, ini), locale, released))
        return std::nullopt;
    return server;
}

} // namespace

bool IsNewerUpdateAvailable(const QString& programFolder, const QLocale& locale, const QDate& released)
{
    const QString updateFolder = UpdaterUpdateFolder(programFolder);
    const QString ini = UpdateIniPath(updateFolder);
    CheckedFetch fetch(updateFolder, ServerUrl(ini));
    // An older package served again is refused, and its manifest is not kept.
    CheckedFetch::ManifestProblem problem = CheckedFetch::ManifestProblem::None;
    const std::optional<QString> server = OfferedDesktopPackage(fetch, programFolder, ini, locale, released, &problem);
    if (problem == CheckedFetch::ManifestProblem::NotSigned)
        Box(LoadString(IDS_NOT_SIGNED).arg(ServerUrl(ini) + kManifestName), MB_OK | MB_ICONWARNING);
    if (!server || !fetch.Commit())
        return false;
    return IsNewerDesktopPackage(GetPrivateProfileString(kUpdate, QStringLiteral("VM"), {}, ini), *server, locale);
}

std::optional<QString> NewerUpdateOutOfReach(const QString& programFolder, const QLocale& locale,
                                             const QDate& released)
{
    // Fetched beside nothing of the installation, and gone with the check.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;
    const QString ini = UpdateIniPath(UpdateFolderOf(programFolder));
    const QString url = ServerUrl(ini);
    if (url.isEmpty() || !UpdateServer::Current().IsReachable(url))
        return std::nullopt;
    CheckedFetch fetch(scratch.path() + u'/', url);
    const std::optional<QString> server = OfferedDesktopPackage(fetch, programFolder, ini, locale, released);
    if (!server || !IsNewerDesktopPackage(GetPrivateProfileString(kUpdate, QStringLiteral("VM"), {}, ini), *server,
                                          locale))
        return std::nullopt;
    return server;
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

void DeleteOldFiles(UpdaterView& view, const QString& programFolder, const QStringList& lines,
                    const std::function<bool(const QString&)>& keep)
{
    AddRows(view, {0, IDS_DELETING_OLD});
    for (const QString& line : lines)
        if (!keep || !keep(line))
            DeleteListedFile(programFolder, line);
    RemoveEmptyFolderTree(programFolder, TreeTop::Keep);
}

bool InstallPackage(UpdaterView& view, const QString& programFolder, const SignedPackage& package, QString* failure,
                    const UpdateRun& run)
{
    failure->clear();
    const QString updateFolder = UpdaterUpdateFolder(programFolder);
    const QString packageName = PackageBaseName(Package::Desktop) + QStringLiteral(".lcf");
    const ZipArchivePtr archive = package.OpenArchive();
    ZipArchiveHandle* zip = archive.get();
    if (!zip) {
        *failure = LoadString(IDS_INSTALL_DAMAGED).arg(packageName);
        return false;
    }
    const PackagePlan plan = PlanPackage(zip, {});
    // A stop ends a large entry under way as it ends the run between entries.
    SetZipStop(zip, run.Stopped());
    view.ClearLog();
    view.SetProgressRange(plan.count);
    view.SetProgress(0, UpdaterPercent(0, plan.count > 1 ? plan.count - 1 : 0));

    LocalTree tree(programFolder);
    Switchover switchover = InstallationSwitchover(tree, programFolder);
    // A program starting meanwhile waits while the files are switched.
    InstallationLock switching(programFolder, InstallationLock::Kind::Switch);
    EntryListWriter list;
    auto fail = [&](const QString& text) {
        *failure = text;
        list.Abandon();
        switchover.Discard();
        return false;
    };
    if (!switching.Lock() || !switchover.Prepare())
        return fail(LoadString(IDS_INSTALL_CANNOT_WRITE).arg(switchover.Stage()));
    switching.Unlock();
    const QString stage = programFolder + switchover.Stage() + u'/';
    SetZipBaseDir(zip, stage);
    list.Create(PackageEntryListPath(updateFolder, Package::Desktop));
    const QString exe = GetPrivateProfileString(kProgram, QStringLiteral("Exe"), {}, UpdateIniPath(updateFolder));

    QStringList written, folders;
    for (const PlannedEntry& entry : plan.entries) {
        if (entry.folder) {
            folders << entry.path;
            continue;
        }
        view.SetProgress(entry.index, UpdaterPercent(entry.index, plan.count > 1 ? plan.count - 1 : 0));
        const int row = view.AppendLogRow(entry.name, QStringLiteral("Updating..."));
        view.ShowLogRow(row, true);
        const ZipResult result = UnzipZipItem(zip, entry.index, entry.name);
        if (result == ZIP_STOPPED)
            return fail({});
        if (result != ZIP_OK) {
            view.SetLogStatus(row, LoadString(IDS_FAILED));
            return fail(LoadString(ZipResultIsDamage(result) ? IDS_INSTALL_DAMAGED : IDS_INSTALL_CANNOT_WRITE)
                            .arg(entry.name));
        }
        ClearReadOnly(stage + entry.path);
        KeepProgramMode(entry, stage + entry.path, programFolder + entry.path, exe);
        written << entry.path;
        list.Append(entry.name);
        view.SetLogStatus(row, QStringLiteral("Completed"));
        if (!run.Running())
            return fail({});
    }

    // The old files the package withdraws are named before the switch
    // counts as done: a clean-up cut short is finished at the next start.
    const QSet<QString> kept(written.cbegin(), written.cend());
    const QStringList oldLines = ReadEntryList(PackageEntryListPath(updateFolder, Package::Desktop));
    const auto keep = [&](const QString& line) { return kept.contains(QString(line).replace(u'\\', u'/')); };
    const auto doomed = [&] {
        QStringList paths;
        for (const QString& line : oldLines)
            if (const QString path = EntryListPath(line, programFolder); !path.isEmpty() && !keep(line))
                paths << path;
        return paths;
    };
    QString failed;
    if (!switching.Lock() || !switchover.SwitchIn(written, &failed, doomed))
        return fail(LoadString(IDS_INSTALL_CANNOT_WRITE).arg(failed.isEmpty() ? programFolder : failed));
    switchover.Finish();
    DeleteOldFiles(view, programFolder, oldLines, keep);
    switchover.FinishCleanup();
    switching.Unlock();
    for (const QString& folder : folders)
        tree.MakeFolder(folder);
    list.Close();
    return true;
}

void UpdateThreadProc(UpdaterView& view, const UpdaterJob& job, UpdateRun& run)
{
    if (Box(LoadString(IDS_ASK_UPDATE), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        run.Idle();
        view.EndDialog(IDCANCEL);
        return;
    }
    view.SetItemText(IDOK, LoadString(IDS_STOP_UPDATING));
    view.EnableItem(IDOK, true);

    const QString updateFolder = UpdaterUpdateFolder(job.programFolder);
    const QString ini = UpdateIniPath(updateFolder);
    const QString url = ServerUrl(ini);
    if (url.isEmpty() || !UpdateServer::Current().IsReachable(url, &run.Transfer())) {
        if (run.Running()) {
            Box(LoadString(IDS_NO_INTERNET), MB_OK);
            BackToIdle(view, run);
            return;
        }
    }

    // Every file is taken on the word of the manifest the start-up accepted,
    // checked again here against its signature.
    const QString publicKey = PackagePublicKeyPath(job.programFolder);
    QString failure;
    const std::optional<UpdateManifest> manifest =
        run.Running() ? TakeManifest(updateFolder, url, publicKey, run, &failure) : std::nullopt;
    const QString release = manifest ? manifest->Stamp(QStringLiteral("VM")) : QString();
    if (!manifest
        || IsOlderThanInstalled(release, GetPrivateProfileString(kUpdate, kInstalledRelease, {}, ini), job.locale,
                                job.released)) {
        if (run.Running())
            run.Fail();
    } else {
        CheckedFetch fetch(updateFolder, url, &run.Transfer());
        DownloadFiles(view, fetch, *manifest, DownloadList(ini), run, &failure);
        if (run.Running() && !fetch.Commit())
            run.Fail();
    }

    // The pauses before the installation give way to a stop at once.
    if (run.Running()) {
        AddRows(view, {0, IDS_DOWNLOADING_COMPLETED});
        run.Pause(1000);
    }
    if (run.Running()) {
        AddRows(view, {IDS_UPGRADING_STARTS});
        run.Pause(1000);
    }
    if (run.Running()) {
        AddRows(view, {0});
        run.Pause(2000);
    }
    bool installed = false;
    if (run.Running()) {
        // Only a package signed with the installation's key is applied, and
        // the file checked is the file unpacked.
        SignedPackage package;
        const SignatureResult checked = package.OpenForInstallation(PackageArchivePath(updateFolder, Package::Desktop),
                                                                    job.programFolder, run.Stopped());
        const bool notSigned = checked == SignatureResult::BadSignature || checked == SignatureResult::NoSignature;
        if (run.Running() && notSigned)
            failure = LoadString(IDS_NOT_SIGNED).arg(url + PackageBaseName(Package::Desktop) + QStringLiteral(".lcf"));
        if (run.Running() && package.IsGood())
            installed = InstallPackage(view, job.programFolder, package, &failure, run);
        if (!installed && run.Running())
            run.Fail();
    }

    // Once the files are switched in, the installation stands, whatever was
    // pressed meanwhile: its dates are recorded before it is called complete.
    if (installed) {
        view.EnableItem(IDOK, false);
        if (RecordInstallation(ini, InstallationDateText(QDateTime::currentDateTime(), job.locale), release)) {
            AddRows(view, {0, IDS_UPDATE_COMPLETED, 0});
            Sleeper::Current().Sleep(1000);
            Box(LoadString(IDS_UPDATE_COMPLETED), MB_OK);
        } else {
            const QString text = LoadString(IDS_DATES_NOT_WRITTEN).arg(QDir::toNativeSeparators(ini));
            AddRows(view, {0, IDS_FAILED, 0});
            Box(text, MB_OK | MB_ICONWARNING);
        }
        const QString exe = GetPrivateProfileString(kProgram, QStringLiteral("Exe"), {}, ini);
        if (!exe.isEmpty() && !Launcher::Current().StartProgram(exe)) {
            const QString text = LoadString(IDS_RESTART_FAILED).arg(exe);
            view.ShowLogRow(view.AppendLogRow(text));
            Box(text, MB_OK | MB_ICONERROR);
        }
        run.Idle();
        view.EndDialog(IDOK);
        return;
    }

    if (run.Now() == UpdateRun::State::Stopping) {
        Box(LoadString(IDS_UPDATE_CANCELED), MB_OK);
        AddRows(view, {0, IDS_UPDATE_CANCELED, 0});
    } else {
        Box(failure.isEmpty() ? LoadString(IDS_DOWNLOAD_FAILED) : failure, MB_OK);
        AddRows(view, {0, IDS_FAILED, 0});
    }
    BackToIdle(view, run);
}

} // namespace vm
