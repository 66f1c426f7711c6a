/*
 * Places extracted files under a base folder without passing through links. ZipFolder descends a
 * relative path one open descriptor at a time, each level opened relative to the one before.
 * ZipTargetFile writes into such a folder in the order CheckTarget, Create, Write as often as
 * needed, then Commit, which names the finished file. Abandon, run by Create and by the
 * destructor, discards an unfinished one. The file borrows the folder's descriptor, so the folder
 * must stay open until Commit or Abandon.
 */
#include "deploy/ziptarget.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vm {
namespace {

constexpr std::int64_t kTargetSecondsFrom1601To1970 = 11644473600LL;

// File times count 100 ns steps from 1601. For 116444736012345678, the whole seconds are
// 11644473601; less the offset, tv_sec is 1. The remainder 2345678 times 100 gives tv_nsec
// 234567800. Zero becomes UTIME_OMIT, which leaves that time as it is.
timespec ToTimespec(std::uint64_t fileTime)
{
    timespec ts{};
    if (fileTime == 0) {
        ts.tv_nsec = UTIME_OMIT;
        return ts;
    }
    ts.tv_sec = static_cast<time_t>(std::int64_t(fileTime / 10000000ULL) - kTargetSecondsFrom1601To1970);
    ts.tv_nsec = static_cast<long>(fileTime % 10000000ULL) * 100;
    return ts;
}

// Tells a link at the name from other failures after an O_NOFOLLOW open fails.
bool IsLink(int dirFd, const QByteArray& name)
{
    struct stat st {};
    return ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

// The loop runs one past the end to flush the last part: "a//b\\c/" gives a, b, c.
QStringList SplitZipPath(const QString& path)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path.at(i) == u'/' || path.at(i) == u'\\') {
            if (i > start)
                parts.append(path.mid(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

ZipFolder::~ZipFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

ZipFolder::ZipFolder(ZipFolder&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

ZipFolder& ZipFolder::operator=(ZipFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

// Built in a local folder, so out stays untouched when a level fails; each move closes the level
// just left.
ZipPathResult ZipFolder::Open(const QString& base, const QStringList& levels, bool create, ZipFolder& out)
{
    ZipFolder folder;
    if (const ZipPathResult r = OpenBase(base, folder); r != ZipPathResult::Ok)
        return r;
    for (const QString& level : levels) {
        ZipFolder next;
        if (const ZipPathResult r = folder.OpenBelow(level, create, next); r != ZipPathResult::Ok)
            return r;
        folder = std::move(next);
    }
    out = std::move(folder);
    return ZipPathResult::Ok;
}

ZipPathResult ZipFolder::OpenBase(const QString& base, ZipFolder& out)
{
    // A NUL would end the encoded string early and open a shorter path.
    if (base.contains(QChar(0)))
        return ZipPathResult::Failed;
    ZipFolder folder;
    folder.m_fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.m_fd < 0)
        return ZipPathResult::Failed;
    out = std::move(folder);
    return ZipPathResult::Ok;
}

ZipPathResult ZipFolder::OpenBelow(const QString& level, bool create, ZipFolder& out) const
{
    if (level == u".." || m_fd < 0)
        return ZipPathResult::Failed;
    const QByteArray name = QFile::encodeName(level);
    // EEXIST is allowed here, but the O_NOFOLLOW open below then fails on a link, so only a real
    // folder is entered.
    if (create && ::mkdirat(m_fd, name.constData(), 0777) != 0 && errno != EEXIST)
        return ZipPathResult::Failed;
    const int fd = ::openat(m_fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return IsLink(m_fd, name) ? ZipPathResult::Link : ZipPathResult::Failed;
    ZipFolder folder;
    folder.m_fd = fd;
    out = std::move(folder);
    return ZipPathResult::Ok;
}

ZipFolder::Identity ZipFolder::Id() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return {};
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

ZipFolder::Identity ZipFolder::IdAt(const QByteArray& relativePath) const
{
    struct stat st {};
    if (m_fd < 0 || ::fstatat(m_fd, relativePath.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

ZipTargetFile::~ZipTargetFile() { Abandon(); }

ZipResult ZipTargetFile::CheckTarget(const ZipFolder& folder, const QString& fileName)
{
    if (fileName.isEmpty())
        return ZIP_ERR_OPEN;
    struct stat st {};
    // A missing target (ENOENT) may be created; any other stat failure refuses it.
    if (::fstatat(folder.Descriptor(), QFile::encodeName(fileName).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? ZIP_OK : ZIP_ERR_OPEN;
    if (S_ISLNK(st.st_mode))
        return ZIP_ERR_ARGUMENT;
    if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR))
        return ZIP_ERR_OPEN;
    return ZIP_OK;
}

ZipResult ZipTargetFile::Create(const ZipFolder& folder, const QString& fileName, bool readOnly,
                                std::uint32_t executeBits)
{
    // Drops an unfinished file left by an earlier Create on this object.
    Abandon();
    m_dirFd = folder.Descriptor();
    m_targetName = QFile::encodeName(fileName);
    // A new file may be written through the descriptor that created it, even
    // when its mode is read-only.
    const mode_t mode = (readOnly ? 0444 : 0666) | (executeBits & 0111);
    // Where the file system allows, the file has no name until it is whole:
    // nothing partial ever shows, and no second name is made and removed.
    if (CanLinkUnnamed()) {
        // Fails where the file system has no unnamed files; the named fallback then runs.
        m_fd = ::openat(m_dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (m_fd >= 0)
            return ZIP_OK;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_tempName = ".vmzip-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        // O_EXCL makes a clash fail with EEXIST, which tries a new random name, up to 16 times;
        // any other error stops.
        m_fd = ::openat(m_dirFd, m_tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd >= 0)
            return ZIP_OK;
        if (errno != EEXIST)
            break;
    }
    // Cleared so Abandon never unlinks a name this object did not make, such as the last one that
    // clashed.
    m_tempName.clear();
    return ZIP_ERR_OPEN;
}

bool ZipTargetFile::Write(const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

ZipResult ZipTargetFile::Commit(std::uint64_t accessTime, std::uint64_t modificationTime)
{
    const timespec times[2] = {ToTimespec(accessTime), ToTimespec(modificationTime)};
    ::futimens(m_fd, times);
    if (m_tempName.isEmpty()) {
        // Unnamed: it takes the target's name, or, when a file has that name,
        // a name beside it from which it replaces that file.
        if (LinkAs(m_targetName)) {
            // linkat refuses an existing name, so on success no target existed, and if close
            // fails, unlinking removes only this new file.
            const int rc = ::close(m_fd);
            m_fd = -1;
            if (rc == 0)
                return ZIP_OK;
            ::unlinkat(m_dirFd, m_targetName.constData(), 0);
            return ZIP_ERR_WRITE;
        }
        // errno comes from the last LinkAs, so only a name clash retries, under a new random name
        // beside the target.
        for (int attempt = 0; attempt < 16 && m_tempName.isEmpty() && errno == EEXIST; ++attempt) {
            const QByteArray temp = ".vmzip-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
            if (LinkAs(temp))
                m_tempName = temp;
        }
        if (m_tempName.isEmpty())
            return ZIP_ERR_OPEN;
    }
    // On failure the temporary name stays for Abandon to remove.
    const int rc = ::close(m_fd);
    m_fd = -1;
    if (rc != 0)
        return ZIP_ERR_WRITE;
    // renameat replaces an existing target in one step, so either the old file or the whole new
    // one is seen.
    if (::renameat(m_dirFd, m_tempName.constData(), m_dirFd, m_targetName.constData()) != 0)
        return ZIP_ERR_OPEN;
    m_tempName.clear();
    return ZIP_OK;
}

bool ZipTargetFile::CanLinkUnnamed()
{
    // Computed once; an unnamed file can only be linked through its /proc/self/fd entry.
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

bool ZipTargetFile::LinkAs(const QByteArray& name) const
{
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", m_fd);
    // AT_SYMLINK_FOLLOW links the open file that the /proc entry points to.
    return ::linkat(AT_FDCWD, path, m_dirFd, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

void ZipTargetFile::Abandon()
{
    // Closing an unnamed file discards it; a named temporary must also be unlinked.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.isEmpty()) {
        ::unlinkat(m_dirFd, m_tempName.constData(), 0);
        m_tempName.clear();
    }
}

} // namespace vm

bool CreateDirectoryPath(const QString& base, const QString& relativePath)
{
    const QStringList levels = vm::SplitZipPath(relativePath);
    // With no levels there is nothing to make, and base is not even opened.
    if (levels.isEmpty())
        return true;
    vm::ZipFolder folder;
    return vm::ZipFolder::Open(base, levels, true, folder) == vm::ZipPathResult::Ok;
}
