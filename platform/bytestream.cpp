#include "platform/bytestream.h"

#include "platform/ansicodec.h"

#include <QtEndian>

#include <bit>
#include <cstring>

namespace vm {

bool ByteReader::Take(qint64 n, const char** p)
{
    if (!m_ok || n < 0 || n > Remaining()) {
        m_ok = false;
        return false;
    }
    *p = m_data.data() + m_pos;
    m_pos += static_cast<qsizetype>(n);
    return true;
}

uint8_t ByteReader::ReadU8()
{
    const char* p = nullptr;
    return Take(1, &p) ? static_cast<uint8_t>(*p) : 0;
}

uint16_t ByteReader::ReadU16()
{
    const char* p = nullptr;
    return Take(2, &p) ? qFromLittleEndian<uint16_t>(p) : 0;
}

uint32_t ByteReader::ReadU32()
{
    const char* p = nullptr;
    return Take(4, &p) ? qFromLittleEndian<uint32_t>(p) : 0;
}

int32_t ByteReader::ReadI32() { return static_cast<int32_t>(ReadU32()); }

double ByteReader::ReadF64()
{
    const char* p = nullptr;
    if (!Take(8, &p))
        return 0.0;
    return std::bit_cast<double>(qFromLittleEndian<uint64_t>(p));
}

char16_t ByteReader::ReadChar16() { return static_cast<char16_t>(ReadU16()); }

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
    if (!Take(static_cast<qint64>(length * 2), &p))
        return {};
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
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
    m_data.resize(start + text.size() * 2);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), m_data.data() + start);
}

} // namespace vm
