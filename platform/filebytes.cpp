#include "platform/filebytes.h"

#include "platform/filenames.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {
namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool Fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Reads until size bytes are in or the file ends; -1 on an error.
qint64 ReadFully(int fd, char* into, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, into + done, std::size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

FileRead ReadOpenFile(int fd, qint64 limit, QByteArray& out)
{
    // Key files are a few kilobytes: one read takes them whole, and a read
    // that comes back short is the end of the file. Only a file that fills
    // the first read is asked its size, so that one larger than the limit
    // (or no plain file at all) is refused before more of it is read.
    constexpr qint64 kFirstRead = 64 * 1024;
    const qint64 first = std::min(kFirstRead, limit + 1);
    out.resize(qsizetype(first));
    ssize_t n = 0;
    do {
        n = ::read(fd, out.data(), std::size_t(first));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        out.resize(0);
        return FileRead::Failed;
    }
    if (n < first) {
        // Nothing at all may also be a pipe or a device: only a file is read.
        struct stat st {};
        if (n == 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            out.resize(0);
            return FileRead::Failed;
        }
        out.resize(qsizetype(n));
        return FileRead::Ok;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.resize(0);
        return FileRead::Failed;
    }
    if (st.st_size > limit) {
        out = QByteArray();
        return FileRead::TooLarge;
    }
    // One byte more than the size says shows a file that grew meanwhile.
    qint64 want = std::max<qint64>(qint64(st.st_size) + 1 - first, 1);
    for (;;) {
        const qint64 have = out.size();
        out.resize(qsizetype(have + want));
        const qint64 got = ReadFully(fd, out.data() + have, want);
        if (got < 0) {
            out.resize(0);
            return FileRead::Failed;
        }
        out.resize(qsizetype(have + got));
        if (out.size() > limit) {
            out = QByteArray();
            return FileRead::TooLarge;
        }
        if (got < want)
            return FileRead::Ok;
        want = kFirstRead;
    }
}

// The file a save goes to: a link is written through to its target.
QByteArray SaveTarget(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

bool WriteAll(int fd, const char* p, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= n;
    }
    return true;
}

} // namespace

FileRead ReadWholeFileAt(int folderFd, const char* name, qint64 limit, QByteArray& out)
{
    // Never blocks on a pipe; anything but a plain file fails below.
    const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        out.resize(0);
        return FileRead::Failed;
    }
    const FileRead result = ReadOpenFile(fd, limit, out);
    ::close(fd);
    return result;
}

FileRead ReadWholeFile(const QString& path, qint64 limit, QByteArray& out)
{
    return ReadWholeFileAt(AT_FDCWD, FileNameToBytes(path).constData(), limit, out);
}

namespace {

// Opens path without blocking and says whether it is a plain file; fd is
// open (to be closed by the caller) whenever it is not -1.
FileRead OpenPlainFile(const QString& path, int& fd, struct stat& st)
{
    fd = -1;
    const QByteArray name = FileNameToBytes(path);
    if (name.isEmpty() || name.contains('\0'))
        return FileRead::Missing;
    fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    if (::fstat(fd, &st) != 0)
        return FileRead::Failed;
    return S_ISREG(st.st_mode) ? FileRead::Ok : FileRead::NotAFile;
}

} // namespace

FileRead ProbePlainFile(const QString& path)
{
    int fd = -1;
    struct stat st {};
    const FileRead result = OpenPlainFile(path, fd, st);
    if (fd >= 0)
        ::close(fd);
    return result;
}

FileRead ReadPlainFile(const QString& path, qint64 limit, QByteArray& out)
{
    out = QByteArray();
    int fd = -1;
    struct stat st {};
    FileRead result = OpenPlainFile(path, fd, st);
    if (fd < 0)
        return result;
    if (result == FileRead::Ok && st.st_size > limit)
        result = FileRead::TooLarge;
    if (result == FileRead::Ok) {
        // The size may change under us: read one byte more than the size
        // says, then on in blocks, never past the limit.
        qint64 want = qint64(st.st_size) + 1;
        for (;;) {
            const qint64 have = out.size();
            out.resize(qsizetype(have + want));
            const qint64 got = ReadFully(fd, out.data() + have, want);
            if (got < 0) {
                result = FileRead::Failed;
                break;
            }
            out.resize(qsizetype(have + got));
            if (out.size() > limit) {
                result = FileRead::TooLarge;
                break;
            }
            if (got < want)
                break;
            want = std::min<qint64>(64 * 1024, limit + 1 - out.size());
        }
    }
    ::close(fd);
    if (result != FileRead::Ok)
        out = QByteArray();
    return result;
}

bool ReplaceFileContents(const QString& path, QByteArrayView bytes, QString* error)
{
    const QByteArray requested = FileNameToBytes(path);
    if (requested.isEmpty() || requested.contains('\0'))
        return Fail(error, Reason(ENOENT));
    const QByteArray target = SaveTarget(requested);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    if (name.isEmpty())
        return Fail(error, Reason(EISDIR));

    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && (S_ISDIR(existing.st_mode) || ::access(target.constData(), W_OK) != 0))
        return Fail(error, Reason(S_ISDIR(existing.st_mode) ? EISDIR : EACCES));

    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return Fail(error, Reason(errno));
    // Until its permissions are set, no one else may read the new file.
    const mode_t mode = exists ? 0600 : 0666;
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = '.' + name.left(64) + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd = ::openat(dirFd, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int e = errno;
        ::close(dirFd);
        return Fail(error, Reason(e));
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    int e = ok ? 0 : errno;
    if (ok && exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        ok = false;
        e = errno;
    }
    if (ok && ::fsync(fd) != 0 && errno != EINVAL) {
        ok = false;
        e = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && ::renameat(dirFd, temp.constData(), dirFd, name.constData()) != 0) {
        ok = false;
        e = errno;
    }
    if (ok)
        ::fsync(dirFd);
    else
        ::unlinkat(dirFd, temp.constData(), 0);
    ::close(dirFd);
    return ok ? true : Fail(error, Reason(e));
}

} // namespace vm
