/*
 * Implements the out-of-line reads and writes of the little-endian byte reader and writer. Every
 * read goes through Take, which checks the length against the bytes left and, once one read fails,
 * fails every later one, so a caller can check Ok once after a whole record. Archive texts are
 * read in either form but written only in the UTF-16 form.
 */
#include "platform/bytestream.h"

#include "platform/ansicodec.h"

#include <QtEndian>

#include <bit>
#include <cstring>

namespace vm {

bool ByteReader::ReadF64s(double* into, qsizetype count)
{
    const char* p = nullptr;
    // qint64 keeps count * 8 from overflowing before Take compares it with what is left, and
    // nothing is written to into unless all of it fits.
    if (!Take(qint64(count) * 8, &p))
        return false;
    for (qsizetype i = 0; i < count; ++i)
        into[i] = std::bit_cast<double>(qFromLittleEndian<uint64_t>(p + 8 * i));
    return true;
}

QByteArray ByteReader::ReadBytes(qint64 n)
{
    const char* p = nullptr;
    if (!Take(n, &p))
        return {};
    return QByteArray(p, static_cast<qsizetype>(n));
}

QString ByteReader::ReadArchiveText()
{
    bool unicode = false;
    quint64 length = ReadU8();
    // The length prefix is one byte below 255, or 0xFF then 16 bits; 0xFFFE there marks UTF-16 and
    // starts the length again with its own byte, 16-bit and 32-bit steps, so FF FE FF 03 is a
    // UTF-16 text of 3 code units.
    if (length == 0xFF) {
        length = ReadU16();
        if (length == 0xFFFE) {
            unicode = true;
            length = ReadU8();
            if (length == 0xFF) {
                length = ReadU16();
                if (length == 0xFFFF)
                    length = ReadU32();
            }
        } else if (length == 0xFFFF) {
            length = ReadU32();
        }
    }
    if (!m_ok)
        return {};
    const char* p = nullptr;
    if (!unicode) {
        if (!Take(static_cast<qint64>(length), &p))
            return {};
        return AnsiCodec::Decode(QByteArray::fromRawData(p, static_cast<qsizetype>(length)));
    }
    // length counts UTF-16 code units of two bytes each, and the byte count is checked before the
    // string is allocated.
    if (!Take(static_cast<qint64>(length * 2), &p))
        return {};
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    // Converts into the string's own buffer, whatever the host byte order.
    qFromLittleEndian<char16_t>(p, static_cast<qsizetype>(length), text.data());
    return text;
}

void ByteWriter::WriteU8(uint8_t v) { m_data.append(static_cast<char>(v)); }

void ByteWriter::WriteU16(uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    m_data.append(b, 2);
}

void ByteWriter::WriteU32(uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    m_data.append(b, 4);
}

void ByteWriter::WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }

void ByteWriter::WriteF64(double v)
{
    char b[8];
    qToLittleEndian(std::bit_cast<uint64_t>(v), b);
    m_data.append(b, 8);
}

void ByteWriter::WriteChar16(char16_t v) { WriteU16(v); }

void ByteWriter::WriteBytes(QByteArrayView bytes) { m_data.append(bytes.data(), bytes.size()); }

void ByteWriter::WriteArchiveText(const QString& text)
{
    WriteU8(0xFF);
    WriteU16(0xFFFE);
    const auto length = static_cast<quint64>(text.size());
    // The thresholds match the reader: up to 254 fits the first byte, because 0xFF there means
    // more follows; 300 goes out as FF then 2C 01.
    if (length < 0xFF) {
        WriteU8(static_cast<uint8_t>(length));
    } else if (length < 0xFFFE) {
        WriteU8(0xFF);
        WriteU16(static_cast<uint16_t>(length));
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(static_cast<uint32_t>(length));
    }
    const qsizetype start = m_data.size();
    // Resizes once and converts straight into the buffer, two bytes per code unit.
    m_data.resize(start + text.size() * 2);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), m_data.data() + start);
}

} // namespace vm
