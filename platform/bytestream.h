#pragma once
// Little-endian reading and writing over bytes, with the text form of the
// class library's archives. The reader never reads past its end: a read
// that does not fit fails, and every later read fails too.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <bit>
#include <cstdint>

namespace vm {

class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : m_data(bytes) {}

    bool Ok() const { return m_ok; }
    // Marks the stream bad, as a failed read does.
    void Fail() { m_ok = false; }
    qsizetype Position() const { return m_pos; }
    qsizetype Remaining() const { return m_data.size() - m_pos; }
    // Back to the start, the error cleared.
    void Rewind()
    {
        m_pos = 0;
        m_ok = true;
    }

    // On failure these give 0 (or empty) and leave the stream failed. The
    // small ones are here to be inlined: a key record is some 300 of them.
    uint8_t ReadU8()
    {
        const char* p = nullptr;
        return Take(1, &p) ? static_cast<uint8_t>(*p) : 0;
    }
    uint16_t ReadU16()
    {
        const char* p = nullptr;
        return Take(2, &p) ? qFromLittleEndian<uint16_t>(p) : 0;
    }
    uint32_t ReadU32()
    {
        const char* p = nullptr;
        return Take(4, &p) ? qFromLittleEndian<uint32_t>(p) : 0;
    }
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    double ReadF64()
    {
        const char* p = nullptr;
        return Take(8, &p) ? std::bit_cast<double>(qFromLittleEndian<uint64_t>(p)) : 0.0;
    }
    char16_t ReadChar16() { return static_cast<char16_t>(ReadU16()); }
    // count doubles at once; on failure the values are left as they were.
    bool ReadF64s(double* into, qsizetype count);
    // n bytes; fails without allocating when fewer are left.
    QByteArray ReadBytes(qint64 n);
    // A text in either archive form: UTF-16 after the FF FE FF marker, or
    // single-byte characters in the ANSI code page. The length is checked
    // against the bytes left before anything is allocated.
    QString ReadArchiveText();

private:
    bool Take(qint64 n, const char** p)
    {
        if (!m_ok || n < 0 || n > Remaining()) {
            m_ok = false;
            return false;
        }
        *p = m_data.data() + m_pos;
        m_pos += static_cast<qsizetype>(n);
        return true;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(qsizetype reserve) { m_data.reserve(reserve); }

    const QByteArray& Data() const { return m_data; }
    QByteArray Take() { return std::move(m_data); }

    void WriteU8(uint8_t v);
    void WriteU16(uint16_t v);
    void WriteU32(uint32_t v);
    void WriteI32(int32_t v);
    void WriteF64(double v);
    void WriteChar16(char16_t v);
    void WriteBytes(QByteArrayView bytes);
    // Always the UTF-16 form: FF FE FF, the length (one byte below 255, FF
    // and 16 bits below 0xFFFE, else FF FFFF and 32 bits), the code units.
    void WriteArchiveText(const QString& text);

private:
    QByteArray m_data;
};

} // namespace vm
