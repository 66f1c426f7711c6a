#pragma once
// Private profile files ("update.ini", "mat.ini") with the semantics of the
// system's private-profile calls: section and key names compared without
// regard to case, the first section of a name counts, values trimmed and
// freed of one pair of enclosing quotes, and a write changes only its own
// line, keeping the rest of the file (comments, order, other sections) as it
// was. Text is in the ANSI code page unless the file starts with a UTF-16 or
// UTF-8 byte-order mark; a write keeps the file's encoding and line ends.

#include <QString>
#include <QStringList>

namespace vm {

class PrivateProfileFile {
public:
    // Reads the file; a missing file reads as empty, and so does one refused
    // (not a plain file, or larger than a settings file holds): the operator
    // is told, and Save leaves such a file as it is.
    explicit PrivateProfileFile(const QString& path);
    // A file's bytes already read (and checked) by the caller; Save writes to path.
    static PrivateProfileFile FromBytes(const QByteArray& bytes, const QString& path = {});

    QString GetString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The leading integer of the value (sign, decimal or 0x hexadecimal);
    // the default when the key is missing or its value empty.
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    // Names in file order, first occurrences only.
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    bool HasSection(const QString& section) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void DeleteKey(const QString& section, const QString& key);
    void DeleteSection(const QString& section);

    // The file as Save writes it.
    QByteArray Bytes() const;
    // Writes to a temporary file beside the target, every byte checked, and
    // renames it into place: a failed write leaves the old file whole.
    bool Save() const;
    bool Refused() const { return m_refused; }
    QString Path() const { return m_path; }

private:
    PrivateProfileFile() = default;
    void Parse(const QByteArray& bytes);

    enum class Encoding { Ansi, Utf8Bom, Utf16LE };
    // Line index of the first section header with this name, or -1.
    int FindSection(const QString& section) const;
    // End (exclusive) of the section that starts at header line `header`.
    int SectionEnd(int header) const;
    // Line index of the key within the section, or -1.
    int FindKey(int header, const QString& key) const;

    QString m_path;
    QStringList m_lines;
    Encoding m_encoding = Encoding::Ansi;
    QString m_eol = QStringLiteral("\r\n");
    bool m_finalEol = true;
    bool m_refused = false;
};

// One-call forms: each reads (and a write rewrites) the file.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path);
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& path);
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path);
bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& path);
bool DeletePrivateProfileSection(const QString& section, const QString& path);

} // namespace vm
