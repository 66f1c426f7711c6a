#include "handheld/singleinstance.h"

#include "framework/seams.h"
#include "platform/filebytes.h"
#include "platform/programwindows.h"

#include <QCoreApplication>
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

// Whether a lock that reads as one names another program than the one this
// program's locks name. Such a lock stays as long as that program runs, and
// would hold every start of this one.
bool IsLockOfAnotherProgram(const QString& path)
{
    qint64 pid = 0;
    QString appname;
    return QLockFile(path).getLockInfo(&pid, nullptr, &appname) && !appname.isEmpty()
           && appname != QCoreApplication::applicationName();
}

// A lock that cannot be read, past the moment a starting program needs to
// write one, is left from a crash or put there: it is removed so that this
// start takes the lock. So is, at once, one that can never be this
// program's lock: a folder, or the lock of another program. Returns false
// when there is such a lock and it could not be removed.
bool ClearUnusableLock(const QString& path)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return true;
    if (S_ISDIR(st.st_mode))
        return QDir(path).removeRecursively();
    if (IsReadableLock(path))
        return !IsLockOfAnotherProgram(path) || ::unlink(name.constData()) == 0;
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - qint64(st.st_mtim.tv_sec) * 1000
                       - st.st_mtim.tv_nsec / 1000000;
    if (age >= 0 && age < SingleInstance::kUnreadableStaleMs)
        return true;
    return ::unlink(name.constData()) == 0;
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

bool SingleInstance::IsInstanceWindow(const InstanceWindow& w, const QString& programPath, qint64 lockHolder)
{
    static const QStringList kIgnored{QStringLiteral("shfind"), QStringLiteral("static"),
                                      QStringLiteral("CursorWindow")};
    if (w.programPath.compare(programPath, Qt::CaseInsensitive) != 0 && !(lockHolder > 0 && w.processId == lockHolder))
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
    bool unusable = false;
    const auto tryLock = [&] {
        if (!ClearUnusableLock(path)) {
            // No lock of this program and not removable: nothing guards this
            // start, and waiting would not change that.
            unusable = true;
            return false;
        }
        if (QFileInfo::exists(path) && !IsReadableLock(path))
            return false;
        m_lock = std::make_unique<QLockFile>(path);
        m_lock->setStaleLockTime(0);
        return m_lock->tryLock(0);
    };
    if (tryLock())
        return Outcome::First;
    if (unusable)
        return Outcome::StartAnyway;

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The process that holds the lock, where it reads as a lock.
        qint64 holder = 0;
        if (IsReadableLock(path))
            QLockFile(path).getLockInfo(&holder, nullptr, nullptr);
        const std::vector<InstanceWindow> windows = listWindows ? listWindows() : RegisteredInstanceWindows();
        for (const InstanceWindow& w : windows)
            if (IsInstanceWindow(w, m_programPath, holder)) {
                if (w.bringForward)
                    w.bringForward();
                m_lock.reset();
                return Outcome::OtherBroughtForward;
            }
        vm::Sleeper::Current().Sleep(kPauseMs);
        if (tryLock())
            return Outcome::First;
        if (unusable)
            return Outcome::StartAnyway;
    }
    return Outcome::StartAnyway;
}

std::vector<InstanceWindow> RegisteredInstanceWindows()
{
    std::vector<InstanceWindow> windows;
    for (const vm::ProgramWindowInfo& info : vm::EnumProgramWindows()) {
        InstanceWindow w;
        w.programPath = ProcessProgramPath(info.processId);
        w.processId = info.processId;
        w.className = info.className;
        // Dialogs and message boxes belong to the main window.
        w.owned = info.className != QLatin1String(vm::kFrameWindowClass);
        w.bringForward = [info] { vm::PostWindowMessage(info, kBringForwardMessage); };
        windows.push_back(std::move(w));
    }
    return windows;
}

QString ProcessProgramPath(qint64 processId)
{
    char target[4096];
    const QByteArray link = QStringLiteral("/proc/%1/exe").arg(processId).toLatin1();
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    if (n <= 0 || size_t(n) >= sizeof target)
        return {};
    QString path = QFile::decodeName(QByteArray(target, n));
    // The system's mark of a file no longer there.
    static const QString kDeleted = QStringLiteral(" (deleted)");
    if (path.endsWith(kDeleted))
        path.chop(kDeleted.size());
    return path;
}

} // namespace handheld
