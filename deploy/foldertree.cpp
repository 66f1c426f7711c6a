/*
 * Deletes, empties and lists folder trees while staying on one volume. Each public function first
 * stats the starting folder for its device; if that fails, nothing happens. The walk then recurses
 * with paths relative to the start, each ending in "/". Every entry is looked at with lstat, so a
 * link is handled as itself and never entered, and any entry whose st_dev differs from the start's
 * is skipped. DeleteTreeBelow unlinks files and tries to remove each folder, RemoveEmptyBelow
 * removes only folders, and ListFilesBelow only collects names.
 */
#include "deploy/foldertree.h"

#include <QDir>
#include <QFile>

#include <optional>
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
    // Hidden and system entries are included so that nothing is left behind to keep a folder from
    // being removed; "." and ".." are excluded.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// rmdir fails on a folder that still holds anything. The failure is ignored, which is how folders
// holding kept files stay.
bool RemoveFolder(const QString& path) { return ::rmdir(QFile::encodeName(path).constData()) == 0; }

} // namespace

bool ClearReadOnly(const QString& path)
{
    struct stat st {};
    // lstat makes a link report itself, and links are refused.
    if (!LStat(path, st) || S_ISLNK(st.st_mode))
        return false;
    if (st.st_mode & S_IWUSR)
        return true;
    // The 07777 mask keeps the permission and special bits and only adds owner write: 0444 becomes
    // 0644.
    return ::chmod(QFile::encodeName(path).constData(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

void DeleteFileOnly(const QString& path)
{
    struct stat st {};
    // A failed lstat means nothing is there; a folder is never unlinked.
    if (LStat(path, st) && !S_ISDIR(st.st_mode))
        ::unlink(QFile::encodeName(path).constData());
}

namespace {

// The device of the folder a clean-up starts from: a volume mounted below
// it is another card or disk, and nothing on it is touched.
std::optional<dev_t> VolumeOf(const QString& folder)
{
    struct stat st {};
    // Plain stat follows a link given as the starting folder, so its target's volume is the one
    // compared.
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

void DeleteTreeBelow(const QString& base, const QString& relative, TreeTop top,
                     const std::function<bool(const QString&)>& keep, dev_t volume)
{
    const QString folder = base + relative;
    for (const QString& name : Entries(folder)) {
        const QString path = folder + name;
        struct stat st {};
        // An entry gone since the listing, or one on another volume, is passed over.
        if (!LStat(path, st) || st.st_dev != volume)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // The folder is made writable first, because removing its entries needs write access
            // to the folder itself.
            ClearReadOnly(path);
            DeleteTreeBelow(base, relative + name + u'/', TreeTop::Remove, keep, volume);
        } else if (!keep || !keep(relative + name)) {
            ClearReadOnly(path);
            ::unlink(QFile::encodeName(path).constData());
        }
    }
    // A folder still holding what is kept is not empty and stays.
    if (top == TreeTop::Remove)
        RemoveFolder(folder.chopped(1).isEmpty() ? folder : folder.chopped(1));
}

void RemoveEmptyBelow(const QString& folder, TreeTop top, const std::function<bool()>& keepGoing, dev_t volume)
{
    // A no stops this folder's walk before its entries. The callers still try rmdir on their own
    // folders, which succeeds only where those folders are already empty.
    if (keepGoing && !keepGoing())
        return;
    const QString base = WithSeparator(folder);
    for (const QString& name : Entries(base)) {
        const QString path = base + name;
        struct stat st {};
        if (!LStat(path, st) || st.st_dev != volume)
            continue;
        // Files lose the read-only attribute too, though none is removed.
        ClearReadOnly(path);
        if (S_ISDIR(st.st_mode))
            RemoveEmptyBelow(path, TreeTop::Remove, keepGoing, volume);
    }
    if (top == TreeTop::Remove)
        RemoveFolder(base.chopped(1).isEmpty() ? base : base.chopped(1));
}

void ListFilesBelow(const QString& base, const QString& relative, const std::function<bool(const QString&)>& skip,
                    dev_t volume, QStringList& files)
{
    for (const QString& name : Entries(base + relative)) {
        const QString path = relative + name;
        struct stat st {};
        // skip is asked before lstat with a path such as "sub", so a skipped folder is never
        // walked.
        if ((skip && skip(path)) || !LStat(base + path, st) || st.st_dev != volume)
            continue;
        if (S_ISDIR(st.st_mode))
            ListFilesBelow(base, path + u'/', skip, volume, files);
        else
            files << path;
    }
}

} // namespace

void DeleteFolderTree(const QString& folder, TreeTop top, const std::function<bool(const QString&)>& keep)
{
    // The trailing separator is added only after the volume has been taken from the folder as
    // given.
    if (const std::optional<dev_t> volume = VolumeOf(folder))
        DeleteTreeBelow(WithSeparator(folder), QString(), top, keep, *volume);
}

void RemoveEmptyFolderTree(const QString& folder, TreeTop top, const std::function<bool()>& keepGoing)
{
    if (const std::optional<dev_t> volume = VolumeOf(folder))
        RemoveEmptyBelow(folder, top, keepGoing, *volume);
}

QStringList FilesBelow(const QString& folder, const std::function<bool(const QString&)>& skip)
{
    QStringList files;
    if (const std::optional<dev_t> volume = VolumeOf(folder))
        ListFilesBelow(WithSeparator(folder), QString(), skip, *volume, files);
    return files;
}

} // namespace vm
