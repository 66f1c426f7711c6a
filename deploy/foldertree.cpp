#include "deploy/foldertree.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace vm {
namespace {

QString WithSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool LStat(const QString& path, struct stat& st)
{
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool RemoveFolder(const QString& path) { return ::rmdir(QFile::encodeName(path).constData()) == 0; }

} // namespace

bool ClearReadOnly(const QString& path)
{
    struct stat st {};
    if (!LStat(path, st) || S_ISLNK(st.st_mode))
        return false;
    if (st.st_mode & S_IWUSR)
        return true;
    return ::chmod(QFile::encodeName(path).constData(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

void DeleteFileOnly(const QString& path)
{
    struct stat st {};
    if (LStat(path, st) && !S_ISDIR(st.st_mode))
        ::unlink(QFile::encodeName(path).constData());
}

namespace {

void DeleteTreeBelow(const QString& base, const QString& relative, TreeTop top,
                     const std::function<bool(const QString&)>& keep)
{
    const QString folder = base + relative;
    for (const QString& name : Entries(folder)) {
        const QString path = folder + name;
        struct stat st {};
        if (!LStat(path, st))
            continue;
        if (S_ISDIR(st.st_mode)) {
            ClearReadOnly(path);
            DeleteTreeBelow(base, relative + name + u'/', TreeTop::Remove, keep);
        } else if (!keep || !keep(relative + name)) {
            ClearReadOnly(path);
            ::unlink(QFile::encodeName(path).constData());
        }
    }
    // A folder still holding what is kept is not empty and stays.
    if (top == TreeTop::Remove)
        RemoveFolder(folder.chopped(1).isEmpty() ? folder : folder.chopped(1));
}

} // namespace

void DeleteFolderTree(const QString& folder, TreeTop top, const std::function<bool(const QString&)>& keep)
{
    DeleteTreeBelow(WithSeparator(folder), QString(), top, keep);
}

void RemoveEmptyFolderTree(const QString& folder, TreeTop top, const std::function<bool()>& keepGoing)
{
    if (keepGoing && !keepGoing())
        return;
    const QString base = WithSeparator(folder);
    for (const QString& name : Entries(base)) {
        const QString path = base + name;
        struct stat st {};
        if (!LStat(path, st))
            continue;
        ClearReadOnly(path);
        if (S_ISDIR(st.st_mode))
            RemoveEmptyFolderTree(path, TreeTop::Remove, keepGoing);
    }
    if (top == TreeTop::Remove)
        RemoveFolder(base.chopped(1).isEmpty() ? base : base.chopped(1));
}

} // namespace vm
