/*
 * Carries out the switch's file operations on a folder of this computer: each call turns its path
 * into the open folder holding the last level (OpenParent) and acts on that level by name through
 * the *at calls, without following a link there. Every call first checks OnVolume, so once the
 * root has left a pinned volume each call does nothing and reports failure (or, for Inside, true).
 * Removals compare each entry's device with RootVolume and stop at any other device. WriteFile
 * writes a sibling file and renames it, so a reader sees either the old bytes or the new ones.
 */
#include "deploy/localtree.h"

#include "deploy/targetvolume.h"
#include "deploy/ziptarget.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {
namespace {

// A level of a path below the root: a name, never the folder itself or
// the one above it.
bool IsLevelName(const QString& level) { return !level.isEmpty() && level != u"." && level != u".."; }

// The folder holding the path's last level, and that level's name.
bool OpenParent(const QString& root, const QString& path, bool create, ZipFolder& folder, QByteArray& name)
{
    // A path with no levels, or with any empty, "." or ".." level, is refused, so it cannot leave
    // the root; "a/../b" gives false.
    QStringList levels = SplitZipPath(path);
    if (levels.isEmpty() || !std::all_of(levels.cbegin(), levels.cend(), IsLevelName))
        return false;
    // The levels left are the folders to open, made when create is set; the last one is returned
    // as a name.
    name = QFile::encodeName(levels.takeLast());
    return ZipFolder::Open(root, levels, create, folder) == ZipPathResult::Ok;
}

// Removes the entry and everything below it, as far as it lies on the
// volume given: a volume mounted below is left alone.
bool RemoveAt(int dirFd, const char* name, dev_t volume)
{
    struct stat st {};
    // Read without following a link, so a link is removed itself and never what it points to; an
    // entry already gone counts as removed.
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    // A volume mounted below is left in place and the removal fails, so its folder above also
    // stays.
    if (st.st_dev != volume)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirFd, name, 0) == 0;
    // O_NOFOLLOW refuses a link put in place of the folder since the fstatat above.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // On success the stream owns fd and closedir closes it; only on failure is it closed here.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray child(entry->d_name);
        if (child != "." && child != "..")
            ok = RemoveAt(::dirfd(dir), child.constData(), volume) && ok;
    }
    ::closedir(dir);
    // The folder goes last, once empty; a child left behind makes this fail too.
    return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 && ok;
}

} // namespace

// The root always ends in "/", so "" names the root itself and a relative path is simply appended.
LocalTree::LocalTree(const QString& root, const PinnedVolume* volume)
    : m_root(root.endsWith(u'/') ? root : root + u'/'), m_volume(volume)
{
}

// A tree without a pinned volume is always taken to be on it.
bool LocalTree::OnVolume() const { return !m_volume || m_volume->StillThere(); }

bool LocalTree::Exists(const QString& path)
{
    ZipFolder folder;
    QByteArray name;
    struct stat st {};
    // True for anything at the last level, a link or a folder included.
    return OnVolume() && OpenParent(m_root, path, false, folder, name)
        && ::fstatat(folder.Descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool LocalTree::MakeFolder(const QString& path)
{
    ZipFolder folder;
    // Every missing level is made, so "a/b/c" makes a, a/b and a/b/c.
    return OnVolume() && ZipFolder::Open(m_root, SplitZipPath(path), true, folder) == ZipPathResult::Ok;
}

bool LocalTree::Rename(const QString& from, const QString& to)
{
    ZipFolder fromFolder, toFolder;
    QByteArray fromName, toName;
    struct stat st {};
    if (!OnVolume() || !OpenParent(m_root, from, false, fromFolder, fromName)
        || !OpenParent(m_root, to, false, toFolder, toName))
        return false;
    // Only a target known to be absent (ENOENT) lets the rename go on; an existing target or a
    // failed check refuses it. RenameOver replaces instead.
    if (::fstatat(toFolder.Descriptor(), toName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return false;
    return ::renameat(fromFolder.Descriptor(), fromName.constData(), toFolder.Descriptor(), toName.constData()) == 0;
}

bool LocalTree::Remove(const QString& path)
{
    ZipFolder folder;
    QByteArray name;
    // The device is read before anything is opened; a root that cannot be read removes nothing.
    const std::optional<dev_t> volume = RootVolume();
    return volume && OnVolume() && OpenParent(m_root, path, false, folder, name)
        && RemoveAt(folder.Descriptor(), name.constData(), *volume);
}

bool LocalTree::RemoveFile(const QString& path)
{
    ZipFolder folder;
    QByteArray name;
    const std::optional<dev_t> volume = RootVolume();
    if (!volume || !OnVolume())
        return false;
    // No folder on the way (or none this tree may enter): no file there either.
    if (!OpenParent(m_root, path, false, folder, name))
        return true;
    struct stat st {};
    if (::fstatat(folder.Descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    // A folder is never removed here, nor a file on another volume.
    if (S_ISDIR(st.st_mode) || st.st_dev != *volume)
        return false;
    return ::unlinkat(folder.Descriptor(), name.constData(), 0) == 0;
}

// Reports whether every level on the way is a real folder on the root's volume: a link, or a level
// on another device, gives false; a missing level, or a file on the way, gives true, since nothing
// can lie below it.
bool LocalTree::Inside(const QString& path)
{
    // Nothing can be reached on a volume that is gone.
    const std::optional<dev_t> volume = RootVolume();
    if (!volume || !OnVolume())
        return true;
    QStringList levels = SplitZipPath(path);
    if (levels.isEmpty() || !std::all_of(levels.cbegin(), levels.cend(), IsLevelName))
        return false;
    const QString last = levels.takeLast();
    ZipFolder folder;
    if (ZipFolder::OpenBase(m_root, folder) != ZipPathResult::Ok)
        return false;
    for (const QString& level : std::as_const(levels)) {
        struct stat st {};
        const QByteArray name = QFile::encodeName(level);
        if (::fstatat(folder.Descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        if (S_ISLNK(st.st_mode) || st.st_dev != *volume)
            return false;
        if (!S_ISDIR(st.st_mode))
            return true; // nothing can lie below a file
        ZipFolder next;
        if (folder.OpenBelow(level, false, next) != ZipPathResult::Ok)
            return false;
        folder = std::move(next);
    }
    struct stat st {};
    if (::fstatat(folder.Descriptor(), QFile::encodeName(last).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    // The last level is checked only for its device, so a link there passes when the link itself
    // lies on the root's volume.
    return st.st_dev == *volume;
}

std::optional<dev_t> LocalTree::RootVolume() const
{
    struct stat st {};
    // stat follows a link at the root itself, so this is the device the root's contents lie on.
    if (::stat(QFile::encodeName(m_root).constData(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

bool LocalTree::WriteFile(const QString& path, const QByteArray& bytes)
{
    ZipFolder folder;
    QByteArray name;
    if (!OnVolume() || !OpenParent(m_root, path, false, folder, name))
        return false;
    // "journal" is written as "journal.tmp"; O_TRUNC discards a leftover from a write cut short.
    const QByteArray temp = name + ".tmp";
    const int fd = ::openat(folder.Descriptor(), temp.constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        // An interrupted write is retried; any other failure, or a write of nothing, ends the
        // loop, and done short of the size makes the write fail.
        if (n <= 0 && errno != EINTR)
            break;
        done += n > 0 ? n : 0;
    }
    // The bytes reach the disk before the rename, so the name never points at unwritten data.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed
        || ::renameat(folder.Descriptor(), temp.constData(), folder.Descriptor(), name.constData()) != 0) {
        ::unlinkat(folder.Descriptor(), temp.constData(), 0);
        return false;
    }
    // Syncing the folder makes the rename itself durable.
    return ::fsync(folder.Descriptor()) == 0;
}

std::optional<QByteArray> LocalTree::ReadFile(const QString& path)
{
    ZipFolder folder;
    QByteArray name;
    if (!OnVolume() || !OpenParent(m_root, path, false, folder, name))
        return std::nullopt;
    const int fd = ::openat(folder.Descriptor(), name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    ssize_t n = 0;
    // Reads to the end in 64 KiB pieces, retrying on EINTR; n is below zero afterwards only on a
    // read error.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            bytes.append(buffer, n);
    ::close(fd);
    if (n < 0)
        return std::nullopt;
    return bytes;
}

bool LocalTree::Link(const QString& from, const QString& to)
{
    ZipFolder fromFolder, toFolder;
    QByteArray fromName, toName;
    // linkat fails when the target exists, so nothing is replaced.
    return OnVolume() && OpenParent(m_root, from, false, fromFolder, fromName)
        && OpenParent(m_root, to, false, toFolder, toName)
        && ::linkat(fromFolder.Descriptor(), fromName.constData(), toFolder.Descriptor(), toName.constData(), 0) == 0;
}

bool LocalTree::RenameOver(const QString& from, const QString& to)
{
    ZipFolder fromFolder, toFolder;
    QByteArray fromName, toName;
    return OnVolume() && OpenParent(m_root, from, false, fromFolder, fromName)
        && OpenParent(m_root, to, false, toFolder, toName)
        && ::renameat(fromFolder.Descriptor(), fromName.constData(), toFolder.Descriptor(), toName.constData()) == 0;
}

bool LocalTree::Sync()
{
    if (!OnVolume())
        return false;
    const int fd = ::open(QFile::encodeName(m_root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // syncfs flushes the whole file system the root lies on, not only this tree.
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace vm
