#include "deploy/keydatarecovery.h"

#include "deploy/packagepaths.h"
#include "deploy/ziparchive.h"
#include "deploy/zipentry.h"
#include "deploy/ziptarget.h"
#include "widgets/progressdlg.h"
#include "platform/edition.h"

#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

namespace vm {
namespace {

// Gives back the write permission the read-only attribute took away; never
// through a link.
void ClearReadOnly(const QString& base, const QString& relative)
{
    QStringList levels = SplitZipPath(relative);
    if (levels.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(levels.takeLast());
    ZipFolder folder;
    if (ZipFolder::Open(base, levels, false, folder) != ZipPathResult::Ok)
        return;
    struct stat st {};
    if (::fstatat(folder.Descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode))
        return;
    if (!(st.st_mode & S_IWUSR))
        ::fchmodat(folder.Descriptor(), name.constData(), (st.st_mode & 07777) | S_IWUSR, 0);
}

} // namespace

bool KeyDataMissing(const QString& programFolder)
{
    return !EntryExistsNoCase(programFolder, QStringLiteral("model"));
}

void RecoverKeyDataInto(const QString& programFolder, RecoveryWaitWindow& wait)
{
    ZipArchiveHandle* archive = OpenZipArchive(KeyDataArchivePath(programFolder));
    SetZipBaseDir(archive, programFolder);
    ZipItemInfo item{};
    const int count = GetZipItem(archive, -1, &item) == ZIP_OK ? item.index : 0;

    wait.Open();
    for (int i = 0; i < count; ++i) {
        if (GetZipItem(archive, i, &item) != ZIP_OK)
            continue;
        const QString stored = QString::fromUtf16(item.name);
        if (IsUnsafeZipName(stored))
            continue;
        // Names beside the program are one whatever their case: write into
        // the folders and over the files that are there.
        const QString name = ResolveRelativeNoCase(programFolder, stored);
        const bool isFolder = item.attributes & ZIP_ATTR_DIRECTORY;
        // The folders on the way, outermost first; a level that cannot be
        // made shows as a failed entry.
        const QString folders = isFolder ? name : name.left(std::max<qsizetype>(name.lastIndexOf(u'/'), 0));
        if (!folders.isEmpty())
            CreateDirectoryPath(programFolder, folders);
        wait.EntryStarting(stored);
        if (!isFolder)
            UnzipZipItem(archive, i, name);
        ClearReadOnly(programFolder, name);
    }
    CloseZipArchive(archive);
    wait.Close();
}

ProgressDlgWaitWindow::ProgressDlgWaitWindow() = default;

ProgressDlgWaitWindow::~ProgressDlgWaitWindow() { Close(); }

QString ProgressDlgWaitWindow::WaitText()
{
    return IsHandheld() ? QStringLiteral("Recovering Key Profile...\nPlease, wait...")
                        : QStringLiteral("Recovering Key Data...wait...");
}

QString ProgressDlgWaitWindow::EntryText(const QString& storedName)
{
    return IsHandheld() ? storedName + QStringLiteral(" is being recorved...") : QString();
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
