#include "deploy/keydatarecovery.h"

#include "deploy/packagepaths.h"
#include "deploy/signedpackage.h"
#include "deploy/ziparchive.h"
#include "deploy/zipentry.h"
#include "deploy/ziptarget.h"
#include "widgets/progressdlg.h"
#include "framework/messagetexts.h"
#include "framework/outsidefile.h"
#include "platform/edition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {
namespace {

// Gives back the write permission the read-only attribute took away; never
// through a link. The folder last used stays open, since an archive keeps a
// folder's entries together.
class ReadOnlyClearer {
public:
    explicit ReadOnlyClearer(const QString& base) : m_base(base) {}
    void Clear(const QString& relative)
    {
        QStringList levels = SplitZipPath(relative);
        if (levels.isEmpty())
            return;
        const QByteArray name = QFile::encodeName(levels.takeLast());
        if (!m_open || levels != m_levels) {
            m_open = ZipFolder::Open(m_base, levels, false, m_folder) == ZipPathResult::Ok;
            m_levels = levels;
        }
        if (!m_open)
            return;
        struct stat st {};
        if (::fstatat(m_folder.Descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode))
            return;
        if (!(st.st_mode & S_IWUSR))
            ::fchmodat(m_folder.Descriptor(), name.constData(), (st.st_mode & 07777) | S_IWUSR, 0);
    }

private:
    QString m_base;
    QStringList m_levels;
    ZipFolder m_folder;
    bool m_open = false;
};

} // namespace

QString NoCaseIndex::Resolve(const QString& relative)
{
    const qsizetype cut = std::max(relative.lastIndexOf(u'/'), relative.lastIndexOf(u'\\'));
    const QStringView storedFolder = QStringView(relative).left(std::max<qsizetype>(cut, 0));
    const QString leaf = relative.mid(cut + 1);
    // An archive keeps a folder's entries together: its folder part is
    // resolved once for the run of them.
    if (!m_lastValid || storedFolder != m_lastStored) {
        m_lastStored = storedFolder.toString();
        m_lastFolder = ResolveFolder(m_lastStored, &m_lastIndex);
        m_lastPrefix = m_lastFolder.isEmpty() ? QString() : m_lastFolder + u'/';
        m_lastValid = true;
    }
    if (leaf.isEmpty())
        return m_lastFolder;
    m_lastLeaf = leaf;
    m_lastLeafFolded = leaf.toCaseFolded();
    const QString found = m_lastIndex ? Find(*m_lastIndex, leaf, m_lastLeafFolded) : QString();
    return m_lastPrefix + (found.isEmpty() ? leaf : found);
}

QString NoCaseIndex::ResolveFolder(const QString& relative, Folder** index)
{
    const QStringList levels = SplitZipPath(relative);
    QString path;
    Folder* folder = &Listed(QString());
    for (const QString& given : levels) {
        QString level = given;
        if (folder && level != u"." && level != u"..") {
            const QString found = Find(*folder, level, level.toCaseFolded());
            if (found.isEmpty())
                folder = nullptr; // nothing below a missing level can exist
            else
                level = found;
        }
        path += (path.isEmpty() ? QString() : QStringLiteral("/")) + level;
        if (folder)
            folder = &Listed(path + u'/');
    }
    *index = folder;
    return path;
}

NoCaseIndex::Folder& NoCaseIndex::Listed(const QString& folder)
{
    std::unique_ptr<Folder>& slot = m_folders[folder];
    if (!slot) {
        slot = std::make_unique<Folder>();
        const QStringList entries = QDir(m_base + folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                    | QDir::NoDotAndDotDot);
        for (const QString& entry : entries)
            Note(*slot, entry, entry.toCaseFolded());
    }
    return *slot;
}

QString NoCaseIndex::Find(const Folder& folder, const QString& name, const QString& folded)
{
    const auto it = folder.first.constFind(folded);
    if (it == folder.first.cend())
        return {};
    // The exact spelling first, else the first in the folder's order, as a
    // listing would find it.
    return *it == name || folder.others.contains(name) ? name : *it;
}

void NoCaseIndex::Note(Folder& folder, const QString& name, const QString& folded)
{
    const auto it = folder.first.constFind(folded);
    if (it == folder.first.cend())
        folder.first.insert(folded, name);
    else if (*it != name)
        folder.others.insert(name);
}

void NoCaseIndex::Added(const QString& relative, bool isFolder)
{
    const qsizetype cut = relative.lastIndexOf(u'/');
    const QString leaf = relative.mid(cut + 1);
    // The file last resolved: its folder's index is at hand.
    if (!isFolder && m_lastValid && m_lastIndex && leaf == m_lastLeaf
        && QStringView(relative).left(std::max<qsizetype>(cut, 0)) == m_lastFolder) {
        Note(*m_lastIndex, leaf, m_lastLeafFolded);
        return;
    }
    const QStringList levels = SplitZipPath(relative);
    QString folder;
    for (const QString& level : levels) {
        // A folder not listed yet will show the name when it is.
        const auto it = m_folders.find(folder);
        if (it != m_folders.end())
            Note(*it->second, level, level.toCaseFolded());
        folder += level + u'/';
    }
    // New folders change what the last folder part resolves to.
    if (isFolder)
        m_lastValid = false;
}

bool KeyDataMissing(const QString& programFolder)
{
    return !EntryExistsNoCase(programFolder, QStringLiteral("model"));
}

qint64 RecoveryCap(qint64 archiveBytes, qint64 freeBytes)
{
    const qint64 expanded = archiveBytes > std::numeric_limits<qint64>::max() / kKeyDataExpansion
                                ? std::numeric_limits<qint64>::max()
                                : std::max<qint64>(archiveBytes, 0) * kKeyDataExpansion;
    const qint64 expected = std::max(kKeyDataLeastCap, expanded);
    return std::max<qint64>(0, std::min(expected, freeBytes - kKeyDataDiskReserve));
}

bool RecoverKeyDataInto(const QString& programFolder, RecoveryWaitWindow& wait, qint64 cap)
{
    const QString archivePath = KeyDataArchivePath(programFolder);
    // Opened here without blocking, so that a pipe in its place is refused
    // instead of waited on; the archive layer reads the descriptor.
    struct Descriptor {
        int fd;
        ~Descriptor()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } const file{::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    struct stat st {};
    if (file.fd >= 0 && (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        TellRefusal(archivePath, RefusalText(archivePath, FileRead::NotAFile, 0));
        return false;
    }
    const auto mb = [](qint64 bytes) { return QString::number(double(bytes) / (1 << 20), 'f', 1); };
    // Each archive that cannot be key data is named, and nothing is written.
    if (file.fd >= 0 && qint64(st.st_size) > kKeyDataArchiveCap) {
        TellRefusal(archivePath,
                    msg::Text(msg::kRecoveryArchiveTooLarge).arg(archivePath, mb(st.st_size), mb(kKeyDataArchiveCap)));
        return false;
    }
    // The descriptor outlives the archive that reads it (declared after it).
    const ZipArchivePtr archive(file.fd >= 0 ? OpenZipArchiveDescriptor(file.fd) : nullptr);
    if (file.fd >= 0 && !archive) {
        TellRefusal(archivePath, msg::Text(msg::kRecoveryNotAnArchive).arg(archivePath));
        return false;
    }
    SetZipBaseDir(archive.get(), programFolder);
    ZipItemInfo item{};
    const int count = GetZipItem(archive.get(), -1, &item) == ZIP_OK ? item.index : 0;
    if (cap < 0)
        cap = RecoveryCap(qint64(st.st_size), QStorageInfo(programFolder).bytesAvailable());

    // What the files will take, as the entries declare it (an entry is never
    // written past its declared size): an archive that would take more than
    // there is room for, or than key data ever take, writes nothing. All of
    // it is counted, so that the operator is told what it would take.
    qint64 total = 0;
    int damaged = -1;
    for (int i = 0; i < count; ++i) {
        if (GetZipItem(archive.get(), i, &item) != ZIP_OK) {
            if (damaged < 0)
                damaged = i;
            continue;
        }
        if (!(item.attributes & ZIP_ATTR_DIRECTORY) && !IsUnsafeZipName(QString::fromUtf16(item.name)))
            total = qint64(item.uncompressedSize) > std::numeric_limits<qint64>::max() - total
                        ? std::numeric_limits<qint64>::max()
                        : total + qint64(item.uncompressedSize);
    }
    if (total > cap) {
        TellRefusal(archivePath, msg::Text(msg::kRecoveryTooLarge).arg(archivePath, mb(total), mb(cap)));
        return false;
    }
    if (damaged >= 0) {
        TellRefusal(archivePath, msg::Text(msg::kRecoveryDamaged)
                                     .arg(archivePath, QString::number(damaged + 1), QString::number(count)));
        return false;
    }

    wait.Open();
    // Each folder is read once for the whole recovery, not once per entry.
    NoCaseIndex index(programFolder);
    QSet<QString> madeFolders;
    QString lastFolders;
    ReadOnlyClearer readOnly(programFolder);
    for (int i = 0; i < count; ++i) {
        if (GetZipItem(archive.get(), i, &item) != ZIP_OK)
            continue;
        const QString stored = QString::fromUtf16(item.name);
        if (IsUnsafeZipName(stored))
            continue;
        // Names beside the program are one whatever their case: write into
        // the folders and over the files that are there.
        const QString name = index.Resolve(stored);
        const bool isFolder = item.attributes & ZIP_ATTR_DIRECTORY;
        // The folders on the way, outermost first; a level that cannot be
        // made shows as a failed entry.
        const QString folders = isFolder ? name : name.left(std::max<qsizetype>(name.lastIndexOf(u'/'), 0));
        if (!folders.isEmpty() && folders != lastFolders && !madeFolders.contains(folders)) {
            if (CreateDirectoryPath(programFolder, folders)) {
                madeFolders.insert(folders);
                index.Added(folders, true);
            }
        }
        lastFolders = folders;
        wait.EntryStarting(stored);
        const ZipResult result = isFolder ? ZIP_OK : UnzipZipItem(archive.get(), i, name);
        if (!isFolder && result == ZIP_OK)
            index.Added(name, false);
        // A fresh file is writable unless the entry says read-only; one that
        // was in the way may have been read-only.
        if (isFolder || result != ZIP_OK || (item.attributes & ZIP_ATTR_READONLY))
            readOnly.Clear(name);
    }
    wait.Close();
    return true;
}

ProgressDlgWaitWindow::ProgressDlgWaitWindow() = default;

ProgressDlgWaitWindow::~ProgressDlgWaitWindow() { Close(); }

QString ProgressDlgWaitWindow::WaitText()
{
    return msg::Text(msg::kRecoveringKeyData);
}

QString ProgressDlgWaitWindow::EntryText(const QString& storedName)
{
    return IsHandheld() ? msg::Text(msg::kRecoveringEntry).arg(storedName) : QString();
}

void ProgressDlgWaitWindow::Open()
{
    Close();
    m_dialog = new CProgressDlg;
    m_dialog->m_strMessage = WaitText();
    m_dialog->m_bProgress = true;
    m_dialog->Create();
    m_dialog->show();
    m_dialog->repaint();
}

void ProgressDlgWaitWindow::EntryStarting(const QString& storedName)
{
    const QString text = EntryText(storedName);
    if (m_dialog && !text.isEmpty())
        m_dialog->SetMessage(text);
}

void ProgressDlgWaitWindow::Close()
{
    delete m_dialog;
    m_dialog = nullptr;
}

} // namespace vm

void RecoverKeyData(const QString& programFolder)
{
    vm::ProgressDlgWaitWindow wait;
    vm::RecoverKeyDataInto(programFolder, wait);
}
