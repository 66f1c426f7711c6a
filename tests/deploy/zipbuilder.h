#pragma once
// Builds small ZIP archives byte by byte, for fixtures no archiver would
// write: damaged headers, wrong sizes, odd extra fields, encrypted entries.

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

namespace ziptest {

std::uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second);

struct Entry {
    QByteArray name;  // stored bytes
    QByteArray data;  // content before compression
    int method = 8;   // 8 is deflated; any other method stores the bytes as they are
    int host = 3;     // high byte of "version made by"
    std::uint32_t externalAttributes = 0100644u << 16;
    std::uint32_t dosDateTime = DosDateTime(2021, 6, 15, 10, 20, 30);
    std::uint16_t flags = 0;
    QByteArray localExtra;
    QByteArray centralExtra;
    std::optional<std::uint32_t> declaredSize; // uncompressed size written in both headers
    std::optional<std::uint32_t> crc;          // checksum written in both headers
    std::optional<QByteArray> password;        // traditional encryption with a fixed header
};

struct Archive {
    QByteArray bytes;
    QList<qsizetype> localHeaders; // offset of each entry's local header
    QList<qsizetype> data;         // offset of each entry's data (after any encryption header)
    qsizetype centralDirectory = 0;
};

Archive Build(const QList<Entry>& entries);

// A "UT" extra block: flags, then the times given, in order.
QByteArray UtBlock(std::uint8_t flags, const QList<std::int32_t>& times, int declaredLength = -1);

} // namespace ziptest
