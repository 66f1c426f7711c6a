#pragma once
// Result codes and the entry record of the ZIP extraction layer.

#include <cstdint>

// 0 on success, otherwise one of the codes below.
using ZipResult = std::uint32_t;

constexpr ZipResult ZIP_OK = 0;
constexpr ZipResult ZIP_ERR_OPEN = 0x200;           // archive or target cannot be opened or created
constexpr ZipResult ZIP_ERR_WRITE = 0x400;          // writing the target failed
constexpr ZipResult ZIP_ERR_HEADER = 0x700;         // damaged entry header
constexpr ZipResult ZIP_ERR_READ = 0x800;           // archive cannot be positioned or read
constexpr ZipResult ZIP_ERR_PASSWORD = 0x1000;      // encrypted entry, password does not match
constexpr ZipResult ZIP_ERR_ARGUMENT = 0x10000;     // bad handle, index, name or path
constexpr ZipResult ZIP_STOPPED = 0x20000;          // the caller's stop ended the extraction
constexpr ZipResult ZIP_ERR_HANDLE_KIND = 0x80000;  // not an extraction handle
constexpr ZipResult ZIP_ERR_ALREADY_OPEN = 0x1000000;
constexpr ZipResult ZIP_ERR_DATA = 0x5000000;       // decompression failed or data damaged

// Whether a result means the archive is damaged at that entry (rather than
// the target refusing it).
constexpr bool ZipResultIsDamage(ZipResult r)
{
    return r == ZIP_ERR_HEADER || r == ZIP_ERR_READ || r == ZIP_ERR_PASSWORD || r == ZIP_ERR_DATA;
}

// Windows file-attribute bits as the record carries them.
constexpr std::uint32_t ZIP_ATTR_READONLY = 0x01;
constexpr std::uint32_t ZIP_ATTR_HIDDEN = 0x02;
constexpr std::uint32_t ZIP_ATTR_SYSTEM = 0x04;
constexpr std::uint32_t ZIP_ATTR_DIRECTORY = 0x10;
constexpr std::uint32_t ZIP_ATTR_ARCHIVE = 0x20;

constexpr int ZIP_MAX_PATH = 260;

// One entry of an archive. Times are Windows file times: 100-ns units since
// 1601-01-01 UTC; 0 means unknown.
struct ZipItemInfo {
    std::int32_t index;        // entry number; for index -1 the number of entries
    char16_t name[ZIP_MAX_PATH]; // stored name, separators as stored, zero-terminated
    std::uint32_t attributes;
    std::uint64_t accessTime;
    std::uint64_t creationTime;
    std::uint64_t modificationTime;
    std::uint32_t compressedSize;
    std::uint32_t uncompressedSize;
    // The system that made the entry (high byte of "version made by"):
    // 0, 7, 11 and 14 keep DOS attributes, the others a Unix mode.
    std::uint32_t hostSystem;
};
