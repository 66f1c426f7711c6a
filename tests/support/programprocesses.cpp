/*
 * Tracks a test's separately started programs through /proc. It finds a process's program file
 * from its exe link, the processes running from a folder by matching that path, a process's
 * windows by filtering EnumProgramWindows, and lock waiters from /proc/locks. StartedPrograms
 * builds one environment in its constructor, and Start applies it to each QProcess it creates and
 * keeps. Its destructor kills those processes and then repeatedly kills anything still running
 * from the folder.
 */
#include "tests/support/programprocesses.h"

#include "language/languagebuilds.h"
#include "platform/programfolder.h"
#include "tests/support/otheruser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vm::test {
QString ProgramOf(qint64 pid)
{
    char target[4096];
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    // readlink does not add a terminator, and a result filling the whole buffer may be cut short,
    // so both that and failure give an empty path. Failure includes a process that has ended or
    // cannot be inspected.
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    if (n <= 0 || size_t(n) >= sizeof target)
        return {};
    QString path = QFile::decodeName(QByteArray(target, n));
    // The system appends " (deleted)", 10 characters, when the file is gone; it is removed so the
    // path still matches the folder.
    if (path.endsWith(QLatin1String(" (deleted)")))
        path.chop(10);
    return path;
}

std::vector<qint64> ProcessesRunningFrom(const QString& folder)
{
    // The trailing slash keeps "/a/b" from matching a program under "/a/bc".
    const QString root = QDir(folder).canonicalPath() + u'/';
    std::vector<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        // Only numeric /proc entries are processes.
        const qint64 pid = entry.toLongLong(&number);
        if (number && ProgramOf(pid).startsWith(root))
            pids.push_back(pid);
    }
    return pids;
}

std::vector<ProgramWindowInfo> WindowsOf(qint64 processId, const QString& className)
{
    std::vector<ProgramWindowInfo> windows;
    for (const ProgramWindowInfo& w : EnumProgramWindows())
        if (w.processId == processId && w.className == className)
            windows.push_back(w);
    return windows;
}

std::optional<ProgramWindowInfo> WindowOfProgramsIn(const QString& folder, const QString& className)
{
    // Returns the first matching window of the first process, in /proc's listing order, that shows
    // one.
    for (const qint64 pid : ProcessesRunningFrom(folder))
        for (const ProgramWindowInfo& w : WindowsOf(pid, className))
            return w;
    return std::nullopt;
}

bool WaitsForLock(qint64 processId, const QString& file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    // The inode is compared as decimal text, as /proc/locks writes it.
    const QByteArray inode = QByteArray::number(quint64(st.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    // "1: -> FLOCK  ADVISORY  WRITE 4321 08:01:5678 0 EOF": a request that
    // waits behind the lock above it, by process 4321 on inode 5678.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 7 || fields[1] != "->")
            continue;
        const QList<QByteArray> device = fields[6].split(':');
        // The last field is major:minor:inode; only the inode and the waiting process are
        // compared, not the device.
        if (fields[5].toLongLong() == processId && device.size() == 3 && device[2] == inode)
            return true;
    }
    return false;
}

StartedPrograms::StartedPrograms(QString folder, const QString& root) : m_folder(std::move(folder))
{
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", root + "/config");
    environment.insert("XDG_RUNTIME_DIR", root + "/run");
    environment.insert("HOME", root + "/run");
    // Without these two variables the programs start as if launched by the operator.
    environment.remove(QLatin1String(kProgramFolderVariable));
    environment.remove(QLatin1String(kLanguageSwitchVariable));
    workingFolder = root;
}

StartedPrograms::~StartedPrograms()
{
    // Own processes are killed first, waiting for each to finish before the folder-wide sweep.
    for (const auto& p : m_processes)
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished();
        }
    // Until none is left: a program may have started another meanwhile.
    for (std::vector<qint64> left; !(left = ProcessesRunningFrom(m_folder)).empty();)
        for (const qint64 pid : left)
            ::kill(pid_t(pid), SIGKILL);
}

QProcess& StartedPrograms::Start(const QString& program, const QStringList& arguments, bool otherUser)
{
    // Each QProcess is held by pointer, so the reference returned stays valid as the vector grows.
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(workingFolder);
    // The program's output and errors appear in the test's own output.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    if (otherUser)
        OtherUser::Start(*process, program, arguments);
    else
        process->start(program, arguments);
    m_processes.push_back(std::move(process));
    return *m_processes.back();
}

void GiveWriteBack(const QString& root)
{
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace vm::test
