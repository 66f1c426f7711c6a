/*
 * Implements minizip's file functions on a POSIX descriptor that is either opened from the path or
 * duplicated from the caller's. ZipFileCallbacks::Open creates the one Stream a ZipFileAccess may
 * hold and records it in m_stream. Read, Seek and Tell work on the stream's own position, relative
 * to its origin, and Close frees the stream. Reads shorter than a block go through four
 * least-recently-used 16 KiB blocks aligned to absolute file offsets, while longer reads go
 * straight to the file. ReadAt shares that stream and cache without moving the stream's position.
 */
#include "deploy/zipfileaccess.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

namespace {
constexpr std::size_t kBlockSize = 16384;
constexpr int kBlockCount = 4; // central directory, local headers and data each keep a block warm
} // namespace

struct ZipFileAccess::Stream {
    int fd = -1;
    bool seekable = false;
    bool error = false;
    // A descriptor opened from the path starts at 0, since the file has just been opened.
    std::int64_t origin = 0;   // file offset at open; positions are relative to it
    std::int64_t position = 0;
    // Stamped into a block on each use, so the block with the lowest stamp is the one evicted.
    std::uint64_t clock = 0;

    struct Block {
        // -1 marks a block that holds nothing.
        std::int64_t start = -1;
        std::size_t length = 0;
        std::uint64_t used = 0;
        std::array<unsigned char, kBlockSize> bytes;
    };
    std::array<Block, kBlockCount> blocks;

    // Reads at an absolute offset, retrying short and interrupted reads.
    std::size_t ReadRaw(std::int64_t offset, void* buffer, std::size_t size)
    {
        std::size_t done = 0;
        while (done < size) {
            // A stream that cannot seek ignores offset and reads on from the descriptor's current
            // position.
            const ssize_t n = seekable ? ::pread(fd, static_cast<char*>(buffer) + done, size - done, offset + done)
                                       : ::read(fd, static_cast<char*>(buffer) + done, size - done);
            if (n < 0) {
                // An interrupted read is retried; any other error sets the flag that minizip
                // queries through Error.
                if (errno == EINTR)
                    continue;
                error = true;
                break;
            }
            // At end of file the short count is returned.
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    const Block* Load(std::int64_t start)
    {
        // A hit refreshes the block's stamp. A miss refills the least recently used block, and
        // blocks never used carry stamp 0.
        Block* victim = &blocks[0];
        for (Block& b : blocks) {
            if (b.start == start) {
                b.used = ++clock;
                return &b;
            }
            if (b.used < victim->used)
                victim = &b;
        }
        victim->start = -1;
        // A block near the end of the file, or one cut short by an error, keeps only the length
        // actually read.
        victim->length = ReadRaw(start, victim->bytes.data(), kBlockSize);
        victim->start = start;
        victim->used = ++clock;
        return victim;
    }

    std::size_t Read(std::int64_t pos, void* buffer, std::size_t size)
    {
        if (!seekable)
            return ReadRaw(0, buffer, size);
        // A request of a whole block or more bypasses the cache.
        if (size >= kBlockSize)
            return ReadRaw(origin + pos, buffer, size);
        auto* out = static_cast<unsigned char*>(buffer);
        std::size_t done = 0;
        while (done < size) {
            const std::int64_t at = origin + pos + std::int64_t(done);
            // With origin 0, pos 20000 and size 100, at is 20000, which lies in the block starting
            // at 16384, at offset 3616.
            const std::int64_t start = at - at % std::int64_t(kBlockSize);
            const Block* b = Load(start);
            const std::size_t offset = std::size_t(at - start);
            // Past the data a block holds, which is the end of the file, the read stops short.
            if (offset >= b->length)
                break;
            const std::size_t n = std::min(size - done, b->length - offset);
            std::memcpy(out + done, b->bytes.data() + offset, n);
            done += n;
        }
        return done;
    }
};

struct ZipFileCallbacks {
    static voidpf Open(voidpf opaque, const void* filename, int mode)
    {
        auto* self = static_cast<ZipFileAccess*>(opaque);
        const QString* path = static_cast<const QString*>(filename);
        // Only one read-only stream per object is allowed, and the path must be nonempty and free
        // of NUL.
        if (!path || self->m_stream || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ
            || path->isEmpty() || path->contains(QChar(0)))
            return nullptr;
        const bool given = self->m_descriptor >= 0;
        // The copy is close-on-exec and shares the caller's file offset, but closing it leaves the
        // caller's descriptor open.
        const int fd = given ? ::fcntl(self->m_descriptor, F_DUPFD_CLOEXEC, 0)
                             : ::open(QFile::encodeName(*path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        auto* s = new ZipFileAccess::Stream;
        s->fd = fd;
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        // A failing lseek, as on a pipe, marks the stream as unable to seek.
        s->seekable = at >= 0;
        // A copied descriptor shares the caller's position; its file starts at 0.
        s->origin = s->seekable && !given ? at : 0;
        self->m_stream = s;
        return s;
    }

    static uLong Read(voidpf, voidpf stream, void* buf, uLong size)
    {
        auto* s = static_cast<ZipFileAccess::Stream*>(stream);
        // The position advances by what was actually read, short reads included.
        const std::size_t n = s->Read(s->position, buf, size);
        s->position += std::int64_t(n);
        return uLong(n);
    }

    // The archive is only read, so a write reports nothing written.
    static uLong Write(voidpf, voidpf, const void*, uLong) { return 0; }

    static ZPOS64_T Tell(voidpf, voidpf stream)
    {
        auto* s = static_cast<ZipFileAccess::Stream*>(stream);
        // On a stream that cannot seek, -1 tells minizip the position is unknown.
        return s->seekable ? ZPOS64_T(s->position) : ZPOS64_T(-1);
    }

    static long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
    {
        auto* s = static_cast<ZipFileAccess::Stream*>(stream);
        if (!s->seekable)
            return -1;
        // Minizip hands relative moves over as unsigned; they may be negative.
        const auto delta = static_cast<std::int64_t>(offset);
        std::int64_t target = 0;
        switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            target = delta;
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            target = s->position + delta;
            break;
        case ZLIB_FILEFUNC_SEEK_END: {
            struct stat st {};
            if (::fstat(s->fd, &st) != 0)
                return -1;
            // The end is measured from the file's size minus the origin, so the position stays
            // relative to the origin.
            target = std::int64_t(st.st_size) - s->origin + delta;
            break;
        }
        default:
            return -1;
        }
        // A negative target is refused. A target past the end is accepted, and later reads there
        // return 0 bytes.
        if (target < 0)
            return -1;
        s->position = target;
        return 0;
    }

    static int Close(voidpf opaque, voidpf stream)
    {
        auto* self = static_cast<ZipFileAccess*>(opaque);
        auto* s = static_cast<ZipFileAccess::Stream*>(stream);
        const int rc = ::close(s->fd);
        // m_stream is cleared only for its own stream, so the destructor does not close it a
        // second time.
        if (self->m_stream == s)
            self->m_stream = nullptr;
        delete s;
        return rc == 0 ? 0 : -1;
    }

    static int Error(voidpf, voidpf stream) { return static_cast<ZipFileAccess::Stream*>(stream)->error ? 1 : 0; }
};

ZipFileAccess::ZipFileAccess()
{
    m_functions.zopen64_file = &ZipFileCallbacks::Open;
    m_functions.zread_file = &ZipFileCallbacks::Read;
    m_functions.zwrite_file = &ZipFileCallbacks::Write;
    m_functions.ztell64_file = &ZipFileCallbacks::Tell;
    m_functions.zseek64_file = &ZipFileCallbacks::Seek;
    m_functions.zclose_file = &ZipFileCallbacks::Close;
    m_functions.zerror_file = &ZipFileCallbacks::Error;
    // opaque is how the static callbacks reach this object.
    m_functions.opaque = this;
}

ZipFileAccess::~ZipFileAccess()
{
    // Closes a stream that minizip left open.
    if (m_stream)
        ZipFileCallbacks::Close(this, m_stream);
}

bool ZipFileAccess::ReadAt(std::uint64_t position, void* buffer, std::size_t size)
{
    // Fails without a seekable stream or for a position beyond INT64_MAX; a short read also counts
    // as failure.
    if (!m_stream || !m_stream->seekable || position > std::uint64_t(INT64_MAX))
        return false;
    return m_stream->Read(std::int64_t(position), buffer, size) == size;
}

} // namespace vm
