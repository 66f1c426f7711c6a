/*
 * Helpers for a zip entry's stored fields: host-dependent attributes and execute bits, DOS and
 * Unix times turned into 100-nanosecond ticks since 1601, the extended-timestamp extra field, name
 * decoding, a path-safety test and the traditional password check against an entry's 12-byte
 * encryption header.
 */
#include "deploy/zipentry.h"

#include "platform/ansicodec.h"

#include <QDateTime>

#include <zlib.h>

#include <algorithm>

namespace vm {
namespace {

constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr std::uint64_t kTicksPerSecond = 10000000ULL;

std::uint32_t Le16(const unsigned char* p) { return p[0] | (std::uint32_t(p[1]) << 8); }

std::int32_t LeInt32(const unsigned char* p)
{
    return static_cast<std::int32_t>(p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                                     | (std::uint32_t(p[3]) << 24));
}

} // namespace

bool IsDosZipHost(std::uint32_t host) { return host == 0 || host == 7 || host == 11 || host == 14; }

std::uint32_t ZipEntryExecuteBits(std::uint32_t versionMadeBy, std::uint32_t externalAttributes)
{
    // Only other hosts yield execute bits: owner, group and other execute bits of the Unix mode in
    // the upper 16 bits.
    if (IsDosZipHost((versionMadeBy >> 8) & 0xff))
        return 0;
    return (externalAttributes >> 16) & 0111;
}

std::uint32_t ZipEntryAttributes(std::uint32_t versionMadeBy, std::uint32_t externalAttributes)
{
    const std::uint32_t host = (versionMadeBy >> 8) & 0xff;
    if (IsDosZipHost(host))
        return externalAttributes & 0x37;
    // Other hosts keep a Unix mode in the high 16 bits.
    std::uint32_t attributes = 0x20;
    if (externalAttributes & (1u << 30))
        attributes |= 0x10;
    if (!(externalAttributes & (1u << 23)))
        attributes |= 0x01;
    return attributes;
}

std::uint64_t UnixTimeToFileTime(std::int64_t seconds)
{
    // Unix second 0 gives 11644473600 times ten million ticks.
    return static_cast<std::uint64_t>(seconds + kSecondsFrom1601To1970) * kTicksPerSecond;
}

std::uint64_t DosTimeToFileTime(std::uint32_t dosDateTime)
{
    // The date sits in the high 16 bits (years from 1980, month, day), the time in the low 16
    // (hour, minute, seconds halved), so odd seconds cannot be stored.
    const std::uint32_t date = dosDateTime >> 16;
    const std::uint32_t time = dosDateTime & 0xffff;
    const QDate d(int(date >> 9) + 1980, int((date >> 5) & 15), int(date & 31));
    const QTime t(int((time >> 11) & 31), int((time >> 5) & 63), int(time & 31) * 2);
    // Impossible fields, such as month 0 or a seconds field of 31 (62 seconds), give 0.
    if (!d.isValid() || !t.isValid())
        return 0;
    const QDateTime local(d, t, Qt::LocalTime);
    if (!local.isValid())
        return 0;
    return UnixTimeToFileTime(local.toSecsSinceEpoch());
}

void ApplyExtendedTimestamp(const unsigned char* field, std::size_t length, ZipTimes& times)
{
    std::size_t pos = 0;
    // Walks records of a 2-byte id and 2-byte little-endian size, stopping at the first "UT"
    // record; its end is clamped to length, so a size claiming more is read only as far as the
    // field goes.
    while (pos + 4 < length) {
        const std::size_t size = Le16(field + pos + 2);
        const std::size_t begin = pos + 4;
        if (field[pos] == 'U' && field[pos + 1] == 'T') {
            const std::size_t end = std::min(begin + size, length);
            if (begin >= end)
                return;
            // The flags say which of modification, access and creation follow, in that order, each
            // a signed 32-bit second count; one that does not fit stops reading, keeping those
            // already set.
            const unsigned flags = field[begin];
            std::size_t p = begin + 1;
            std::uint64_t* targets[3] = {&times.modification, &times.access, &times.creation};
            for (int bit = 0; bit < 3; ++bit) {
                if (!(flags & (1u << bit)))
                    continue;
                if (p + 4 > end)
                    return;
                *targets[bit] = UnixTimeToFileTime(LeInt32(field + p));
                p += 4;
            }
            return;
        }
        pos = begin + size;
    }
}

QString DecodeZipName(const QByteArray& bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes) : AnsiCodec::Decode(bytes);
}

bool IsUnsafeZipName(const QString& name)
{
    // "a/../b" is refused for its ".." part between slashes of either kind, "a..b" is not; a
    // leading slash or a ':' second character is refused too.
    if (name.contains(QChar(0)))
        return true;
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return true;
    if (name.size() >= 2 && name.at(1) == u':')
        return true;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name.at(i) == u'/' || name.at(i) == u'\\') {
            if (QStringView(name).mid(start, i - start) == u"..")
                return true;
            start = i + 1;
        }
    }
    return false;
}

bool ZipPasswordMatches(const std::string& password, const unsigned char header[12],
                        unsigned char checkByte)
{
    // Traditional PKWARE encryption: three keys stirred by CRC-32 steps.
    const z_crc_t* table = get_crc_table();
    std::uint32_t keys[3] = {305419896u, 591751049u, 878082192u};
    auto crcStep = [table](std::uint32_t c, unsigned b) { return table[(c ^ b) & 0xff] ^ (c >> 8); };
    auto update = [&](unsigned c) {
        keys[0] = crcStep(keys[0], c);
        keys[1] = (keys[1] + (keys[0] & 0xff)) * 134775813u + 1;
        keys[2] = crcStep(keys[2], keys[1] >> 24);
    };
    for (unsigned char c : password)
        update(c);
    // All 12 header bytes are decrypted and fed back into the keys; only the last one is compared
    // with checkByte.
    unsigned plain = 0;
    for (int i = 0; i < 12; ++i) {
        const std::uint32_t temp = (keys[2] & 0xffff) | 2;
        plain = (header[i] ^ ((temp * (temp ^ 1)) >> 8)) & 0xff;
        update(plain);
    }
    return plain == checkByte;
}

} // namespace vm
