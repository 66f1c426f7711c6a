#include "deploy/installation.h"

#include "deploy/localtree.h"
#include "deploy/packagepaths.h"
#include "deploy/switchover.h"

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

} // namespace

InstallationLock::InstallationLock(const InstallationPaths& paths, Kind kind)
    : m_path(paths.UpdateFolder()
             + (kind == Kind::Updater ? QStringLiteral(".lock.updater") : QStringLiteral(".lock.switch")))
{
}

InstallationLock::~InstallationLock() { Unlock(); }

bool InstallationLock::TryLock() { return Take(LOCK_EX | LOCK_NB); }

bool InstallationLock::Lock() { return Take(LOCK_EX); }

bool InstallationLock::Take(int operation)
{
    if (m_fd < 0)
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return false;
    int r = 0;
    while ((r = ::flock(m_fd, operation)) != 0 && errno == EINTR) {
    }
    return r == 0;
}

void InstallationLock::Unlock()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

Switchover InstallationSwitchover(TreeOps& tree, const InstallationPaths& paths)
{
    const QString& update = paths.UpdateFolderName();
    return Switchover(tree, update + u'/' + kStage, update + u'/' + kAside);
}

bool RecoverInstallation(const InstallationPaths& paths)
{
    const QString& update = paths.UpdateFolderName();
    if (!QFileInfo(paths.ProgramFolder() + update).isDir())
        return true;
    LocalTree tree(paths.ProgramFolder());
    Switchover switchover = InstallationSwitchover(tree, paths);
    InstallationLock switching(paths, InstallationLock::Kind::Switch);
    if (switchover.Interrupted() && (!switching.Lock() || !switchover.RollBackInterrupted()))
        return false;
    switching.Unlock();
    // What a running updater is writing is its own.
    InstallationLock updater(paths, InstallationLock::Kind::Updater);
    if (updater.TryLock()) {
        switchover.ClearLeftovers();
        for (const QString& fetch : {kFetch, kFetch + QStringLiteral(".notes")})
            if (tree.Exists(update + u'/' + fetch))
                tree.Remove(update + u'/' + fetch);
    }
    return true;
}

} // namespace vm
