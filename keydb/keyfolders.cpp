#include "keydb/keyfolders.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace vm {
namespace {

QString WithSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

FolderEntry::Kind KindOf(int dirFd, const char* name, unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return FolderEntry::Folder;
    case DT_REG:
        return FolderEntry::File;
    case DT_UNKNOWN:
        break;
    default:
        return FolderEntry::Other;  // links, devices, pipes, sockets
    }
    // Some file systems do not fill in the type: ask without following links.
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return FolderEntry::Other;
    if (S_ISDIR(st.st_mode))
        return FolderEntry::Folder;
    if (S_ISREG(st.st_mode))
        return FolderEntry::File;
    return FolderEntry::Other;
}

bool IsDotOrDotDot(const char* n)
{
    return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

} // namespace

QString ResolveDataFolder(const QString& folder, const QString& name)
{
    const QString base = WithSlash(folder);
    if (QFileInfo(base + name).isDir())
        return base + name + u'/';
    for (const FolderEntry& e : ListFolder(base))
        if (e.kind == FolderEntry::Folder && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return base + e.name + u'/';
    return base + name + u'/';
}

std::vector<FolderEntry> ListFolder(const QString& folder)
{
    std::vector<FolderEntry> entries;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return entries;
    const int fd = dirfd(dir);
    while (const dirent* d = readdir(dir)) {
        if (IsDotOrDotDot(d->d_name))
            continue;
        entries.push_back({QFile::decodeName(d->d_name), KindOf(fd, d->d_name, d->d_type)});
    }
    closedir(dir);
    return entries;
}

bool FolderHasEntries(const QString& folder)
{
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    bool any = false;
    while (const dirent* d = readdir(dir)) {
        if (!IsDotOrDotDot(d->d_name)) {
            any = true;
            break;
        }
    }
    closedir(dir);
    return any;
}

bool IsAcceptableEntryName(const QString& name, const QString& suffix)
{
    if (name.trimmed().isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return QFile::encodeName(name + suffix).size() <= NAME_MAX;
}

QString EntryNameNoCase(const QString& folder, const QString& name)
{
    const QString found = FindEntryNoCase(WithSlash(folder), name);
    return found.isEmpty() ? name : found;
}

QString FolderOfPath(const QString& path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString LastPathPart(const QString& path)
{
    QString p = path;
    while (p.endsWith(u'/'))
        p.chop(1);
    return p.mid(p.lastIndexOf(u'/') + 1);
}

} // namespace vm
