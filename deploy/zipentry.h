#pragma once
// What the extraction layer reads out of an entry's headers: attributes,
// times, names and the check of the traditional encryption header.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

namespace vm {

// Windows attribute bits from the external attributes and the host system
// (high byte of "version made by").
std::uint32_t ZipEntryAttributes(std::uint32_t versionMadeBy, std::uint32_t externalAttributes);

// Whether a host system (high byte of "version made by") keeps DOS
// attributes (DOS, NTFS, VFAT, ...) rather than a Unix mode.
bool IsDosZipHost(std::uint32_t host);

// The execute bits (owner, group, other) of the Unix mode an entry from a
// Unix-like host stores; none from a DOS-like host. Set-user-id, set-group-id
// and sticky bits never pass.
std::uint32_t ZipEntryExecuteBits(std::uint32_t versionMadeBy, std::uint32_t externalAttributes);

// DOS date (high 16 bits) and time (low 16 bits) taken as local time; 0 for
// a date or time the calendar does not hold.
std::uint64_t DosTimeToFileTime(std::uint32_t dosDateTime);
std::uint64_t UnixTimeToFileTime(std::int64_t seconds);

struct ZipTimes {
    std::uint64_t access = 0;
    std::uint64_t creation = 0;
    std::uint64_t modification = 0;
};

// Walks a local extra field; the first "UT" block replaces the times it
// carries. A time is read only when its four bytes lie inside the block.
void ApplyExtendedTimestamp(const unsigned char* field, std::size_t length, ZipTimes& times);

// Stored names are UTF-8 when the entry says so, else in the ANSI code page.
QString DecodeZipName(const QByteArray& bytes, bool utf8);

// A destination name that could leave the base folder: rooted, with a drive,
// with a ".." component ("/" and "\" both separate), or holding a NUL.
bool IsUnsafeZipName(const QString& name);

// Whether the password turns the 12-byte encryption header into the check
// byte the entry expects.
bool ZipPasswordMatches(const std::string& password, const unsigned char header[12],
                        unsigned char checkByte);

} // namespace vm
