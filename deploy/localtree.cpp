#include "deploy/localtree.h"

#include "deploy/targetvolume.h"
#include "deploy/ziptarget.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {
namespace {

// The folder holding the path's last level, and that level's name.
bool OpenParent(const QString& root, const QString& path, bool create, ZipFolder& folder, QByteArray& name)
{
    QStringList levels = SplitZipPath(path);
    if (levels.isEmpty())
        return false;
    name = QFile::encodeName(levels.takeLast());
    return ZipFolder::Open(root, levels, create, folder) == ZipPathResult::Ok;
}

bool RemoveAt(int dirFd, const char* name)
{
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirFd, name, 0) == 0;
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray child(entry->d_name);
        if (child != "." && child != "..")
            ok = RemoveAt(::dirfd(dir), child.constData()) && ok;
    }
    ::closedir(dir);
    return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 && ok;
}

} // namespace

LocalTree::LocalTree(const QString& root, const PinnedVolume* volume)
    : m_root(root.endsWith(u'/') ? root : root + u'/'), m_volume(volume)
{
}

bool LocalTree::OnVolume() const { return !m_volume || m_volume->StillThere(); }

bool LocalTree::Exists(const QString& path)
{
    ZipFolder folder;
    QByteArray name;
    struct stat st {};
    return OnVolume() && OpenParent(m_root, path, false, folder, name)
        && ::fstatat(folder.Descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool LocalTree::MakeFolder(const QString& path)
{
    ZipFolder folder;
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
    if (::fstatat(toFolder.Descriptor(), toName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return false;
    return ::renameat(fromFolder.Descriptor(), fromName.constData(), toFolder.Descriptor(), toName.constData()) == 0;
}

bool LocalTree::Remove(const QString& path)
{
    ZipFolder folder;
    QByteArray name;
    return OnVolume() && OpenParent(m_root, path, false, folder, name)
        && RemoveAt(folder.Descriptor(), name.constData());
}

bool LocalTree::WriteFile(const QString& path, const QByteArray& bytes)
{
    ZipFolder folder;
    QByteArray name;
    if (!OnVolume() || !OpenParent(m_root, path, false, folder, name))
        return false;
    const QByteArray temp = name + ".tmp";
    const int fd = ::openat(folder.Descriptor(), temp.constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n <= 0 && errno != EINTR)
            break;
        done += n > 0 ? n : 0;
    }
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed
        || ::renameat(folder.Descriptor(), temp.constData(), folder.Descriptor(), name.constData()) != 0) {
        ::unlinkat(folder.Descriptor(), temp.constData(), 0);
        return false;
    }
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
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace vm
