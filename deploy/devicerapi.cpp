/*
 * Carries out the handheld's file calls on a local folder named in the profile, mapping device
 * paths written with either slash onto files under that folder. DeviceApi::Current returns an
 * installed api when there is one, else a FolderDeviceApi cached for the configured folder. Every
 * path goes through LocalPath, which refuses "..", and refuses inner levels that are not real
 * directories or that sit on another volume. Calls that change files also need OnDevice, which
 * compares the folder's volume with the one recorded at the first CeRapiInit. Open files are
 * numbered handles mapped to descriptors under g_mutex. CTamberRAPI forwards each call to the
 * module Load picked, fails when there is none, and adds search handles and a block copy from a
 * local file.
 */
#include "deploy/devicerapi.h"

#include "deploy/packagepaths.h"
#include "deploy/targetvolume.h"
#include "framework/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {
namespace {

// Set by Install; Current returns it before looking at the profile.
std::atomic<DeviceApi*> g_installed{nullptr};
QMutex g_mutex; // the default device and the open files of every folder device

// Splits on '/' or '\' and drops empty and "." parts: "\Windows\.\Start" gives "Windows" and
// "Start". A ".." is not followed upward; it only marks the path unsafe.
QStringList DeviceLevels(const QString& devicePath, bool* safe)
{
    QStringList levels;
    *safe = true;
    for (const QString& part : devicePath.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
        if (part == u"..")
            *safe = false;
        else if (part != u".")
            levels << part;
    }
    return levels;
}

// The path's bytes in the file-system encoding, for the POSIX calls.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

} // namespace

DeviceApi* DeviceApi::Current()
{
    if (DeviceApi* api = g_installed.load())
        return api;
    // Kept across calls and rebuilt only when the profile names a different folder; the open
    // handles of the old device go with it.
    static std::unique_ptr<FolderDeviceApi> device;
    static QString deviceFolder;
    QMutexLocker lock(&g_mutex);
    const QString folder =
        Profile::App().GetString(QStringLiteral("Handheld"), QStringLiteral("DeviceFolder"), QString());
    // No folder is configured, or it is not a directory: the caller gets no device.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return nullptr;
    if (!device || folder != deviceFolder) {
        device = std::make_unique<FolderDeviceApi>(folder);
        deviceFolder = folder;
    }
    return device.get();
}

DeviceApi* DeviceApi::Install(DeviceApi* api) { return g_installed.exchange(api); }

// The trailing slash lets relative names be appended directly.
FolderDeviceApi::FolderDeviceApi(const QString& folder) : m_folder(folder.endsWith(u'/') ? folder : folder + u'/') {}

FolderDeviceApi::~FolderDeviceApi()
{
    for (const auto& [handle, fd] : m_files)
        ::close(fd);
}

// An empty result means refused. An empty device path, or one of only "." parts, maps to the
// folder itself.
QString FolderDeviceApi::LocalPath(const QString& devicePath) const
{
    bool safe = true;
    const QStringList levels = DeviceLevels(devicePath, &safe);
    if (!safe)
        return {};
    if (levels.isEmpty())
        return m_folder;
    const QString relative = ResolveRelativeNoCase(m_folder, levels.join(u'/'));
    // Each level that is there is a real folder on the device's own volume:
    // neither a link nor a volume mounted below leads out of the device.
    struct stat top {};
    // The volume of the root folder, which every existing level must share.
    if (::stat(Native(m_folder).constData(), &top) != 0)
        return {};
    QString path = m_folder;
    const QStringList resolved = relative.split(u'/');
    for (qsizetype i = 0; i < resolved.size(); ++i) {
        path += resolved[i];
        struct stat st {};
        // A level that does not exist yet ends the check, so a path to a file or folder about to
        // be created still maps.
        if (::lstat(Native(path).constData(), &st) != 0)
            break;
        // lstat does not follow links, so a link at an inner level fails the directory test; any
        // level on another volume fails too.
        if (st.st_dev != top.st_dev || (i + 1 < resolved.size() && !S_ISDIR(st.st_mode)))
            return {};
        path += u'/';
    }
    return m_folder + relative;
}

long FolderDeviceApi::CeRapiInit()
{
    // -1 when the folder has gone. Nested inits only count up, and the first one records the
    // folder's volume id.
    if (!QFileInfo(m_folder).isDir())
        return -1;
    QMutexLocker lock(&g_mutex);
    if (m_connections++ == 0)
        m_volume = VolumeProbe::Current().DeviceId(m_folder);
    return 0;
}

long FolderDeviceApi::CeRapiUninit()
{
    QMutexLocker lock(&g_mutex);
    // The last matching uninit forgets the volume; an uninit with no connection open changes
    // nothing.
    if (m_connections > 0 && --m_connections == 0)
        m_volume.reset();
    return 0;
}

// With no connection open every call passes. With one open, the folder must still lie on the
// volume recorded at init, so a different volume mounted at that folder makes the changing calls
// fail.
bool FolderDeviceApi::OnDevice() const
{
    std::optional<std::uint64_t> pinned;
    {
        QMutexLocker lock(&g_mutex);
        if (m_connections == 0)
            return true;
        pinned = m_volume;
    }
    // The probe runs outside the lock; if no volume id was recorded, the check fails.
    return pinned && VolumeProbe::Current().DeviceId(m_folder) == pinned;
}

bool FolderDeviceApi::CeGetSpecialFolderPath(int folder, QString& path)
{
    // Only these two ids have answers, as fixed device paths; any other id returns false and
    // leaves path unchanged.
    if (folder == CSIDL_PROGRAM_FILES)
        path = QStringLiteral("\\Program Files");
    else if (folder == CSIDL_PROGRAMS)
        path = QStringLiteral("\\Windows\\Start Menu\\Programs");
    else
        return false;
    return true;
}

bool FolderDeviceApi::FindFiles(const QString& pattern, std::vector<CE_FIND_DATA>& found)
{
    found.clear();
    // Without any separator cut is -1, so the folder part is empty (the root) and the whole
    // pattern is the name.
    const qsizetype cut = std::max(pattern.lastIndexOf(u'\\'), pattern.lastIndexOf(u'/'));
    const QString folder = LocalPath(pattern.left(cut + 1));
    QString name = pattern.mid(cut + 1);
    if (folder.isEmpty() || name.isEmpty())
        return false;
    // As the handheld reads it, "x*.*" also takes names without a dot.
    if (name.endsWith(QStringLiteral("*.*")))
        name.chop(2);
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(name),
                                   QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (match.match(entry).hasMatch())
            found.push_back({CeGetFileAttributes(pattern.left(cut + 1) + entry), entry});
    }
    // Returns false both for no match and for a refused folder or name.
    return !found.empty();
}

bool FolderDeviceApi::CeCreateDirectory(const QString& path)
{
    const QString local = LocalPath(path);
    return !local.isEmpty() && OnDevice() && ::mkdir(Native(local).constData(), 0755) == 0;
}

std::uint32_t FolderDeviceApi::CeGetFileAttributes(const QString& path)
{
    const QString local = LocalPath(path);
    struct stat st {};
    if (local.isEmpty() || ::lstat(Native(local).constData(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    // Only the directory and read-only flags are derived; links are not followed, and a file with
    // neither flag reads as NORMAL.
    std::uint32_t attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool FolderDeviceApi::CeSetFileAttributes(const QString& path, std::uint32_t attributes)
{
    const QString local = LocalPath(path);
    struct stat st {};
    if (local.isEmpty() || !OnDevice() || ::lstat(Native(local).constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    // Read-only clears every write bit; writable adds only the owner's. The result keeps just the
    // permission and special bits.
    const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (st.st_mode & ~mode_t(0222)) : (st.st_mode | S_IWUSR);
    return ::chmod(Native(local).constData(), mode & 07777) == 0;
}

bool FolderDeviceApi::CeRemoveDirectory(const QString& path)
{
    const QString local = LocalPath(path);
    // The root folder itself is never removed, and rmdir fails on a folder that is not empty.
    return !local.isEmpty() && local != m_folder && OnDevice() && ::rmdir(Native(local).constData()) == 0;
}

bool FolderDeviceApi::CeDeleteFile(const QString& path)
{
    const QString local = LocalPath(path);
    struct stat st {};
    // Directories are refused; a link is unlinked itself, not its target.
    return !local.isEmpty() && OnDevice() && ::lstat(Native(local).constData(), &st) == 0 && !S_ISDIR(st.st_mode)
        && ::unlink(Native(local).constData()) == 0;
}

std::intptr_t FolderDeviceApi::CeCreateFile(const QString& path, std::uint32_t executeBits)
{
    const QString local = LocalPath(path);
    if (local.isEmpty() || !OnDevice())
        return INVALID_HANDLE_VALUE;
    // Only the execute bits of the argument are used.
    const mode_t execute = mode_t(executeBits & 0111);
    // O_NOFOLLOW makes a link as the last level fail to open; O_TRUNC empties an existing file.
    const int fd = ::open(Native(local).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          0644 | execute);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    // A file replaced in place keeps its mode on opening: its execute bits
    // become the new content's, and any set-id bit goes.
    struct stat st {};
    // Example: an existing file of mode 04755 opened with no execute bits gives wanted 0644, so
    // fchmod drops both the set-id and the execute bits. If fstat fails, 0644 is assumed.
    const mode_t wanted = (::fstat(fd, &st) == 0 ? (st.st_mode & 0666) : mode_t(0644)) | execute;
    if ((st.st_mode & 07777) != wanted && ::fchmod(fd, wanted) != 0) {
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    QMutexLocker lock(&g_mutex);
    // Each open file gets the next number, and the handle maps to its descriptor.
    const std::intptr_t handle = m_nextHandle++;
    m_files[handle] = fd;
    return handle;
}

bool FolderDeviceApi::CeWriteFile(std::intptr_t file, const char* data, std::uint32_t size, std::uint32_t* written)
{
    // The descriptor is copied under the lock so the writes run without holding it.
    int fd = -1;
    {
        QMutexLocker lock(&g_mutex);
        const auto it = m_files.find(file);
        if (it == m_files.end())
            return false;
        fd = it->second;
    }
    std::uint32_t done = 0;
    // Short writes are retried until all bytes are written; a zero or an error stops the loop, and
    // written tells how far it got.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += std::uint32_t(n);
    }
    if (written)
        *written = done;
    return done == size;
}

bool FolderDeviceApi::CeCloseHandle(std::intptr_t file)
{
    QMutexLocker lock(&g_mutex);
    const auto it = m_files.find(file);
    if (it == m_files.end())
        return false;
    // The handle is removed even when close fails.
    const bool ok = ::close(it->second) == 0;
    m_files.erase(it);
    return ok;
}

bool FolderDeviceApi::CeSHCreateShortcut(const QString& shortcut, const QString& target)
{
    // The handheld's shortcut file: the target's length, "#", the target.
    const std::intptr_t file = CeCreateFile(shortcut, 0);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The length counts UTF-16 units of the target and is written before UTF-8 bytes: "\a.exe"
    // gives "6#\a.exe".
    const QByteArray text = (QString::number(target.size()) + u'#' + target).toUtf8();
    std::uint32_t written = 0;
    const bool ok = CeWriteFile(file, text.constData(), std::uint32_t(text.size()), &written);
    // The close is tried even when the write failed.
    return CeCloseHandle(file) && ok;
}

bool FolderDeviceApi::CeMoveFile(const QString& from, const QString& to)
{
    const QString source = LocalPath(from);
    const QString target = LocalPath(to);
    struct stat st {};
    // An existing target refuses the move, so rename never replaces anything; the root folder
    // cannot be moved.
    if (source.isEmpty() || target.isEmpty() || source == m_folder || !OnDevice()
        || ::lstat(Native(target).constData(), &st) == 0)
        return false;
    return ::rename(Native(source).constData(), Native(target).constData()) == 0;
}

bool FolderDeviceApi::CeGetDiskFreeSpaceEx(const QString& path, std::uint64_t* freeBytes)
{
    const QString local = LocalPath(path);
    // The room is probed before the volume check, but the result is returned only when both pass.
    const std::optional<VolumeRoom> room = local.isEmpty() ? std::nullopt : VolumeProbe::Current().Room(local);
    if (!room || !OnDevice())
        return false;
    if (freeBytes)
        *freeBytes = room->freeBytes;
    return true;
}

bool FolderDeviceApi::FlushFiles()
{
    // syncfs flushes the whole file system holding the folder, not only the files written here.
    const int fd = ::open(Native(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = OnDevice() && ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

std::optional<QByteArray> FolderDeviceApi::ReadSmallFile(const QString& path)
{
    const QString local = LocalPath(path);
    QFile file(local);
    // Links are refused, and the whole file is read into memory.
    if (local.isEmpty() || !OnDevice() || QFileInfo(local).isSymLink() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace vm

// The module is chosen once here; a later profile change takes effect only on the next Load.
void CTamberRAPI::Load() { m_module = vm::DeviceApi::Current(); }

// Without a module both calls return -1.
long CTamberRAPI::CeRapiInit() { return m_module ? m_module->CeRapiInit() : -1; }
long CTamberRAPI::CeRapiUninit() { return m_module ? m_module->CeRapiUninit() : -1; }

bool CTamberRAPI::CeGetSpecialFolderPath(int folder, QString& path)
{
    return m_module && m_module->CeGetSpecialFolderPath(folder, path);
}

// The whole listing is gathered at the first call. The first entry is returned now, and
// CeFindNextFile hands out the rest in order.
std::intptr_t CTamberRAPI::CeFindFirstFile(const QString& pattern, vm::CE_FIND_DATA* data)
{
    Search search;
    if (!m_module || !m_module->FindFiles(pattern, search.entries) || search.entries.empty())
        return vm::INVALID_HANDLE_VALUE;
    if (data)
        *data = search.entries[0];
    search.next = 1;
    const std::intptr_t handle = m_nextSearch++;
    m_searches[handle] = std::move(search);
    return handle;
}

bool CTamberRAPI::CeFindNextFile(std::intptr_t handle, vm::CE_FIND_DATA* data)
{
    const auto it = m_searches.find(handle);
    // Past the last entry, or for an unknown handle, the result is false and data is left
    // unchanged.
    if (it == m_searches.end() || it->second.next >= it->second.entries.size())
        return false;
    if (data)
        *data = it->second.entries[it->second.next];
    ++it->second.next;
    return true;
}

bool CTamberRAPI::CeCreateDirectory(const QString& path) { return m_module && m_module->CeCreateDirectory(path); }
std::uint32_t CTamberRAPI::CeGetFileAttributes(const QString& path)
{
    return m_module ? m_module->CeGetFileAttributes(path) : vm::INVALID_FILE_ATTRIBUTES;
}
bool CTamberRAPI::CeSetFileAttributes(const QString& path, std::uint32_t attributes)
{
    return m_module && m_module->CeSetFileAttributes(path, attributes);
}
bool CTamberRAPI::CeRemoveDirectory(const QString& path) { return m_module && m_module->CeRemoveDirectory(path); }
bool CTamberRAPI::CeDeleteFile(const QString& path) { return m_module && m_module->CeDeleteFile(path); }
std::intptr_t CTamberRAPI::CeCreateFile(const QString& path, std::uint32_t executeBits)
{
    return m_module ? m_module->CeCreateFile(path, executeBits) : vm::INVALID_HANDLE_VALUE;
}
bool CTamberRAPI::CeWriteFile(std::intptr_t file, const char* data, std::uint32_t size, std::uint32_t* written)
{
    return m_module && m_module->CeWriteFile(file, data, size, written);
}
bool CTamberRAPI::CeCloseHandle(std::intptr_t file) { return m_module && m_module->CeCloseHandle(file); }
bool CTamberRAPI::CeSHCreateShortcut(const QString& shortcut, const QString& target)
{
    return m_module && m_module->CeSHCreateShortcut(shortcut, target);
}
bool CTamberRAPI::CeMoveFile(const QString& from, const QString& to)
{
    return m_module && m_module->CeMoveFile(from, to);
}
bool CTamberRAPI::CeGetDiskFreeSpaceEx(const QString& path, std::uint64_t* freeBytes)
{
    return m_module && m_module->CeGetDiskFreeSpaceEx(path, freeBytes);
}
bool CTamberRAPI::FlushFiles() { return m_module && m_module->FlushFiles(); }

std::optional<QByteArray> CTamberRAPI::ReadSmallFile(const QString& path)
{
    return m_module ? m_module->ReadSmallFile(path) : std::nullopt;
}

bool CTamberRAPI::NamesInside(const QString& path) { return m_module && m_module->NamesInside(path); }

// Returns 1 on success and 0 on failure. The device file gets the local file's execute bits, and
// the data is copied in 10 KiB blocks. A read error, a short write or a failed close gives 0.
int CTamberRAPI::CopyFileToDevice(const QString& localPath, const QString& devicePath)
{
    QFile local(localPath);
    if (!local.open(QIODevice::ReadOnly))
        return 0;
    struct stat st {};
    if (::fstat(local.handle(), &st) != 0)
        return 0;
    const std::intptr_t file = CeCreateFile(devicePath, std::uint32_t(st.st_mode & 0111));
    if (file == vm::INVALID_HANDLE_VALUE)
        return 0;
    int result = 1;
    QByteArray block(10240, Qt::Uninitialized);
    for (;;) {
        const qint64 n = local.read(block.data(), block.size());
        // A negative read is an error, and zero is the end of the file; both stop the loop, and
        // the handle is still closed below.
        if (n < 0)
            result = 0;
        if (n <= 0)
            break;
        std::uint32_t written = 0;
        if (!CeWriteFile(file, block.constData(), std::uint32_t(n), &written)) {
            result = 0;
            break;
        }
    }
    if (!CeCloseHandle(file))
        result = 0;
    return result;
}
