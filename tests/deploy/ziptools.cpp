/*
 * Test helpers that run external programs, including a Python zipfile script that writes fixture
 * archives, and read and write files. They also list a folder tree as sorted relative paths, make
 * reproducible random bytes and pin TZ for a scope.
 */
#include "ziptools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <ctime>
#include <random>

namespace ziptest {

::testing::AssertionResult Run(const QString& program, const QStringList& arguments, const QString& workDir)
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    // Output is merged, so a failure message carries both stdout and stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted())
        return ::testing::AssertionFailure()
               << program.toStdString() << " is required (scripts/setup.sh installs it) but could not be started";
    // Waits with no time limit. A crash or any nonzero exit counts as failure.
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return ::testing::AssertionFailure() << program.toStdString() << " failed: " << p.readAll().toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MakePythonZip(const QString& archive, const QString& body,
                                         const QStringList& arguments)
{
    // With python3 -c, sys.argv[1] is the archive path and the extra arguments follow it.
    const QString script = QStringLiteral("import zipfile, os, sys, time\n"
                                          "args = sys.argv[2:]\n"
                                          "z = zipfile.ZipFile(sys.argv[1], 'w')\n")
                           + body + QStringLiteral("\nz.close()\n");
    return Run(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script, archive} + arguments);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // False when the file cannot be opened or the write comes up short.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Tree(const QString& folder)
{
    QStringList paths;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A symbolic link to a folder gets no trailing slash.
        paths.append(root.relativeFilePath(info.filePath()) + (info.isDir() && !info.isSymLink() ? "/" : ""));
    }
    paths.sort();
    return paths;
}

QByteArray NoiseBytes(int size, unsigned seed)
{
    // A fixed seed gives the same bytes for the same size and seed on every run.
    std::mt19937 gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(gen() & 0xff);
    return bytes;
}

// Records whether TZ was set at all, so the destructor can tell unset from empty. tzset makes the
// C library reread TZ.
TimeZoneScope::TimeZoneScope(const char* tz) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", tz);
    tzset();
}

TimeZoneScope::~TimeZoneScope()
{
    if (m_had)
        qputenv("TZ", m_old);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace ziptest
