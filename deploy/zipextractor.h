#pragma once
// One open archive: lists its entries and writes them, one at a time, into
// a base folder.

#include "deploy/zipfolderchain.h"
#include "deploy/zipitem.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vm {

class ZipFileAccess;

// Entries declaring more bytes than this are refused (default 2 GiB).
void SetZipEntrySizeLimit(std::uint64_t bytes);
std::uint64_t ZipEntrySizeLimit();

} // namespace vm

class CZipExtractor {
public:
    CZipExtractor();
    ~CZipExtractor();
    CZipExtractor(const CZipExtractor&) = delete;
    CZipExtractor& operator=(const CZipExtractor&) = delete;

    ZipResult Open(const QString& path);
    // The same on a file the caller holds open (read from its start), so
    // that what was checked is what is extracted.
    ZipResult OpenDescriptor(int fd);
    // Always kept ending in "/"; "\" counts as a separator.
    ZipResult SetBaseDir(const QString& folder);
    // Index -1 gives the number of entries in item->index.
    ZipResult GetItem(int index, ZipItemInfo* item);
    // Writes entry index to base folder + name (a folder entry creates its
    // stored path instead). The target is replaced only once the entry has
    // been read whole and its checksum matches.
    ZipResult ExtractItem(int index, const QString& name);
    ZipResult Close();
    // Looked at between the blocks of an entry: when it says so, the entry
    // is given up (ZIP_STOPPED) and its target left as it was.
    void SetStop(std::function<bool()> stopped) { m_stopped = std::move(stopped); }

    const QString& BaseDir() const { return m_baseDir; }

private:
    struct EntryFacts {
        std::uint32_t flag = 0;
        std::uint32_t method = 0;
        std::uint32_t crc = 0;
        std::uint32_t dosDate = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t uncompressedSize = 0;
        std::uint32_t executeBits = 0;
        bool nameHasNul = false;
    };

    ZipResult OpenWith(std::unique_ptr<vm::ZipFileAccess> access, const QString& path, int fd);

    ZipResult PositionOn(int index);
    ZipResult ReadItem(int index);
    ZipResult ExtractFile(const QString& name);
    ZipResult OpenEntry();
    void CloseCurrentEntry();
    // Closes the open entry unless it is this one, opened by ReadItem and
    // not read yet: listing an entry and extracting it open it once.
    void CloseEntryUnlessFresh(int index);

    void* m_archive = nullptr; // minizip's unzFile
    bool m_emptyArchive = false; // open, but minizip could not take it: no entries
    int m_currentEntry = -1;   // entry open for reading
    bool m_entryFresh = false; // opened for its record, nothing read from it yet
    ZipItemInfo m_cachedItem{};
    EntryFacts m_cachedFacts;
    int m_cachedIndex = -1;
    std::string m_password;
    QString m_baseDir;
    std::function<bool()> m_stopped;

    std::unique_ptr<vm::ZipFileAccess> m_access;
    vm::ZipFolderChain m_folders;
    std::optional<std::pair<std::uint32_t, std::uint64_t>> m_dosTime;  // the last converted
    int m_count = 0;
    int m_minizipEntry = -1; // where minizip stands in the central directory; -1 unknown
};
