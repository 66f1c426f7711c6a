/*
 * Guards and repairs an installation's update area. InstallationLock holds a flock on a file in
 * the update folder, one for the updater and one for the switch. InstallationSwitchover and
 * HandheldSwitchover build Switchover objects over a stage folder and an aside folder.
 * RecoverInstallation first rolls back an interrupted handheld switch. It then rolls back an
 * interrupted desktop switch under the switch lock, and finally, only when no updater holds its
 * lock, clears leftovers and fetch files. Trouble is shown to the user in a message box.
 */
#include "deploy/installation.h"

#include "deploy/localtree.h"
#include "deploy/packagepaths.h"
#include "deploy/switchover.h"
#include "framework/messagebox.h"
#include "framework/messagetexts.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vm {
namespace {

// Below the update folder, named by the desktop package.
const QString kStage = QStringLiteral(".vm_update.new");
const QString kAside = QStringLiteral(".vm_update.replaced");
const QString kFetch = QStringLiteral(".fetch");
// At the top of a handheld installation.
const QString kHandheldStage = QStringLiteral(".tolvik_update.new");
const QString kHandheldAside = QStringLiteral(".tolvik_update.replaced");

// The update folder's name is looked up without regard to case below the program folder.
QString UpdateFolderName(const QString& programFolder)
{
    return ResolveRelativeNoCase(programFolder, QStringLiteral("update"));
}

} // namespace

InstallationLock::InstallationLock(const QString& programFolder, Kind kind)
    : m_path(programFolder + UpdateFolderName(programFolder)
             + (kind == Kind::Updater ? QStringLiteral("/.lock.updater") : QStringLiteral("/.lock.switch")))
{
}

InstallationLock::~InstallationLock() { Unlock(); }

// Non-blocking: a lock held by another process fails at once and sets m_heldElsewhere.
bool InstallationLock::TryLock() { return Take(LOCK_EX | LOCK_NB); }

bool InstallationLock::Lock() { return Take(LOCK_EX); }

bool InstallationLock::Take(int operation)
{
    // Cleared on each attempt, so it describes only the latest one.
    m_heldElsewhere = false;
    const QByteArray path = QFile::encodeName(m_path);
    // The descriptor is opened once and reused on later calls. O_NOFOLLOW makes the open fail when
    // a link stands in place of the lock file.
    if (m_fd < 0)
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A lock needs no write access to its file.
    if (m_fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        m_fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    int r = 0;
    // flock is retried when a signal interrupts it.
    while ((r = ::flock(m_fd, operation)) != 0 && errno == EINTR) {
    }
    // EWOULDBLOCK comes only with LOCK_NB, so a blocking Lock never reports the lock as held
    // elsewhere.
    m_heldElsewhere = r != 0 && errno == EWOULDBLOCK;
    return r == 0;
}

void InstallationLock::Unlock()
{
    // Closing the descriptor gives up the flock taken through it.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool InstallationWritable(const QString& programFolder)
{
    const auto writable = [](const QString& folder) {
        // Write and search access are both needed to create or remove entries in a folder.
        return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
    };
    const QString update = programFolder + UpdateFolderName(programFolder);
    // The update folder is checked only when it exists.
    return writable(programFolder) && (!QFileInfo(update).isDir() || writable(update));
}

Switchover InstallationSwitchover(TreeOps& tree, const QString& programFolder)
{
    const QString update = UpdateFolderName(programFolder);
    // The stage and aside paths are relative to the tree, which is rooted at the program folder.
    return Switchover(tree, update + u'/' + kStage, update + u'/' + kAside);
}

Switchover HandheldSwitchover(TreeOps& tree) { return Switchover(tree, kHandheldStage, kHandheldAside); }

namespace {

// Why a journal of the installation could not be acted on, in words.
void TellRecoveryTrouble(const QString& programFolder, const Switchover& switchover)
{
    QString text;
    // Whole has no trouble to tell, and no message is shown for it.
    switch (switchover.LastState()) {
    case Switchover::State::Refused:
    case Switchover::State::Unreadable:
        text = msg::Text(msg::kJournalRefused).arg(programFolder, programFolder + switchover.JournalKept());
        break;
    case Switchover::State::Mixed:
        text = msg::Text(msg::kInstallationMixed).arg(programFolder);
        break;
    case Switchover::State::OldFilesLeft:
        text = msg::Text(msg::kInstallationOldLeft).arg(programFolder).arg(switchover.Doomed().size());
        break;
    case Switchover::State::Whole:
        return;
    }
    AppMessageBox(text, MB_OK | MB_ICONWARNING);
}

} // namespace

bool RecoverInstallation(const QString& programFolder)
{
    LocalTree tree(programFolder);
    // A handheld's own folder: what the desktop program switched in over
    // the device and did not finish.
    Switchover handheld = HandheldSwitchover(tree);
    bool recovered = true;
    // This rollback takes no lock, and its failure is only remembered, so the desktop side is
    // still checked.
    if (handheld.Interrupted() && !handheld.RollBackInterrupted()) {
        TellRecoveryTrouble(programFolder, handheld);
        recovered = false;
    }
    const QString update = UpdateFolderName(programFolder);
    // Without an update folder there is no switchover to check and no place for a lock file.
    if (!QFileInfo(programFolder + update).isDir())
        return recovered;
    Switchover switchover = InstallationSwitchover(tree, programFolder);
    InstallationLock switching(programFolder, InstallationLock::Kind::Switch);
    // Lock is taken only when a switch was interrupted, and it waits for any switch in progress; a
    // failure to lock counts as trouble.
    if (switchover.Interrupted() && (!switching.Lock() || !switchover.RollBackInterrupted())) {
        TellRecoveryTrouble(programFolder, switchover);
        return false;
    }
    // Released before the updater lock is tried, so a switch can start again.
    switching.Unlock();
    // What a running updater is writing is its own.
    InstallationLock updater(programFolder, InstallationLock::Kind::Updater);
    // When an updater holds its lock, its staging and fetch files are left as they are.
    if (updater.TryLock()) {
        switchover.ClearLeftovers();
        for (const QString& fetch : {kFetch, kFetch + QStringLiteral(".notes")})
            if (tree.Exists(update + u'/' + fetch))
                tree.Remove(update + u'/' + fetch);
    }
    // When the desktop side is fine, the result is whatever the handheld rollback gave.
    return recovered;
}

} // namespace vm
