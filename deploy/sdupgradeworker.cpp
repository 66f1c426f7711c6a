#include "deploy/sdupgradeworker.h"

#include "deploy/datestamp.h"
#include "deploy/entrylist.h"
#include "deploy/foldertree.h"
#include "deploy/localtree.h"
#include "deploy/packagepaths.h"
#include "deploy/packageplan.h"
#include "deploy/removabledrives.h"
#include "deploy/signedpackage.h"
#include "deploy/switchover.h"
#include "deploy/targetvolume.h"
#include "deploy/workerrun.h"
#include "deploy/ziparchive.h"
#include "deploy/zipentry.h"
#include "deploy/ziptarget.h"
#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/resource.h"
#include "framework/seams.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace vm {
namespace {

// Beside the card's own files while a package goes in.
const QString kCardStage = QStringLiteral(".sdm_update.new");
const QString kCardAside = QStringLiteral(".sdm_update.replaced");

bool IsMountedDrive(const QString& root)
{
    for (const RemovableDrive& drive : RemovableDriveSource::Current().List())
        if (drive.root == root || drive.root + u'/' == root)
            return true;
    return false;
}

DeployOutcome Removed(const QString& root) { return DeployFailure(IDS_SD_REMOVED, root); }

// What the card holds once a switch or its preparation did not go through,
// in words.
DeployOutcome CardTrouble(const Switchover& switchover, const PinnedVolume& volume, const QString& root,
                          const QString& failed)
{
    switch (switchover.LastState()) {
    case Switchover::State::Mixed:
        return DeployFailure(IDS_SD_MIXED, root);
    case Switchover::State::OldFilesLeft:
        return volume.StillThere() ? DeployFailure(IDS_SD_OLD_LEFT, root, QString::number(switchover.Doomed().size()))
                                   : DeployFailure(IDS_SD_REMOVED_CLEANING, root);
    case Switchover::State::Refused:
    case Switchover::State::Unreadable:
        return {DeployOutcome::Failed, msg::Text(msg::kJournalRefused).arg(root, root + switchover.JournalKept())};
    case Switchover::State::Whole:
        break;
    }
    return volume.StillThere() ? DeployFailure(IDS_SD_CANNOT_WRITE, root + failed) : Removed(root);
}

// The old files a card's switch withdraws: in update mode those the last
// run's list names (as the card spells them), in erase mode every file
// below the root; never one the switch brought, nor the switch's own.
QStringList DoomedOnCard(const QString& root, const QStringList& lines, bool erase, const SdCleaning& cleaning,
                         QHash<QString, QString>& lineOf)
{
    QStringList doomed;
    if (erase) {
        doomed = FilesBelow(root, [](const QString& relative) { return relative.startsWith(u".sdm_update."); });
        doomed.removeIf([&](const QString& relative) { return cleaning.Keeps(relative); });
        return doomed;
    }
    for (const QString& line : lines) {
        const QString path = EntryListPath(line, root);
        if (path.isEmpty() || cleaning.Keeps(line))
            continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(root + path).constData(), &st) == 0 && !S_ISDIR(st.st_mode)
            && !lineOf.contains(path)) {
            doomed << path;
            lineOf.insert(path, line);
        }
    }
    return doomed;
}

// Writes the package into one card: staged beside the card's files, then
// switched in, then what the package no longer holds deleted.
DeployOutcome UpgradeCard(SdUpgradeView& view, const SdUpgradeJob& job, const SignedPackage& package,
                          const QString& root, const WorkerRun& run, bool& erasedFirst)
{
    if (!package.IsGood())
        return DeployFailure(IDS_SD_NOT_SIGNED);
    if (!IsMountedDrive(root))
        return Removed(root);
    const PinnedVolume volume(root);
    if (!volume.IsPinned())
        return Removed(root);
    const bool hadMarker = HasStartupMarker(root);

    ZipArchivePtr archive = package.OpenArchive();
    ZipArchiveHandle* zip = archive.get();
    if (!zip)
        return DeployFailure(IDS_DEPLOY_DAMAGED, PackageBaseName(Package::SdCard) + QStringLiteral(".lcf"));
    const PackagePlan plan = PlanPackage(zip, [&](const QString& name) { return !FilteredByMaker(name, job.makers); });

    // Nothing is touched unless the new files fit beside the old ones. In
    // erase mode the old ones go anyway: when they are in the way, the
    // operator may have the card erased first, knowing that a failure then
    // leaves it empty.
    std::optional<VolumeRoom> room = VolumeProbe::Current().Room(root);
    std::uint64_t needed = RoomNeeded(plan.FileSizes(), room ? room->unit : 4096);
    const std::uint64_t entries = plan.EntriesNeeded();
    const auto entriesShort = [&] { return room && room->freeEntries && *room->freeEntries < entries; };
    if (room && (room->freeBytes < needed || entriesShort()) && job.erase
        && AppMessageBox(LoadString(IDS_SD_ERASE_FIRST).arg(root, Kilobytes(needed), Kilobytes(room->freeBytes)),
                         MB_YESNO | MB_ICONQUESTION) == IDYES) {
        erasedFirst = true;
        EraseSdCard(view, root, SdCleaning(root, &volume));
        if (!volume.StillThere())
            return Removed(root);
        room = VolumeProbe::Current().Room(root);
        needed = RoomNeeded(plan.FileSizes(), room ? room->unit : 4096);
    }
    if (!room || room->freeBytes < needed)
        return DeployFailure(IDS_SD_NO_ROOM, root, Kilobytes(needed), Kilobytes(room ? room->freeBytes : 0));
    if (entriesShort())
        return DeployFailure(IDS_SD_NO_ENTRIES, root, QString::number(entries), QString::number(*room->freeEntries));

    BeginCopying(view, plan.count);

    LocalTree tree(root, &volume);
    Switchover switchover(tree, kCardStage, kCardAside);
    if (!switchover.Prepare()) {
        switchover.Discard();
        return CardTrouble(switchover, volume, root, {});
    }
    const QString stage = root + kCardStage + u'/';
    SetZipBaseDir(zip, stage);

    const QString listPath = PackageEntryListPath(job.updateFolder, Package::SdCard);
    const QStringList oldLines = ReadEntryList(listPath);
    EntryListWriter list;
    list.Create(listPath);
    QStringList written, folders;
    auto fail = [&](const DeployOutcome& outcome) {
        list.Abandon();
        switchover.Discard();
        return outcome;
    };
    for (const PlannedEntry& entry : plan.entries) {
        if (!volume.StillThere())
            return fail(Removed(root));
        if (entry.folder) {
            folders << entry.path;
            continue;
        }
        view.SetProgress(entry.index, DeploymentPercent(entry.index, plan.count));
        const int row = view.AppendLogRow(entry.name, LoadString(IDS_DEPLOY_UPDATING));
        view.ShowLogRow(row, true);
        const ZipResult result = UnzipZipItem(zip, entry.index, entry.name);
        if (result != ZIP_OK) {
            view.SetLogStatus(row, LoadString(IDS_DEPLOY_FAILED));
            if (!volume.StillThere())
                return fail(Removed(root));
            return fail(ZipResultIsDamage(result) ? DeployFailure(IDS_DEPLOY_DAMAGED, entry.name)
                                                  : DeployFailure(IDS_SD_CANNOT_WRITE, root + entry.path));
        }
        ClearReadOnly(stage + entry.path);
        written << entry.path;
        list.Append(entry.name);
        view.SetLogStatus(row, LoadString(IDS_DEPLOY_DONE));
        if (run.StopRequested())
            return fail({DeployOutcome::Cancelled, {}});
    }

    // The extractor lets go of the staging folder it wrote into.
    archive.reset();
    zip = nullptr;

    // A marker the package brings does not go onto a card that had none.
    QStringList switched = written;
    if (!hadMarker)
        switched.removeIf([](const QString& name) { return name.compare(u"_startup", Qt::CaseInsensitive) == 0; });
    SdCleaning cleaning(root, &volume);
    for (const QString& name : switched)
        cleaning.Keep(name);
    QHash<QString, QString> lineOf;
    QString failed;
    if (!switchover.SwitchIn(switched, &failed,
                             [&] { return DoomedOnCard(root, oldLines, job.erase, cleaning, lineOf); }))
        return fail(CardTrouble(switchover, volume, root, failed));
    switchover.Finish();

    // The old files go only now that the new ones are in place.
    if (job.erase)
        EraseSdCard(view, root, cleaning);
    else
        DeleteOldSdFiles(view, root, oldLines, cleaning);
    for (const QString& folder : folders)
        tree.MakeFolder(folder);
    // The new files are all there: only the clean-up was cut short. Its
    // journal stays on the card, and the list keeps naming what is left,
    // so that the next run deletes it.
    if (!switchover.FinishCleanup()) {
        for (const QString& path : switchover.Doomed())
            list.Append(lineOf.value(path, path));
        list.Close();
        return CardTrouble(switchover, volume, root, {});
    }
    list.Close();
    return {};
}

} // namespace

bool HasStartupMarker(const QString& root) { return EntryExistsNoCase(root, QStringLiteral("_startup")); }

void SdCleaning::Keep(const QString& relative)
{
    m_kept.insert(relative);
    m_folded[relative.toCaseFolded()] << relative;
}

bool SdCleaning::Keeps(const QString& relative) const
{
    if (!OnCard())
        return true;
    const QString name = QString(relative).replace(u'\\', u'/');
    // The switch's own files go with the switch, never with the clean-up.
    if (m_kept.contains(name) || name.startsWith(u".sdm_update.", Qt::CaseInsensitive))
        return true;
    const auto same = [this](const QString& a, const QString& b) {
        struct stat sa {}, sb {};
        return ::lstat(QFile::encodeName(m_root + a).constData(), &sa) == 0
            && ::lstat(QFile::encodeName(m_root + b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
            && sa.st_ino == sb.st_ino;
    };
    for (const QString& kept : m_folded.value(name.toCaseFolded()))
        if (same(name, kept))
            return true;
    return false;
}

bool SdCleaning::OnCard() const { return !m_volume || m_volume->StillThere(); }

void DeleteOldSdFiles(SdUpgradeView& view, const QString& root, const QStringList& lines, const SdCleaning& cleaning)
{
    view.ClearLog();
    view.SetStatusLine(LoadString(IDS_DEPLOY_DELETING));
    AppendHeading(view, IDS_DEPLOY_DELETING_OLD);
    Sleeper::Current().Sleep(1500);
    view.ClearLog();
    for (const QString& line : lines) {
        const std::optional<QString> path = EntryListTarget(root, line);
        if (!path)
            continue;
        const int row = view.AppendLogRow(*path, LoadString(IDS_DEPLOY_DELETING));
        view.ShowLogRow(row);
        bool gone = true;
        if (!cleaning.Keeps(line)) {
            DeleteListedFile(root, line);
            gone = !QFileInfo::exists(ResolveNoCase(root, line)) && !QFileInfo(ResolveNoCase(root, line)).isSymLink();
        }
        view.SetLogStatus(row, LoadString(gone ? IDS_DEPLOY_DELETED : IDS_DEPLOY_FAILED));
    }
    view.ClearLog();
    AppendHeading(view, IDS_DEPLOY_CLEARING_FOLDERS);
    RemoveEmptyFolderTree(root, TreeTop::Keep, [&] { return cleaning.OnCard(); });
}

void EraseSdCard(SdUpgradeView& view, const QString& root, const SdCleaning& cleaning)
{
    view.ClearLog();
    view.SetStatusLine(LoadString(IDS_DEPLOY_DELETING));
    AppendHeading(view, IDS_DEPLOY_DELETING_OLD);
    DeleteFolderTree(root, TreeTop::Keep, [&](const QString& relative) { return cleaning.Keeps(relative); });
    view.ClearLog();
    AppendHeading(view, IDS_DEPLOY_CLEARING_FOLDERS);
    RemoveEmptyFolderTree(root, TreeTop::Keep, [&] { return cleaning.OnCard(); });
}

int SdUpgradeThreadProc(SdUpgradeView& view, const SdUpgradeJob& job, WorkerRun& run)
{
    // Checked once, on the file that is then extracted onto every card.
    SignedPackage package;
    package.OpenForInstallation(PackageArchivePath(job.updateFolder, Package::SdCard), job.programFolder);

    bool completed = true;
    for (QString root = view.FirstSelectedDrive(); !root.isEmpty(); root = view.FirstSelectedDrive()) {
        if (!root.endsWith(u'/'))
            root += u'/';
        bool erasedFirst = false;
        DeployOutcome outcome = UpgradeCard(view, job, package, root, run, erasedFirst);
        // What failed still holds; what the card keeps does not, once it was erased.
        if (erasedFirst && outcome.kind == DeployOutcome::Failed)
            outcome = {DeployOutcome::Failed,
                       outcome.message.section(u'\n', 0, 0) + u'\n' + LoadString(IDS_SD_ERASED_BEFORE)};
        if (outcome.kind == DeployOutcome::Done) {
            AppendClosingRow(view, LoadString(IDS_DEPLOY_DONE));
            WriteUpdateStamp(job.updateFolder, QStringLiteral("SDM"), job.locale);
            view.SetStatusLine(LoadString(IDS_DEPLOY_DONE));
            view.DeselectFirstSelectedDrive();
            continue;
        }
        completed = false;
        if (outcome.kind == DeployOutcome::Cancelled) {
            AppMessageBox(IDS_SD_CANCELLED, MB_OK);
            AppendClosingRow(view, LoadString(IDS_SD_CANCELLED));
            view.SetStatusLine(LoadString(IDS_DEPLOY_CANCELLED));
        } else {
            // The log and the status line have room for the first line: what failed.
            AppMessageBox(outcome.message, MB_OK | MB_ICONERROR);
            AppendClosingRow(view, outcome.message.section(u'\n', 0, 0));
            view.SetStatusLine(outcome.message.section(u'\n', 0, 0));
        }
        break;
    }

    if (completed)
        AppMessageBox(IDS_SD_COMPLETED, MB_OK);
    view.ShowProgress(false);
    view.EnableItem(IDCANCEL, true);
    view.SetItemText(IDOK, LoadString(IDS_SD_START));
    run.Start();
    run.Idle();
    return 1;
}

} // namespace vm
