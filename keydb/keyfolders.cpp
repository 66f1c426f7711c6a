/*
 * Folder and file work on POSIX paths: listing a folder's entries with their kind, finding data
 * folders whatever their letter case, removing, creating and copying entries, comparing file
 * identity and checking new entry names. Paths are QStrings turned into bytes by FileNameToBytes
 * before each system call. Folder paths handed back end in '/'.
 */
#include "keydb/keyfolders.h"

#include "platform/filebytes.h"
#include "platform/filenames.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {
namespace {

QString WithSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// Uses the type readdir gives, or asks fstatat relative to the open folder when it gives none;
// links are never followed, so a link to a folder counts as Other.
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

// Tries the exact name first, then the first listed folder whose name matches ignoring case, and
// otherwise returns the exact name even if it does not exist. Example: folder "/opt/app" with only
// "Model" present and name "model" gives "/opt/app/Model/".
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

// A folder that cannot be opened gives an empty list, the same as an empty folder; entries come in
// readdir's order.
std::vector<FolderEntry> ListFolder(const QString& folder)
{
    std::vector<FolderEntry> entries;
    DIR* dir = opendir(FileNameToBytes(folder).constData());
    if (!dir)
        return entries;
    const int fd = dirfd(dir);
    while (const dirent* d = readdir(dir)) {
        if (IsDotOrDotDot(d->d_name))
            continue;
        entries.push_back({FileNameFromBytes(d->d_name), KindOf(fd, d->d_name, d->d_type)});
    }
    closedir(dir);
    return entries;
}

// False also when the folder cannot be opened.
bool FolderHasEntries(const QString& folder)
{
    DIR* dir = opendir(FileNameToBytes(folder).constData());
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

namespace {

// Trailing slashes are dropped, except for a lone "/", so "a/b//" becomes "a/b" and lstat, unlink
// and rmdir act on the entry itself.
QByteArray Bytes(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return FileNameToBytes(p);
}

} // namespace

// lstat, so a link whose target is gone still counts as existing.
bool EntryExists(const QString& path)
{
    struct stat st {};
    return ::lstat(Bytes(path).constData(), &st) == 0;
}

bool RemoveFile(const QString& path) { return ::unlink(Bytes(path).constData()) == 0; }

bool RemoveEmptyFolder(const QString& path) { return ::rmdir(Bytes(path).constData()) == 0; }

bool MakeFolderPath(const QString& path)
{
    const QByteArray bytes = Bytes(path);
    // The search starts at index 1 so a leading '/' makes no empty prefix; for "/a/b/c" this makes
    // "/a" and "/a/b", then "/a/b/c". Errors are ignored, since parts may already exist.
    for (qsizetype at = bytes.indexOf('/', 1); at >= 0; at = bytes.indexOf('/', at + 1))
        ::mkdir(bytes.left(at).constData(), 0777);
    ::mkdir(bytes.constData(), 0777);
    struct stat st {};
    // Success is judged only by the final stat.
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CopyToNewFile(const QString& from, const QString& to, qint64 limit)
{
    QByteArray data;
    if (ReadWholeFile(from, limit, data) != FileRead::Ok)
        return false;
    const QByteArray target = Bytes(to);
    // O_EXCL makes the call fail when the target exists, so no file is ever overwritten.
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, std::size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    const bool ok = ::close(fd) == 0 && done == data.size();
    // Removes the partly written target, which this call created.
    if (!ok)
        ::unlink(target.constData());
    return ok;
}

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(Bytes(a).constData(), &sa) == 0 && ::stat(Bytes(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // When either path cannot be stat'ed, the cleaned absolute paths are compared instead.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

bool IsAcceptableEntryName(const QString& name, const QString& suffix)
{
    if (name.trimmed().isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    // The limit applies to the name with its suffix, in bytes.
    return FileNameToBytes(name + suffix).size() <= NAME_MAX;
}

QString EntryNameNoCase(const QString& folder, const QString& name)
{
    const QString found = FindEntryNoCase(WithSlash(folder), name);
    return found.isEmpty() ? name : found;
}

// The folder keeps its '/': "a/b.key" gives "a/", and a path with no '/' gives an empty string.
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
