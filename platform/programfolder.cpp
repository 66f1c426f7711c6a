/*
 * Resolves the program folder and case-insensitive paths below it. ProgramFolder tries, in turn, a
 * test override set by ProgramFolderScope, a folder named in the environment variable, and the
 * running program's own location. ProgramFile then walks a relative path level by level through
 * FindEntryNoCase. Only the override can change, and the mutex guards it; the other answers are
 * computed once per process.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace vm {
namespace {

QMutex g_programFolderMutex;
QString g_override;

QString WithSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

QString ProgramFolder()
{
    {
        QMutexLocker lock(&g_programFolderMutex);
        if (!g_override.isEmpty())
            return g_override;
    }
    // Read once, so later changes to the variable are not seen. A value that names no existing
    // folder is ignored.
    static const QString named = [] {
        const QString folder = qEnvironmentVariable(kProgramFolderVariable);
        return !folder.isEmpty() && QFileInfo(folder).isDir() ? WithSlash(QDir(folder).absolutePath()) : QString();
    }();
    if (!named.isEmpty())
        return named;
    // Before the application object exists, this branch answers and nothing is cached. The
    // language-build check applies only once an application object exists.
    if (!QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    static const QString own = ProgramFolderOf(QCoreApplication::applicationFilePath());
    return own;
}

QString ProgramFolderOf(const QString& programFile)
{
    const QFileInfo file(programFile);
    const QDir codeFolder = file.absoluteDir();
    QDir language = codeFolder;
    // For ".../language/de/prog", the folder above "language" is taken only when it holds an entry
    // named "prog" in any case that is a file.
    if (language.cdUp() && language.dirName().compare(QLatin1String("language"), Qt::CaseInsensitive) == 0) {
        QDir top = language;
        // A folder named "language" somewhere else is not the builds' folder.
        const QString folder = top.cdUp() ? WithSlash(top.absolutePath()) : QString();
        const QString base = folder.isEmpty() ? QString() : FindEntryNoCase(folder, file.fileName());
        if (!base.isEmpty() && QFileInfo(folder + base).isFile())
            return folder;
    }
    return WithSlash(codeFolder.absolutePath());
}

QString FindEntryNoCase(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return {};
    if (QFileInfo::exists(folder + name))
        return name;
    // The exact spelling is tried first, so a listing is made only on a miss. When several case
    // variants exist, the first one listed wins.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

QString ProgramFile(const QString& relativePath)
{
    QString path = ProgramFolder();
    const QStringList levels = relativePath.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const QString found = FindEntryNoCase(path, levels[i]);
        // A level that is not found is kept as given. The levels after it are then looked for
        // under a missing folder, so they stay as given too.
        path += found.isEmpty() ? levels[i] : found;
        if (i + 1 < levels.size())
            path += u'/';
    }
    return path;
}

ProgramFolderScope::ProgramFolderScope(const QString& folder)
{
    QMutexLocker lock(&g_programFolderMutex);
    m_old = g_override;
    g_override = WithSlash(folder);
}

ProgramFolderScope::~ProgramFolderScope()
{
    QMutexLocker lock(&g_programFolderMutex);
    // Restores the value seen at construction, so nested scopes unwind correctly only when they
    // end in reverse order.
    g_override = m_old;
}

} // namespace vm

// ProgramFile adds no slash after the last level, so one is added here. An existing "Update" keeps
// its spelling.
QString GetUpdateFolder() { return vm::ProgramFile(QStringLiteral("update")) + u'/'; }
