#pragma once
// The server's stamp file "server_update.ini" is the signed manifest of the
// web folder: [Update] holds the dates of the packages, [Files] for every
// file the updater may fetch its size and SHA-256 digest ("name=size digest",
// the digest in hexadecimal), and "server_update.ini.sig" beside it signs the
// whole file with the publisher's key. A fetched file counts only when the
// manifest vouches for it, so a body cut short, a file swapped on the server
// or an older package served again never replaces what is there.

#include "framework/privateprofile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace vm {

struct ManifestFile {
    qint64 size = -1;
    QByteArray sha256; // 32 bytes
    bool operator==(const ManifestFile&) const = default;
};

// "size digest" as the manifest writes it, and back; none for a malformed text.
QString ManifestFileText(const ManifestFile& file);
std::optional<ManifestFile> ParseManifestFile(const QString& text);
// The size and digest of a file on disk; none when it cannot be read, or
// when stopped() (looked at between blocks) turns true before the end.
std::optional<ManifestFile> DescribeFile(const QString& path, const std::function<bool()>& stopped = {});

class UpdateManifest {
public:
    // The manifest at path, taken only when "<path>.sig" signs the very bytes
    // read, with the key in publicKeyPath.
    static std::optional<UpdateManifest> Load(const QString& path, const QString& publicKeyPath);

    // [Update] key: the date of that package on the web folder.
    QString Stamp(const QString& key) const;
    // What [Files] says of a file, found by name without regard to case.
    std::optional<ManifestFile> File(const QString& name) const;
    // Whether the file at path is the one the manifest names; false also
    // when stopped() turns true while the file is read.
    bool Vouches(const QString& name, const QString& path, const std::function<bool()>& stopped = {}) const;

private:
    explicit UpdateManifest(PrivateProfileFile ini) : m_ini(std::move(ini)) {}
    PrivateProfileFile m_ini;
};

// The [Files] section's name.
inline constexpr char kManifestFilesSection[] = "Files";
// A manifest, or its signature, is a page of text: no more of it is taken.
inline constexpr qint64 kMaxManifestBytes = qint64(1) << 20;

// For the publisher: records the size and digest of each named file (names
// relative to folder, as the web folder serves them) in the manifest's
// [Files], keeping the rest of the manifest. False when a file cannot be
// read or the manifest cannot be written.
bool DescribeFilesInManifest(const QString& manifestPath, const QString& folder, const QStringList& names);

} // namespace vm
