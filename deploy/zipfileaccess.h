#pragma once
// The file access minizip reads an archive through: opened by a wide path
// name, read through a small block cache so that minizip's many two- and
// four-byte header reads do not each cost a system call.

#include <QString>

#include <minizip/ioapi.h>

#include <cstddef>
#include <cstdint>

namespace vm {

class ZipFileAccess {
public:
    ZipFileAccess();
    ~ZipFileAccess();
    ZipFileAccess(const ZipFileAccess&) = delete;
    ZipFileAccess& operator=(const ZipFileAccess&) = delete;

    // Pass these to unzOpen2_64 with a pointer to the QString path.
    zlib_filefunc64_def* Functions() { return &m_functions; }

    // Reads a file the caller has open instead of opening the path: a copy
    // of the descriptor, read from the file's start. The caller keeps its own.
    void UseDescriptor(int fd) { m_descriptor = fd; }

    // Reads from the open archive beside minizip (positions relative to the
    // origin, as minizip sees them). Minizip positions the file before each
    // of its reads, so this does not disturb it.
    bool ReadAt(std::uint64_t position, void* buffer, std::size_t size);

    struct Stream;

private:
    friend struct ZipFileCallbacks;
    zlib_filefunc64_def m_functions{};
    Stream* m_stream = nullptr; // the one file this object opened, until minizip closes it
    int m_descriptor = -1;
};

} // namespace vm
