#pragma once
// The archive a key record is stored into or read from: one Serialize per
// class reads and writes the same item list, the direction chosen here.

#include "platform/bytestream.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class CKeyArchive {
public:
    // The version written by this edition: 19, 17 on the handheld.
    static int WriteVersion();
    // The last version this edition reads items of; a later file is read
    // as far as this version goes.
    static int LastReadVersion();

    explicit CKeyArchive(vm::ByteReader& reader) : m_reader(&reader) {}
    explicit CKeyArchive(vm::ByteWriter& writer) : m_writer(&writer) {}

    bool IsStoring() const { return m_writer != nullptr; }
    bool IsLoading() const { return m_reader != nullptr; }
    // False once a read ran out of bytes or a limit was broken.
    bool Ok() const { return !m_reader || m_reader->Ok(); }
    // The file is damaged: every later read fails too.
    void Fail()
    {
        if (m_reader)
            m_reader->Fail();
    }

    // The version number at the start of the record, and the version whose
    // items are read or written (the first, capped at LastReadVersion).
    int FileVersion() const { return m_fileVersion; }
    int Version() const { return m_version; }
    void SetVersion(int fileVersion, int version)
    {
        m_fileVersion = fileVersion;
        m_version = version;
    }

    // Each reads into the value or writes it, by direction.
    void Int(int32_t& v)
    {
        if (m_writer)
            m_writer->WriteI32(v);
        else
            v = m_reader->ReadI32();
    }
    void Double(double& v)
    {
        if (m_writer)
            m_writer->WriteF64(v);
        else
            v = m_reader->ReadF64();
    }
    void Char(char16_t& v)
    {
        if (m_writer)
            m_writer->WriteChar16(v);
        else
            v = m_reader->ReadChar16();
    }
    void Text(QString& v);
    void Doubles(double* v, int count);
    template <size_t N>
    void Doubles(std::array<double, N>& v)
    {
        Doubles(v.data(), static_cast<int>(N));
    }
    // A byte count and that many bytes; 0 = none. The count is checked
    // against the bytes left before the block is allocated.
    void Picture(QByteArray& v);
    // Reads a count and fails unless lo <= count <= hi; writes it as is.
    bool Count(int32_t& v, int lo, int hi);

private:
    vm::ByteReader* m_reader = nullptr;
    vm::ByteWriter* m_writer = nullptr;
    int m_fileVersion = 0;
    int m_version = 0;
};
