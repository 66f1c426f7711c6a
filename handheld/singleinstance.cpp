#include "handheld/singleinstance.h"

#include "framework/seams.h"
#include "platform/filebytes.h"
#include "platform/programwindows.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <sys/stat.h>
#include <unistd.h>

namespace handheld {
namespace {

// A lock file is a few short lines; anything longer is not one.
constexpr qint64 kMaxLockBytes = 4096;

// Whether the lock file is one a running program wrote: a plain small file
// whose first line is a process number. Read without blocking, so that a
// pipe or a huge file in its place costs nothing.
bool IsReadableLock(const QString& path)
{
    QByteArray bytes;
    if (vm::ReadPlainFile(path, kMaxLockBytes, bytes) != vm::FileRead::Ok)
        return false;
    bool ok = false;
    const qint64 pid = bytes.left(bytes.indexOf('\n')).trimmed().toLongLong(&ok);
    return bytes.contains('\n') && ok && pid > 0;
}

// A lock that cannot be read, past the moment a starting program needs to
// write one, is left from a crash or put there: it is removed so that this
// start takes the lock. Returns false when there is such a lock and it
// could not be removed.
bool ClearUnreadableLock(const QString& path)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0 || IsReadableLock(path))
        return true;
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - qint64(st.st_mtim.tv_sec) * 1000
                       - st.st_mtim.tv_nsec / 1000000;
    if (age >= 0 && age < SingleInstance::kUnreadableStaleMs)
        return true;
    return ::unlink(name.constData()) == 0 || (S_ISDIR(st.st_mode) && ::rmdir(name.constData()) == 0);
}

} // namespace

SingleInstance::SingleInstance(QString programPath, QString lockFolder)
    : m_programPath(std::move(programPath)), m_lockFolder(std::move(lockFolder))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::LockName(const QString& programPath)
{
    // The path itself is the name; hashed, since it holds separators.
    const QByteArray hash = QCryptographicHash::hash(programPath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("tolvik5-") + QString::fromLatin1(hash.left(16)) + QStringLiteral(".lock");
}

bool SingleInstance::IsInstanceWindow(const InstanceWindow& w, const QString& programPath)
{
    static const QStringList kIgnored{QStringLiteral("shfind"), QStringLiteral("static"),
                                      QStringLiteral("CursorWindow")};
    if (w.programPath.compare(programPath, Qt::CaseInsensitive) != 0)
        return false;
    if (!w.visible || w.child || w.toolWindow || w.owned)
        return false;
    return !kIgnored.contains(w.className, Qt::CaseInsensitive);
}

SingleInstance::Outcome SingleInstance::Start()
{
    QDir().mkpath(m_lockFolder);
    const QString path = QDir(m_lockFolder).filePath(LockName(m_programPath));
    // The lock file's own reading would wait on a pipe or read a huge file
    // whole: only a lock that reads as one is handed to it.
    const auto tryLock = [&] {
        if (!ClearUnreadableLock(path) || (QFileInfo::exists(path) && !IsReadableLock(path)))
            return false;
        m_lock = std::make_unique<QLockFile>(path);
        m_lock->setStaleLockTime(0);
        return m_lock->tryLock(0);
    };
    if (tryLock())
        return Outcome::First;

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::vector<InstanceWindow> windows = listWindows ? listWindows() : RegisteredInstanceWindows();
        for (const InstanceWindow& w : windows)
            if (IsInstanceWindow(w, m_programPath)) {
                if (w.bringForward)
                    w.bringForward();
                m_lock.reset();
                return Outcome::OtherBroughtForward;
            }
        vm::Sleeper::Current().Sleep(kPauseMs);
        if (tryLock())
            return Outcome::First;
    }
    return Outcome::StartAnyway;
}

std::vector<InstanceWindow> RegisteredInstanceWindows()
{
    std::vector<InstanceWindow> windows;
    for (const vm::ProgramWindowInfo& info : vm::EnumProgramWindows()) {
        InstanceWindow w;
        w.programPath = QFileInfo(QStringLiteral("/proc/%1/exe").arg(info.processId)).symLinkTarget();
        w.className = QStringLiteral("frame");
        w.bringForward = [info] { vm::PostWindowMessage(info, kBringForwardMessage); };
        windows.push_back(std::move(w));
    }
    return windows;
}

} // namespace handheld
