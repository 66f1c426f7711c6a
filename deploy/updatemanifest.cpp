/*
 * Reads and writes per-file size and SHA-256 entries in a signed INI manifest. Load reads the file
 * once, checks the signature over those very bytes and parses the same buffer, so what was checked
 * is what is used. Vouches looks an entry up with File, rejects a size mismatch from the file's
 * length, and only then hashes with DescribeFile. DescribeFilesInManifest is the publisher's side,
 * writing entries in the form ParseManifestFile reads.
 */
#include "deploy/updatemanifest.h"

#include "deploy/packagesignature.h"
#include "platform/filebytes.h"

#include <QFile>

#include <sodium.h>

namespace vm {
namespace {

constexpr qint64 kManifestBlock = 64 * 1024;

} // namespace

QString ManifestFileText(const ManifestFile& file)
{
    return QString::number(file.size) + u' ' + QString::fromLatin1(file.sha256.toHex());
}

std::optional<ManifestFile> ParseManifestFile(const QString& text)
{
    // simplified() trims and collapses whitespace runs, so "  12   <digest> " splits into exactly
    // two parts.
    const QStringList parts = text.simplified().split(u' ');
    if (parts.size() != 2)
        return std::nullopt;
    bool ok = false;
    ManifestFile file;
    file.size = parts[0].toLongLong(&ok);
    file.sha256 = QByteArray::fromHex(parts[1].toLatin1());
    // Both lengths are checked because fromHex skips invalid characters: 64 characters with a
    // non-hex one would decode short.
    if (!ok || file.size < 0 || parts[1].size() != 64 || file.sha256.size() != 32)
        return std::nullopt;
    return file;
}

std::optional<ManifestFile> DescribeFile(const QString& path, const std::function<bool()>& stopped)
{
    QFile f(path);
    // The libsodium library must be initialised before hashing; repeated calls are allowed.
    if (sodium_init() < 0 || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    QByteArray block(kManifestBlock, Qt::Uninitialized);
    ManifestFile file;
    file.size = 0;
    for (;;) {
        // Checked before each 64 KiB read, so a stopped run returns nothing rather than a digest
        // of part of the file.
        if (stopped && stopped())
            return std::nullopt;
        const qint64 n = f.read(block.data(), kManifestBlock);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(block.constData()),
                                  static_cast<unsigned long long>(n));
        file.size += n;
    }
    file.sha256.resize(crypto_hash_sha256_BYTES);
    crypto_hash_sha256_final(&state, reinterpret_cast<unsigned char*>(file.sha256.data()));
    return file;
}

std::optional<UpdateManifest> UpdateManifest::Load(const QString& path, const QString& publicKeyPath)
{
    QByteArray bytes;
    if (ReadPlainFile(path, kMaxManifestBytes, bytes) != FileRead::Ok
        || CheckBytesSignature(bytes, SignaturePath(path), publicKeyPath) != SignatureResult::Good)
        return std::nullopt;
    return UpdateManifest(PrivateProfileFile::FromBytes(bytes, path));
}

QString UpdateManifest::Stamp(const QString& key) const
{
    return m_ini.GetString(QStringLiteral("Update"), key, {});
}

std::optional<ManifestFile> UpdateManifest::File(const QString& name) const
{
    return ParseManifestFile(m_ini.GetString(QLatin1String(kManifestFilesSection), name, {}));
}

bool UpdateManifest::Vouches(const QString& name, const QString& path, const std::function<bool()>& stopped) const
{
    const std::optional<ManifestFile> expected = File(name);
    if (!expected)
        return false;
    // A file of another size is not read at all.
    if (QFile(path).size() != expected->size)
        return false;
    const std::optional<ManifestFile> actual = DescribeFile(path, stopped);
    return actual && *actual == *expected;
}

bool DescribeFilesInManifest(const QString& manifestPath, const QString& folder, const QStringList& names)
{
    PrivateProfileFile ini(manifestPath);
    // A slash is added only where missing; an empty folder leaves names as given.
    const QString base = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
    for (const QString& name : names) {
        const std::optional<ManifestFile> file = DescribeFile(base + name);
        if (!file)
            return false;
        // The first unreadable file returns false before Save is reached.
        ini.WriteString(QLatin1String(kManifestFilesSection), name, ManifestFileText(*file));
    }
    return ini.Save();
}

} // namespace vm
