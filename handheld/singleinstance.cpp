#include "handheld/singleinstance.h"

#include "framework/seams.h"
#include "platform/programwindows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace handheld {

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
    m_lock = std::make_unique<QLockFile>(QDir(m_lockFolder).filePath(LockName(m_programPath)));
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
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
