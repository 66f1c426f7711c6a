/*
 * Reads, checks and writes a package's entry list. ReadEntryList decodes the UTF-16LE file into
 * lines. EntryListTarget and EntryListPath screen each line before it names anything under a root,
 * and DeleteListedFile removes the named file through a folder descriptor opened by ZipFolder.
 * EntryListWriter writes the next list through a QSaveFile, so the old list is replaced only when
 * the commit succeeds.
 */
#include "deploy/entrylist.h"

#include "framework/outsidefile.h"
#include "deploy/packagepaths.h"
#include "deploy/utf16text.h"
#include "deploy/zipentry.h"
#include "deploy/ziptarget.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

QStringList ReadEntryList(const QString& path)
{
    QByteArray bytes;
    // Any result other than FileRead::Ok gives no lines; reading is capped at kTableFileCap bytes.
    if (ReadOutsideFile(path, kTableFileCap, bytes) != FileRead::Ok)
        return {};
    const QString text = DecodeUtf16Le(bytes);
    QStringList lines;
    qsizetype start = 0;
    // A trailing LINE FEED adds no empty last line, because the loop stops once start reaches the
    // end. "a\r\n\r\nb" gives "a", "" and "b".
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        else if (end > start && text[end - 1] == u'\r')
            --end;
        lines.append(text.mid(start, end - start));
        start = next;
    }
    return lines;
}

std::optional<QString> EntryListTarget(const QString& root, const QString& line)
{
    if (IsUnsafeZipName(line))
        return std::nullopt;
    QStringList parts = SplitZipPath(line);
    // With "." levels dropped, a line such as "./." names the root itself and is refused.
    parts.removeAll(QStringLiteral("."));
    if (parts.isEmpty())
        return std::nullopt;
    // The path keeps the line as written, "." levels included; only the separators change.
    QString relative = line;
    relative.replace(u'\\', u'/');
    QString base = root;
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + relative;
}

QString EntryListPath(const QString& line, const QString& root)
{
    // An empty root is checked as "/", so the safety test still runs.
    if (!EntryListTarget(root.isEmpty() ? QStringLiteral("/") : root, line))
        return {};
    QStringList levels = SplitZipPath(root.isEmpty() ? line : ResolveRelativeNoCase(root, line));
    levels.removeAll(QStringLiteral("."));
    return levels.join(u'/');
}

bool DeleteListedFile(const QString& root, const QString& line)
{
    if (!EntryListTarget(root, line))
        return false;
    QStringList levels = SplitZipPath(ResolveRelativeNoCase(root, line));
    const QString name = levels.takeLast();
    ZipFolder folder;
    // The folders on the way are entered only as real folders, so a link
    // cannot carry the deletion out of the root.
    if (ZipFolder::Open(root, levels, false, folder) == ZipPathResult::Ok) {
        // fstatat without following links sees a link as a link, so a link is unlinked itself and
        // a folder is skipped.
        const QByteArray bytes = QFile::encodeName(name);
        struct stat st {};
        if (::fstatat(folder.Descriptor(), bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
            ::unlinkat(folder.Descriptor(), bytes.constData(), 0);
    }
    // True even when nothing was deleted: it means only that the line was safe.
    return true;
}

void DeleteListedFiles(const QString& root, const QString& listPath, const std::function<bool()>& keepGoing)
{
    // keepGoing is asked after each line, the last one included.
    for (const QString& line : ReadEntryList(listPath)) {
        DeleteListedFile(root, line);
        if (keepGoing && !keepGoing())
            return;
    }
}

EntryListWriter::~EntryListWriter() { Close(); }

bool EntryListWriter::Create(const QString& path)
{
    // Dropping an earlier QSaveFile without committing discards its half-written list.
    m_file.reset();
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        return false;
    m_file = std::move(file);
    return true;
}

void EntryListWriter::Append(const QString& storedName)
{
    if (m_file)
        m_file->write(EncodeUtf16Le(storedName + u'\n'));
}

void EntryListWriter::Abandon()
{
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

bool EntryListWriter::Close()
{
    if (!m_file)
        return false;
    // QSaveFile's commit fails when any write failed, and the previous list then stays.
    const bool ok = m_file->commit();
    m_file.reset();
    return ok;
}

} // namespace vm
