/*
 * Opens an archive through minizip with a ZipFileAccess, lists its entries and writes them one at
 * a time below a base folder. ReadItem moves minizip onto an entry and caches its record and the
 * raw facts extraction needs. For a stored or deflated entry it leaves the entry open and marked
 * fresh, so extracting it does not read the local header a second time; CloseEntryUnlessFresh
 * closes the entry on any other call. ExtractFile checks the name, enters its folders through the
 * shared ZipFolderChain, opens the entry and copies its data into a ZipTargetFile, which is
 * committed only after the size and CRC checks. An archive that minizip refuses but that is a bare
 * end record opens as empty, with no minizip handle.
 */
#include "deploy/zipextractor.h"

#include "deploy/zipentry.h"
#include "deploy/zipfileaccess.h"
#include "deploy/ziptarget.h"
#include "platform/edition.h"

#include <QDir>
#include <QFile>

#include <minizip/unzip.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <vector>

namespace vm {
namespace {

// Shared by every extractor; being atomic, it can be set while another thread extracts. 2 << 30
// bytes is 2 GiB.
std::atomic<std::uint64_t> g_entrySizeLimit{std::uint64_t(2) << 30};

constexpr unsigned kBufferSize = 16384;
constexpr std::uint32_t kFlagEncrypted = 0x1;
constexpr std::uint32_t kFlagDataDescriptor = 0x8;
constexpr std::uint32_t kFlagUtf8 = 0x800;

// Minizip never looks for the end record at offset 0, which is where an
// archive without entries has it.
bool IsArchiveWithoutEntries(const QByteArray& bytes)
{
    // An end record is 22 bytes plus a comment of at most 0xffff bytes, so a file outside that
    // range cannot be only an end record.
    if (bytes.size() < 22 || bytes.size() > 22 + 0xffff)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto le16 = [p](int at) { return p[at] | (p[at + 1] << 8); };
    // After the signature, 16 zero bytes (disk numbers, entry counts, directory size and offset)
    // must follow, and the comment length at offset 20 must cover every remaining byte. A 22-byte
    // file with length 0 passes; a 30-byte file with length 0 fails.
    return bytes.startsWith("PK\x05\x06") && bytes.mid(4, 16) == QByteArray(16, '\0')
           && bytes.size() == 22 + le16(20);
}

// The whole of a file small enough to be an archive without entries.
QByteArray SmallFileBytes(const QString& path, int fd)
{
    constexpr qsizetype kMax = 22 + 0xffff;
    // Without a descriptor the path is read whole, but only when it is no larger than the
    // end-record limit.
    if (fd < 0) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.size() <= kMax ? file.readAll() : QByteArray();
    }
    // One byte past the limit is read, so an oversize file comes back too long and is rejected.
    // pread leaves the caller's descriptor position unchanged.
    QByteArray bytes(kMax + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, std::size_t(bytes.size() - done), done);
        // End of file or a read error stops the loop, and the bytes read so far are kept.
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

void SetZipEntrySizeLimit(std::uint64_t bytes) { g_entrySizeLimit = bytes; }
std::uint64_t ZipEntrySizeLimit() { return g_entrySizeLimit; }

} // namespace vm

using namespace vm;

CZipExtractor::CZipExtractor() = default;

CZipExtractor::~CZipExtractor() { Close(); }

ZipResult CZipExtractor::Open(const QString& path) { return OpenWith(std::make_unique<ZipFileAccess>(), path, -1); }

ZipResult CZipExtractor::OpenDescriptor(int fd)
{
    // A negative descriptor must fail here: ZipFileAccess would take it as no descriptor and try
    // to open the label path as a file.
    if (fd < 0)
        return ZIP_ERR_OPEN;
    auto access = std::make_unique<ZipFileAccess>();
    access->UseDescriptor(fd);
    // The path is only a label here, because ZipFileAccess duplicates fd and SmallFileBytes reads
    // fd.
    return OpenWith(std::move(access), QStringLiteral("descriptor"), fd);
}

ZipResult CZipExtractor::OpenWith(std::unique_ptr<ZipFileAccess> access, const QString& path, int fd)
{
    // Close must come first; a second open would leave the first archive's handle behind.
    if (m_archive || m_emptyArchive || m_currentEntry != -1)
        return ZIP_ERR_ALREADY_OPEN;
    m_folders.Reset();
    m_dosTime.reset();
    // The default base is the root on handheld editions and the working directory, ending in "/",
    // elsewhere; SetBaseDir may replace it.
    if (IsHandheld()) {
        m_baseDir = QStringLiteral("/");
    } else {
        m_baseDir = QDir::currentPath();
        if (!m_baseDir.endsWith(u'/'))
            m_baseDir += u'/';
    }

    // Minizip passes &path on as the filename that ZipFileCallbacks::Open receives.
    unzFile archive = unzOpen2_64(&path, access->Functions());
    if (!archive) {
        if (!IsArchiveWithoutEntries(SmallFileBytes(path, fd)))
            return ZIP_ERR_OPEN; // the access object closes a file minizip left open
        // An empty archive keeps no handle and no access object. GetItem then accepts only index
        // -1, and ExtractItem refuses every index.
        m_emptyArchive = true;
        m_count = 0;
        return ZIP_OK;
    }
    unz_global_info64 info{};
    unzGetGlobalInfo64(archive, &info);
    m_archive = archive;
    m_access = std::move(access);
    // The count is capped at INT_MAX so that indexes fit in an int.
    m_count = int(std::min<ZPOS64_T>(info.number_entry, INT_MAX));
    // Minizip's position is treated as unknown until PositionOn walks from the first entry.
    m_minizipEntry = -1;
    m_cachedIndex = -1;
    return ZIP_OK;
}

ZipResult CZipExtractor::SetBaseDir(const QString& folder)
{
    QString base = folder;
    // Backslashes become "/" and a trailing "/" is added, so "C:\out" becomes "C:/out/".
    base.replace(u'\\', u'/');
    if (!base.endsWith(u'/'))
        base += u'/';
    // Room for a terminator must remain, so 259 characters is the longest base accepted.
    if (base.size() + 1 > ZIP_MAX_PATH || base.contains(QChar(0)))
        return ZIP_ERR_ARGUMENT;
    m_baseDir = base;
    // The chain is reset so that the next Enter opens the new base.
    m_folders.Reset();
    return ZIP_OK;
}

ZipResult CZipExtractor::GetItem(int index, ZipItemInfo* item)
{
    if (!item || !(m_archive || m_emptyArchive) || index < -1 || index >= m_count)
        return ZIP_ERR_ARGUMENT;
    // An entry left open by ReadItem survives only when the same index is asked for again;
    // otherwise it is closed so minizip may move.
    CloseEntryUnlessFresh(index == m_cachedIndex ? index : -1);
    if (index == -1) {
        *item = ZipItemInfo{};
        // Index -1 reports the count in a zeroed record.
        item->index = m_count;
        return ZIP_OK;
    }
    // A repeated index is answered from the cache without touching minizip.
    if (index != m_cachedIndex) {
        if (const ZipResult r = ReadItem(index))
            return r;
    }
    *item = m_cachedItem;
    return ZIP_OK;
}

ZipResult CZipExtractor::ExtractItem(int index, const QString& name)
{
    CloseEntryUnlessFresh(index == m_cachedIndex ? index : -1);
    if (!m_archive || index < 0 || index >= m_count)
        return ZIP_ERR_ARGUMENT;
    // A fresh entry still open needs nothing here. A cached record only needs minizip moved back
    // onto it, and OpenEntry opens it later; otherwise the record is read again, which may reopen
    // the entry.
    if (m_currentEntry == -1) {
        if (const ZipResult r = index == m_cachedIndex ? PositionOn(index) : ReadItem(index))
            return r;
    }

    // A folder entry, including one whose name ends in "/", creates its stored path, and the name
    // argument is not used.
    if (m_cachedItem.attributes & ZIP_ATTR_DIRECTORY) {
        const QString stored = QString::fromUtf16(m_cachedItem.name);
        if (m_cachedFacts.nameHasNul || IsUnsafeZipName(stored))
            return ZIP_ERR_ARGUMENT;
        CloseCurrentEntry();
        // A folder that cannot be made shows when its files are written.
        const ZipFolder* folder = nullptr;
        // Only a link on the way refuses a folder entry.
        return m_folders.Enter(m_baseDir, SplitZipPath(stored), true, folder) == ZipPathResult::Link
                   ? ZIP_ERR_ARGUMENT
                   : ZIP_OK;
    }
    return ExtractFile(name);
}

ZipResult CZipExtractor::Close()
{
    CloseCurrentEntry();
    if (m_archive) {
        unzClose(m_archive);
        m_archive = nullptr;
    }
    // Destroying the access object ends any stream that minizip left open.
    m_access.reset();
    m_folders.Reset();
    m_emptyArchive = false;
    m_count = 0;
    m_cachedIndex = -1;
    m_minizipEntry = -1;
    return ZIP_OK;
}

ZipResult CZipExtractor::PositionOn(int index)
{
    // Minizip only steps forward, so an earlier index or an unknown position restarts from the
    // first entry. Standing at 5, index 3 walks 0 to 3, while index 8 takes three unzGoToNextFile
    // calls.
    if (m_minizipEntry < 0 || index < m_minizipEntry) {
        m_minizipEntry = -1;
        if (unzGoToFirstFile(m_archive) != UNZ_OK)
            return ZIP_ERR_HEADER;
        m_minizipEntry = 0;
    }
    while (m_minizipEntry < index) {
        if (unzGoToNextFile(m_archive) != UNZ_OK) {
            // After a failed step the position is unknown, so the next call restarts from the
            // first entry.
            m_minizipEntry = -1;
            return ZIP_ERR_HEADER;
        }
        ++m_minizipEntry;
    }
    return ZIP_OK;
}

ZipResult CZipExtractor::ReadItem(int index)
{
    // Cleared first, so a failure anywhere below leaves no cached index.
    m_cachedIndex = -1;
    if (const ZipResult r = PositionOn(index))
        return r;

    unz_file_info64 info{};
    // Minizip leaves a name that fills the buffer without its terminator.
    char nameBytes[ZIP_MAX_PATH];
    if (unzGetCurrentFileInfo64(m_archive, &info, nameBytes, sizeof nameBytes, nullptr, 0, nullptr, 0) != UNZ_OK)
        return ZIP_ERR_HEADER;
    // size_filename may exceed the buffer. kept stops at the first NUL and within 259 bytes,
    // leaving room for a terminator.
    const std::size_t read = std::min<std::size_t>(info.size_filename, sizeof nameBytes);
    const std::size_t kept = ::strnlen(nameBytes, std::min<std::size_t>(read, ZIP_MAX_PATH - 1));

    ZipTimes times;
    // Each local-time conversion asks the system for its time zone again;
    // the entries of an archive mostly share a few times.
    if (!m_dosTime || m_dosTime->first != std::uint32_t(info.dosDate))
        m_dosTime.emplace(std::uint32_t(info.dosDate), DosTimeToFileTime(std::uint32_t(info.dosDate)));
    // Every time starts as the DOS time, and an extended timestamp block may replace some of them.
    times.access = times.creation = times.modification = m_dosTime->second;
    // Minizip checks the local header only for methods it knows; an entry of
    // another method is still listed, and refused when extracted. An entry
    // that can be extracted stays open for it: its local header is read once.
    const bool extractable = info.compression_method == 0 || info.compression_method == Z_DEFLATED;
    if (extractable || info.compression_method == 12) {
        // Method 12 is opened raw (last argument 1), so minizip does not try to decode it while
        // its extra field is read.
        if (unzOpenCurrentFile2(m_archive, nullptr, nullptr, extractable ? 0 : 1) != UNZ_OK)
            return ZIP_ERR_HEADER;
        m_currentEntry = m_minizipEntry;
        unsigned char small[256];
        // A null buffer asks for the extra field's size; a field longer than 256 bytes gets a heap
        // buffer.
        const int size = unzGetLocalExtrafield(m_archive, nullptr, 0);
        std::vector<unsigned char> large(std::size_t(size) > sizeof small ? std::size_t(size) : 0);
        unsigned char* extra = large.empty() ? small : large.data();
        const int got = size <= 0 ? 0 : unzGetLocalExtrafield(m_archive, extra, unsigned(size));
        // A negative size counts as an empty field; reading fewer bytes than reported closes the
        // entry and fails.
        if (got != std::max(size, 0)) {
            CloseCurrentEntry();
            return ZIP_ERR_READ;
        }
        ApplyExtendedTimestamp(extra, std::size_t(got), times);
        if (extractable)
            m_entryFresh = true;
        else
            CloseCurrentEntry();
    }

    ZipItemInfo item{};
    item.index = m_minizipEntry;
    // Only the bytes before the first NUL are decoded, as UTF-8 when flag bit 11 says so.
    const QString name = DecodeZipName(QByteArray(nameBytes, qsizetype(kept)), info.flag & kFlagUtf8);
    qsizetype units = std::min<qsizetype>(name.size(), ZIP_MAX_PATH - 1);
    // The name is cut to 259 UTF-16 units. When that cut would keep a high surrogate without its
    // partner, that unit is dropped too, so the record never ends in half a character.
    if (units > 0 && units < name.size() && name.at(units - 1).isHighSurrogate())
        --units;
    // item was zeroed, so the units copied leave its terminator in place.
    std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), units, item.name);
    item.attributes = ZipEntryAttributes(std::uint32_t(info.version), std::uint32_t(info.external_fa));
    // Many writers mark a folder only by its name's last "/", as unzip reads it.
    if (name.endsWith(u'/'))
        item.attributes |= ZIP_ATTR_DIRECTORY;
    item.accessTime = times.access;
    item.creationTime = times.creation;
    item.modificationTime = times.modification;
    // Sizes above UINT32_MAX are capped in the record, while m_cachedFacts keeps the full sizes
    // for the checks.
    item.compressedSize = std::uint32_t(std::min<ZPOS64_T>(info.compressed_size, UINT32_MAX));
    item.uncompressedSize = std::uint32_t(std::min<ZPOS64_T>(info.uncompressed_size, UINT32_MAX));
    item.hostSystem = std::uint32_t(info.version >> 8) & 0xff;

    m_cachedItem = item;
    m_cachedFacts.flag = std::uint32_t(info.flag);
    m_cachedFacts.method = std::uint32_t(info.compression_method);
    m_cachedFacts.crc = std::uint32_t(info.crc);
    m_cachedFacts.dosDate = std::uint32_t(info.dosDate);
    m_cachedFacts.compressedSize = info.compressed_size;
    m_cachedFacts.uncompressedSize = info.uncompressed_size;
    m_cachedFacts.executeBits = ZipEntryExecuteBits(std::uint32_t(info.version), std::uint32_t(info.external_fa));
    // A NUL inside the stored bytes means the decoded name is shorter than the stored one.
    m_cachedFacts.nameHasNul = std::memchr(nameBytes, 0, read) != nullptr;
    m_cachedIndex = index;
    return ZIP_OK;
}

ZipResult CZipExtractor::ExtractFile(const QString& name)
{
    // A stored name with a NUL is not the name the caller was shown.
    if (m_cachedFacts.nameHasNul || IsUnsafeZipName(name))
        return ZIP_ERR_ARGUMENT;
    // The base, the name and a terminator must fit in ZIP_MAX_PATH.
    if (m_baseDir.size() + name.size() + 1 >= ZIP_MAX_PATH)
        return ZIP_ERR_ARGUMENT;

    // With no separator, cut is -1: fileName is the whole name and the folder path is empty, so
    // the file goes into the base folder.
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QString fileName = name.mid(cut + 1);
    const ZipFolder* open = nullptr;
    // Missing folders are created. A link on the way refuses the entry, and any other failure
    // reports the target as unopenable.
    switch (m_folders.Enter(m_baseDir, SplitZipPath(name.left(std::max<qsizetype>(cut, 0))), true, open)) {
    case ZipPathResult::Link:
        return ZIP_ERR_ARGUMENT;
    case ZipPathResult::Failed:
        return ZIP_ERR_OPEN;
    case ZipPathResult::Ok:
        break;
    }
    const ZipFolder& folder = *open;
    if (const ZipResult r = ZipTargetFile::CheckTarget(folder, fileName))
        return r;
    // An unsupported method, a size over the limit or encryption stops the extraction here, before
    // any target is created.
    if (const ZipResult r = OpenEntry())
        return r;

    ZipTargetFile target;
    ZipResult result =
        target.Create(folder, fileName, m_cachedItem.attributes & ZIP_ATTR_READONLY, m_cachedFacts.executeBits);
    if (!result) {
        // Minizip already stops at the declared size; counting here keeps
        // that promise whatever minizip does, and catches data that end early.
        const std::uint64_t declared = m_cachedFacts.uncompressedSize;
        std::uint64_t total = 0;
        char buffer[kBufferSize];
        for (;;) {
            // The stop is checked before each block, so it takes effect within one 16 KiB read.
            if (m_stopped && m_stopped()) {
                result = ZIP_STOPPED;
                break;
            }
            const int n = unzReadCurrentFile(m_archive, buffer, kBufferSize);
            if (n < 0) {
                result = ZIP_ERR_DATA;
                break;
            }
            if (n == 0) {
                // The stream ended before the declared size, so the data were cut short.
                if (total != declared)
                    result = ZIP_ERR_DATA;
                break;
            }
            total += unsigned(n);
            // Each block is counted before it is written. With 10000 bytes declared, a stream
            // yielding 10001 fails before the extra byte reaches the target.
            if (total > declared) {
                result = ZIP_ERR_DATA;
                break;
            }
            if (!target.Write(buffer, std::size_t(n))) {
                result = ZIP_ERR_WRITE;
                break;
            }
        }
    }
    // The entry is closed on every path; minizip reports a CRC mismatch only here, once all the
    // data have been read.
    const int closed = unzCloseCurrentFile(m_archive);
    m_currentEntry = -1;
    if (!result && closed == UNZ_CRCERROR)
        result = ZIP_ERR_DATA;
    if (!result)
        result = target.Commit(m_cachedItem.accessTime, m_cachedItem.modificationTime);
    return result;
}

ZipResult CZipExtractor::OpenEntry()
{
    const EntryFacts& facts = m_cachedFacts;
    // Minizip would hand other methods over still compressed.
    if (facts.method != 0 && facts.method != Z_DEFLATED)
        return ZIP_ERR_DATA;
    // The limit is compared with the full 64-bit declared size.
    if (facts.uncompressedSize > ZipEntrySizeLimit())
        return ZIP_ERR_DATA;
    // Stored data longer or shorter than declared.
    if (facts.method == 0 && !(facts.flag & kFlagEncrypted) && facts.compressedSize != facts.uncompressedSize)
        return ZIP_ERR_DATA;
    // Never pass minizip a password: the build we link refuses every one.
    if (!m_entryFresh) {
        // A fresh entry is already open from ReadItem; otherwise it is opened here.
        if (unzOpenCurrentFile(m_archive) != UNZ_OK)
            return ZIP_ERR_DATA;
        m_currentEntry = m_minizipEntry;
    }
    // Cleared in both cases, so a later CloseEntryUnlessFresh closes this entry.
    m_entryFresh = false;
    if (!(facts.flag & kFlagEncrypted))
        return ZIP_OK;

    unsigned char header[12];
    // The 12-byte encryption header begins where minizip's data stream starts, and it is read
    // beside minizip through the access object.
    const ZPOS64_T at = unzGetCurrentFileZStreamPos64(m_archive);
    // An entry shorter than 12 bytes cannot hold the header.
    const bool readable = facts.compressedSize >= sizeof header && m_access->ReadAt(at, header, sizeof header);
    // With a data descriptor the check byte is the high byte of the DOS time; otherwise it is the
    // CRC's high byte.
    const unsigned char check = (facts.flag & kFlagDataDescriptor) ? (facts.dosDate >> 8) & 0xff : facts.crc >> 24;
    const bool matches = readable && ZipPasswordMatches(m_password, header, check);
    // Every encrypted entry ends in an error, so the entry is closed whatever the check found.
    CloseCurrentEntry();
    // Even a matching password leaves data this minizip cannot decrypt.
    return readable && !matches ? ZIP_ERR_PASSWORD : ZIP_ERR_DATA;
}

void CZipExtractor::CloseCurrentEntry()
{
    if (m_currentEntry != -1) {
        unzCloseCurrentFile(m_archive);
        m_currentEntry = -1;
    }
    // Freshness is cleared even when no entry is open.
    m_entryFresh = false;
}

void CZipExtractor::CloseEntryUnlessFresh(int index)
{
    if (!(m_entryFresh && index >= 0 && m_currentEntry == index))
        CloseCurrentEntry();
}
