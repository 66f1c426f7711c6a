#pragma once
// Where extracted entries go: folders below the base folder reached without
// following a symbolic link, and files written beside their target and
// renamed into place only when complete.

#include "deploy/zipitem.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace vm {

enum class ZipPathResult { Ok, Link, Failed };

// Splits a relative path at "/" and "\", dropping empty parts.
QStringList SplitZipPath(const QString& path);

// An open folder; owns its descriptor.
class ZipFolder {
public:
    ZipFolder() = default;
    ~ZipFolder();
    ZipFolder(ZipFolder&& other) noexcept;
    ZipFolder& operator=(ZipFolder&& other) noexcept;
    ZipFolder(const ZipFolder&) = delete;
    ZipFolder& operator=(const ZipFolder&) = delete;

    int Descriptor() const { return m_fd; }

    // The base folder is the caller's choice: links in its own path are followed.
    // Below it, each level is created when asked and entered only if it is a
    // real folder, never through a link.
    static ZipPathResult Open(const QString& base, const QStringList& levels, bool create, ZipFolder& out);
    static ZipPathResult OpenBase(const QString& base, ZipFolder& out);
    ZipPathResult OpenBelow(const QString& level, bool create, ZipFolder& out) const;
    // Which folder this is, on which device: what a path must still lead to.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t node = 0;
        bool operator==(const Identity&) const = default;
    };
    Identity Id() const;
    // The folder the path below this one leads to, without a link at its end
    // (a default Identity when there is none).
    Identity IdAt(const QByteArray& relativePath) const;

private:
    int m_fd = -1;
};

// One extracted file in the making.
class ZipTargetFile {
public:
    ZipTargetFile() = default;
    ~ZipTargetFile(); // an unfinished file is removed, the target left as it was
    ZipTargetFile(const ZipTargetFile&) = delete;
    ZipTargetFile& operator=(const ZipTargetFile&) = delete;

    // The target may not be replaced when it is a link (ZIP_ERR_ARGUMENT), a
    // folder or a read-only file (ZIP_ERR_OPEN). Checked from its mode, since
    // writing over a read-only file succeeds for root.
    static ZipResult CheckTarget(const ZipFolder& folder, const QString& fileName);

    // Creates the file that becomes the target: unnamed where the file system
    // allows, else under a temporary name beside the target; a read-only
    // entry gets a read-only file, and the execute bits given (0111 at most)
    // are added.
    ZipResult Create(const ZipFolder& folder, const QString& fileName, bool readOnly,
                     std::uint32_t executeBits = 0);
    bool Write(const void* data, std::size_t size);
    // Sets access and modification times (Windows file times, 0 = leave) and
    // gives the file the target's name, replacing a file of that name.
    ZipResult Commit(std::uint64_t accessTime, std::uint64_t modificationTime);

private:
    static bool CanLinkUnnamed();
    bool LinkAs(const QByteArray& name) const;
    void Abandon();

    int m_dirFd = -1; // borrowed from the folder
    int m_fd = -1;
    QByteArray m_tempName;
    QByteArray m_targetName;
};

} // namespace vm

// Creates every level of relativePath below base, outermost first; a level
// that exists already is fine. False when a level is not a real folder (a
// link, a file) or cannot be made.
bool CreateDirectoryPath(const QString& base, const QString& relativePath);
