/*
 * Builds ZIP archives byte by byte from entry descriptions, so tests can shape every header field.
 * Build walks the entries in order. For each one it takes the data's CRC-32 or the one the entry
 * gives, deflates the data when the method is 8, and optionally encrypts it behind a 12-byte
 * header. It then appends the local header, name, local extra and payload to the archive bytes.
 * Central records pile up in a separate buffer, which is appended after the last entry and
 * followed by the end records. Every number is written little-endian through Put16 and Put32.
 */
#include "zipbuilder.h"

#include <zlib.h>

namespace ziptest {
namespace {

// Keeps only the low 16 bits, low byte first: 0x1234 appends 0x34 then 0x12.
void Put16(QByteArray& out, std::uint32_t v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// Low half first, so 0x12345678 appends 78 56 34 12.
void Put32(QByteArray& out, std::uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Negative window bits give raw deflate with no zlib header or trailer, as ZIP method 8 stores it.
// The buffer is at least deflateBound, so one Z_FINISH call completes, and the result is cut to
// total_out.
QByteArray Deflate(const QByteArray& data)
{
    z_stream s{};
    deflateInit2(&s, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))) + 16, Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

// The traditional PKWARE cipher, encrypting side.
class Cipher {
public:
    // The keys start at fixed values and are stepped once per password byte, so one password
    // always gives the same key stream.
    explicit Cipher(const QByteArray& password)
    {
        for (char c : password)
            Update(std::uint8_t(c));
    }
    // The key byte comes from the low 16 bits of the third key with bit 1 set. The keys then step
    // on the plain byte, so the 12-byte header and the payload must pass through one cipher
    // object, in that order.
    std::uint8_t Encrypt(std::uint8_t plain)
    {
        const std::uint32_t t = (m_keys[2] & 0xffff) | 2;
        const std::uint8_t out = plain ^ std::uint8_t((t * (t ^ 1)) >> 8);
        Update(plain);
        return out;
    }

private:
    // One step of CRC-32, using zlib's table.
    static std::uint32_t Crc(std::uint32_t c, std::uint8_t b) { return get_crc_table()[(c ^ b) & 0xff] ^ (c >> 8); }
    void Update(std::uint8_t c)
    {
        m_keys[0] = Crc(m_keys[0], c);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xff)) * 134775813u + 1;
        m_keys[2] = Crc(m_keys[2], std::uint8_t(m_keys[1] >> 24));
    }
    std::uint32_t m_keys[3] = {305419896u, 591751049u, 878082192u};
};

} // namespace

std::uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // For 2021-06-15 10:20:30, date = (41<<9)|(6<<5)|15 = 21199 and time = (10<<11)|(20<<5)|15 =
    // 21135. Seconds are halved, so odd seconds are lost.
    const std::uint32_t date = std::uint32_t(((year - 1980) << 9) | (month << 5) | day);
    const std::uint32_t time = std::uint32_t((hour << 11) | (minute << 5) | (second / 2));
    return (date << 16) | time;
}

// The data is the flag byte followed by each time as 32 bits. A negative declaredLength writes the
// real length: with two times that is 9. Any other value is written as given.
QByteArray UtBlock(std::uint8_t flags, const QList<std::int32_t>& times, int declaredLength)
{
    QByteArray data(1, char(flags));
    for (std::int32_t t : times)
        Put32(data, std::uint32_t(t));
    QByteArray block("UT");
    Put16(block, std::uint32_t(declaredLength < 0 ? data.size() : declaredLength));
    return block + data;
}

Archive Build(const QList<Entry>& entries)
{
    Archive archive;
    QByteArray central;
    for (const Entry& e : entries) {
        // A CRC given by the entry goes into both headers and into the encryption header's last
        // byte, whatever the data is.
        const std::uint32_t crc = e.crc.value_or(
            std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), uInt(e.data.size()))));
        // Any method other than 8 stores the bytes unchanged.
        QByteArray payload = e.method == 8 ? Deflate(e.data) : e.data;
        std::uint16_t flags = e.flags;
        qsizetype headerLength = 0;
        if (e.password) {
            flags |= 1;
            Cipher cipher(*e.password);
            QByteArray encrypted;
            // The last byte is the CRC's high byte, which readers check after decrypting the
            // header. The first eleven are fixed, so the output repeats from run to run.
            const char header[12] = {'\x11', '\x22', '\x33', '\x44', '\x55', '\x66', '\x77', '\x08', '\x19', '\x2a', '\x3b', char(crc >> 24)};
            for (char c : header)
                encrypted.append(char(cipher.Encrypt(std::uint8_t(c))));
            for (char c : payload)
                encrypted.append(char(cipher.Encrypt(std::uint8_t(c))));
            payload = encrypted;
            headerLength = 12;
        }
        // The uncompressed size comes from the original data, not the payload, unless declaredSize
        // overrides it.
        const std::uint32_t size = e.declaredSize.value_or(std::uint32_t(e.data.size()));

        // Captures payload after encryption, so the compressed size written includes the 12 header
        // bytes.
        auto common = [&](QByteArray& out) {
            Put16(out, 20); // version needed
            Put16(out, flags);
            Put16(out, std::uint32_t(e.method));
            Put32(out, e.dosDateTime);
            Put32(out, crc);
            Put32(out, std::uint32_t(payload.size()));
            Put32(out, size);
            Put16(out, std::uint32_t(e.name.size()));
        };
        const qsizetype offset = archive.bytes.size();
        archive.localHeaders.append(offset);
        Put32(archive.bytes, 0x04034b50);
        common(archive.bytes);
        Put16(archive.bytes, std::uint32_t(e.localExtra.size()));
        archive.bytes += e.name + e.localExtra;
        // Points past the encryption header, at the compressed bytes themselves.
        archive.data.append(archive.bytes.size() + headerLength);
        archive.bytes += payload;

        Put32(central, 0x02014b50);
        // The host goes in the high byte and 20 in the low byte.
        Put16(central, std::uint32_t((e.host << 8) | 20));
        common(central);
        Put16(central, std::uint32_t(e.centralExtra.size()));
        Put16(central, 0); // comment
        Put16(central, 0); // disk
        Put16(central, 0); // internal attributes
        Put32(central, e.externalAttributes);
        Put32(central, std::uint32_t(offset));
        central += e.name + e.centralExtra;
    }
    // The central directory starts right after the last payload.
    archive.centralDirectory = archive.bytes.size();
    archive.bytes += central;
    // More entries than the end record counts: the ZIP64 end record and its
    // locator carry the count, as archivers write them.
    const bool zip64 = entries.size() >= 0xffff;
    if (zip64) {
        const auto put64 = [&](std::uint64_t v) {
            Put32(archive.bytes, std::uint32_t(v));
            Put32(archive.bytes, std::uint32_t(v >> 32));
        };
        const qsizetype record = archive.bytes.size();
        Put32(archive.bytes, 0x06064b50);
        // The record's length after this field: 2+2+4+4 plus four 8-byte fields gives 44.
        put64(44);
        Put16(archive.bytes, 45);
        Put16(archive.bytes, 45);
        Put32(archive.bytes, 0);
        Put32(archive.bytes, 0);
        put64(std::uint64_t(entries.size()));
        put64(std::uint64_t(entries.size()));
        put64(std::uint64_t(central.size()));
        put64(std::uint64_t(archive.centralDirectory));
        Put32(archive.bytes, 0x07064b50);
        Put32(archive.bytes, 0);
        // The locator points back at the ZIP64 record's offset.
        put64(std::uint64_t(record));
        Put32(archive.bytes, 1);
    }
    Put32(archive.bytes, 0x06054b50);
    Put16(archive.bytes, 0);
    Put16(archive.bytes, 0);
    // With ZIP64, both counts are saturated at 0xffff, so readers take them from the ZIP64 record
    // instead.
    Put16(archive.bytes, zip64 ? 0xffff : std::uint32_t(entries.size()));
    Put16(archive.bytes, zip64 ? 0xffff : std::uint32_t(entries.size()));
    Put32(archive.bytes, std::uint32_t(central.size()));
    Put32(archive.bytes, std::uint32_t(archive.centralDirectory));
    Put16(archive.bytes, 0);
    return archive;
}

} // namespace ziptest
