/*
 * Reads an INI-style settings file into a list of text lines, answers lookups and edits on that
 * list, and writes it back with the encoding and line endings it was read with. FindSection,
 * SectionEnd and FindKey find a header, the extent of its section and an entry by case-insensitive
 * name, and every getter and editor builds on them. Edits touch only their own lines, so comments
 * and spacing survive Save. Each free function at the end parses the file afresh and saves at once
 * after a change.
 */
#include "framework/privateprofile.h"

#include "framework/outsidefile.h"
#include "platform/ansicodec.h"
#include "platform/filebytes.h"


namespace vm {
namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Carriage returns are stripped along with blanks, so a CR from a CRLF line never reaches a name
// or a value.
QString Trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (IsBlank(s[b]) || s[b] == u'\r'))
        ++b;
    while (e > b && (IsBlank(s[e - 1]) || s[e - 1] == u'\r'))
        --e;
    return s.mid(b, e - b).toString();
}

// "[name]" lines: the name, else a null string.
QString SectionName(const QString& line)
{
    const QString t = Trimmed(line);
    if (!t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    // Without a closing bracket, mid(1, -1) takes the rest of the line, so "[abc" still names
    // section abc.
    return Trimmed(QStringView(t).mid(1, close < 0 ? -1 : close - 1));
}

bool IsComment(const QString& line)
{
    const QString t = Trimmed(line);
    return t.isEmpty() || t.startsWith(u';');
}

// The key name of an entry line (text before "=", or the whole line).
QString KeyName(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    // A line without "=" counts as a key in its own right, so FindKey and Keys still see it.
    return Trimmed(QStringView(line).left(eq < 0 ? line.size() : eq));
}

QString Value(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {};
    QString v = Trimmed(QStringView(line).mid(eq + 1));
    // One matching pair of double or single quotes is removed; a value that opens with one kind
    // and closes with the other keeps both.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Reads the number at the start and ignores what follows: "-12abc" gives -12, "0x1F" gives 1*16+15
// = 31, and text with no leading digit gives 0; only an empty string gives the default.
int LeadingInt(const QString& s, int defaultValue)
{
    if (s.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    int base = 10;
    if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
        const int d = s[i].isDigit() && s[i].unicode() < 128 ? s[i].unicode() - u'0'
                      : base == 16 && QStringLiteral("abcdef").contains(s[i].toLower())
                          ? s[i].toLower().unicode() - u'a' + 10
                          : -1;
        if (d < 0)
            break;
        // Masking after each digit keeps 32 bits, so "4294967297" (2^32 + 1) gives 1.
        v = (v * static_cast<unsigned>(base) + static_cast<unsigned>(d)) & 0xFFFFFFFFull; // 32-bit wrap
    }
    const auto u = static_cast<unsigned>(v);
    return static_cast<int>(negative ? 0u - u : u);
}

} // namespace

PrivateProfileFile::PrivateProfileFile(const QString& path) : m_path(path)
{
    QByteArray bytes;
    // A refused file parses as empty, and m_refused keeps Save from replacing it with only the
    // edits; a missing file is not refused, so Save goes ahead.
    m_refused = IsRefused(ReadOutsideFile(path, kSettingsFileCap, bytes));
    Parse(bytes);
}

PrivateProfileFile PrivateProfileFile::FromBytes(const QByteArray& bytes, const QString& path)
{
    PrivateProfileFile file;
    file.m_path = path;
    file.Parse(bytes);
    return file;
}

void PrivateProfileFile::Parse(const QByteArray& bytes)
{
    QString text;
    // A UTF-16LE or UTF-8 byte-order mark is left out of the text and picks the form Bytes writes
    // back; an odd trailing UTF-16 byte is dropped by the division.
    if (bytes.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16LE;
        const QByteArray body = bytes.mid(2);
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        text = AnsiCodec::Decode(bytes);
    }
    // The first newline sets the ending for the whole file: in "a\r\nb" a CR precedes it, so m_eol
    // is CRLF.
    const qsizetype nl = text.indexOf(u'\n');
    if (nl >= 0)
        m_eol = nl > 0 && text[nl - 1] == u'\r' ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // For "a\r\nb\r\n" the split gives "a\r", "b\r" and an empty last piece; that piece is removed
    // and the CRs chopped, leaving "a" and "b". Empty text gives no lines.
    m_finalEol = text.isEmpty() || text.endsWith(u'\n');
    m_lines = text.split(u'\n');
    if (m_finalEol)
        m_lines.removeLast();
    for (QString& line : m_lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
}

// The first matching header wins, so a later section with the same name is never reached.
int PrivateProfileFile::FindSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = SectionName(m_lines[i]);
        if (!name.isNull() && Same(name, section))
            return i;
    }
    return -1;
}

// Runs up to, not including, the next header or the end of the file; comments and blank lines
// inside belong to the section.
int PrivateProfileFile::SectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && SectionName(m_lines[i]).isNull())
        ++i;
    return i;
}

int PrivateProfileFile::FindKey(int header, const QString& key) const
{
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (!IsComment(m_lines[i]) && Same(KeyName(m_lines[i]), key))
            return i;
    return -1;
}

QString PrivateProfileFile::GetString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int header = FindSection(section);
    const int line = header < 0 ? -1 : FindKey(header, key);
    // A missing section or key gives the default without its trailing blanks; a present key with
    // an empty value gives an empty string.
    if (line < 0) {
        QString d = defaultValue; // the system drops trailing blanks of the default
        while (!d.isEmpty() && IsBlank(d.back()))
            d.chop(1);
        return d;
    }
    return Value(m_lines[line]);
}

int PrivateProfileFile::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const int header = FindSection(section);
    const int line = header < 0 ? -1 : FindKey(header, key);
    // A value with no leading number gives 0, not the default; only an absent key or an empty
    // value falls back to it.
    return line < 0 ? defaultValue : LeadingInt(Value(m_lines[line]), defaultValue);
}

QStringList PrivateProfileFile::Sections() const
{
    QStringList names;
    for (const QString& line : m_lines) {
        const QString name = SectionName(line);
        if (!name.isNull() && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

QStringList PrivateProfileFile::Keys(const QString& section) const
{
    QStringList keys;
    const int header = FindSection(section);
    if (header < 0)
        return keys;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (IsComment(m_lines[i]))
            continue;
        const QString k = KeyName(m_lines[i]);
        if (!keys.contains(k, Qt::CaseInsensitive))
            keys << k;
    }
    return keys;
}

bool PrivateProfileFile::HasSection(const QString& section) const { return FindSection(section) >= 0; }

void PrivateProfileFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString entry = key + u'=' + value;
    int header = FindSection(section);
    if (header < 0) {
        // A new section goes at the end, after one blank line unless the file already ends with
        // one.
        if (!m_lines.isEmpty() && !Trimmed(m_lines.back()).isEmpty())
            m_lines << QString();
        m_lines << u'[' + section + u']' << entry;
        return;
    }
    if (const int line = FindKey(header, key); line >= 0) {
        m_lines[line] = KeyName(m_lines[line]) + u'=' + value; // the stored spelling of the name stays
        return;
    }
    // After the section's last entry, before any blank lines that close it.
    int at = SectionEnd(header);
    // For "[A]", "x=1", "", "[B]", SectionEnd is 3 and the blank line pulls it back to 2, so the
    // entry lands right after x=1.
    while (at > header + 1 && Trimmed(m_lines[at - 1]).isEmpty())
        --at;
    m_lines.insert(at, entry);
}

void PrivateProfileFile::DeleteKey(const QString& section, const QString& key)
{
    const int header = FindSection(section);
    if (header < 0)
        return;
    if (const int line = FindKey(header, key); line >= 0)
        m_lines.removeAt(line);
}

void PrivateProfileFile::DeleteSection(const QString& section)
{
    const int header = FindSection(section);
    if (header < 0)
        return;
    const int end = SectionEnd(header);
    // Removes the header and every line before the next header, comments and blank lines included.
    m_lines.remove(header, end - header);
}

bool PrivateProfileFile::Save() const
{
    // A file from FromBytes without a path, or one refused on reading, is never written.
    if (m_path.isEmpty() || m_refused)
        return false;
    // Every byte is on the disk before the file is replaced: a full volume
    // leaves the old file whole.
    return ReplaceFileContents(m_path, Bytes());
}

QByteArray PrivateProfileFile::Bytes() const
{
    QString text = m_lines.join(m_eol);
    // The closing line ending is added only if the file had one.
    if (m_finalEol && !m_lines.isEmpty())
        text += m_eol;
    QByteArray bytes;
    switch (m_encoding) {
    case Encoding::Utf16LE:
        bytes = QByteArray("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        break;
    case Encoding::Utf8Bom: bytes = "\xEF\xBB\xBF" + text.toUtf8(); break;
    case Encoding::Ansi: bytes = AnsiCodec::Encode(text); break;
    }
    return bytes;
}

// Each call reads and parses the whole file, so reading many keys this way parses the file once
// per key.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path)
{
    return PrivateProfileFile(path).GetString(section, key, defaultValue);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& path)
{
    return PrivateProfileFile(path).GetInt(section, key, defaultValue);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& path)
{
    PrivateProfileFile f(path);
    f.WriteString(section, key, value);
    return f.Save();
}

bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& path)
{
    PrivateProfileFile f(path);
    f.DeleteKey(section, key);
    return f.Save();
}

bool DeletePrivateProfileSection(const QString& section, const QString& path)
{
    PrivateProfileFile f(path);
    f.DeleteSection(section);
    return f.Save();
}

} // namespace vm
