#pragma once
// The updater's work: the start-up checks, the closing of the desktop
// program's windows, and the worker that downloads the files "update.ini"
// lists (each taken only when the signed manifest vouches for it), checks
// the desktop package's signature and installs it into the program folder.

#include "deploy/deploymentview.h"
#include "updater/updaterules.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace vm {

class SignedPackage;
class UpdateRun;

// Strings of the updater.
enum : int {
    IDS_ABOUTBOX = 101,
    IDS_DOWNLOADING = 102,
    IDS_COMPLETED = 103,
    IDS_UPDATE_CANCELED = 105,
    IDS_UPDATE_COMPLETED = 106,
    IDS_FAILED = 107,
    IDS_NO_INTERNET = 108,
    IDS_ASK_UPDATE = 109,
    IDS_STOP_UPDATING = 129,
    IDS_START_UPDATING = 130,
    IDS_DOWNLOADING_COMPLETED = 131,
    IDS_UPGRADING_STARTS = 132,
    IDS_DOWNLOAD_FAILED = 133,
    IDS_DELETING_OLD = 134,
    IDS_RESTART_FAILED = 135,
    IDS_INSTALL_CANNOT_WRITE = 136,
    IDS_INSTALL_DAMAGED = 137,
    IDS_ALREADY_UPDATING = 138,
    IDS_TOO_SLOW = 139,
    IDS_CANNOT_UPDATE = 140,
    IDS_NOT_SIGNED = 151,
    IDS_LIST_NOT_FETCHED = 152,
    IDS_DATES_NOT_WRITTEN = 153,
};

// The dialog as the worker sees it: its list is the log.
class UpdaterView : public DeploymentView {
public:
    virtual void EndDialog(int result) = 0;
};

// The update folder beside the program ("update/"), made when missing.
QString UpdaterUpdateFolder(const QString& programFolder);

// Start-up, step 1: [Server] URL set and its host answering.
bool IsUpdateServerReachable(const QString& programFolder);
// Start-up, step 2: the signed manifest "server_update.ini" fetched, its
// signature good, its desktop package not older than the installed one (it
// then replaces the update folder's copy), and its [Update] VM newer than
// the installation's. A manifest that came but is not signed with the
// maker's key is named to the operator.
// released: the day the installed programs were released, the baseline
// before this updater has installed anything.
bool IsNewerUpdateAvailable(const QString& programFolder, const QLocale& locale = QLocale(),
                            const QDate& released = BuildReleaseDate());
// The same check for an installation this user cannot write: nothing is
// written into it. The date of the newer desktop package offered, if any.
std::optional<QString> NewerUpdateOutOfReach(const QString& programFolder, const QLocale& locale = QLocale(),
                                             const QDate& released = BuildReleaseDate());

// Asks every window of a running program whose title contains [Program]
// Title (case-sensitive) to close, and waits until each has handled it.
void CloseProgramWindows(const QString& programFolder);

// Deletes what the last installation wrote (the lines of
// "update/vm_update.old") except the files keep names, then the folders that
// have become empty.
void DeleteOldFiles(UpdaterView& view, const QString& programFolder, const QStringList& lines,
                    const std::function<bool(const QString& storedName)>& keep = {});

// Installs the desktop package, checked and held open by the caller, into
// the program folder: written beside the installation, switched in by
// renames, and only then are the files of the last installation that it no
// longer holds deleted. False when it was stopped (failure left empty) or
// failed (failure says what); the installation is then as it was.
bool InstallPackage(UpdaterView& view, const QString& programFolder, const SignedPackage& package,
                    QString* failure, const UpdateRun& run);

struct UpdaterJob {
    QString programFolder; // ending in "/"
    QLocale locale;        // of the installation date
    QDate released = BuildReleaseDate(); // of the installed programs
};

// The worker, on the calling thread; the run goes idle when it ends.
void UpdateThreadProc(UpdaterView& view, const UpdaterJob& job, UpdateRun& run);

} // namespace vm
