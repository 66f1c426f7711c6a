/*
 * Writes a key tree's folders and key files to a card as program files for the machine.
 * SdFolderWriter::WriteFolder walks an item and its following siblings, loading each key and
 * skipping keys with impossible numbers or unsafe depth labels. Each remaining key's cut data
 * command is encoded, optionally scrambled, and written under a shortened name with an extension
 * made from its type and cuts; folders become shortened subfolders that are walked in turn. The
 * writer keeps counts of tried and written files, the paths not written and whether the card is
 * read-only, and callbacks report the skipped keys.
 */
#include "keydb/sdmemory.h"

#include "framework/messagetexts.h"
#include "framework/profile.h"
#include "machine/jobs/cutdatacommand.h"
#include "machine/link/machinesettings.h"
#include "keydb/keytree.h"
#include "keymodel/depthlabels.h"
#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "keymodel/keynumbers.h"
#include "platform/ansicodec.h"
#include "platform/cnumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <utility>

namespace vm {
namespace {

// Names the machine's menus shorten, in this order.
constexpr std::pair<const char16_t*, const char16_t*> kReplacements[] = {
    {u" - 1 22 3 4 55 66 7", u"_256"}, {u" - 1 22 3 44 5 66 7", u"_246"}, {u"Side-A", u"_A"},
    {u"Side-B", u"_B"},                {u"[1]", u"_A"},                   {u"[2]", u"_B"},
};
constexpr const char16_t* kRemovals[] = {u"[4-4]", u"[5-5]",   u"[6-6]",   u"[7-7]", u"[8-8]",
                                         u"[9-9]", u"[10-10]", u"[11-11]", u"[6]"};
constexpr int kMaxNameLength = 8;
constexpr int kMaxDimpleRowsInExtension = 3;

// Drops every space before cutting to eight characters: "AB 12 CD 345" becomes "AB12CD34".
QString Shortened(QString name)
{
    name.remove(u' ');
    return name.left(kMaxNameLength);
}

// A name that stays one entry of the folder it is put in.
bool IsSingleEntryName(const QString& name)
{
    // Rejects names that would leave the folder or name a nested path; an empty name passes.
    return name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

bool IsLink(const QString& path)
{
    QString p = path;
    // Trailing slashes are cut so that the entry itself is checked; a lone "/" is kept.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return QFileInfo(p).isSymLink();
}

// Only the last digit repeats: 12 cuts give "22", and 7 give "77".
QString Twice(int cuts) { return QString::number(cuts % 10).repeated(2); }

// The volume holding the folder is mounted read-only (a card's lock switch).
bool IsReadOnlyVolume(const QString& folder)
{
    struct statvfs vfs {};
    return ::statvfs(QFile::encodeName(folder).constData(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY);
}

// No room is left on the volume holding the folder: no whole block, or no
// entry for another file.
bool IsFullVolume(const QString& folder)
{
    struct statvfs vfs {};
    return ::statvfs(QFile::encodeName(folder).constData(), &vfs) == 0
        && (vfs.f_bavail == 0 || (vfs.f_files > 0 && vfs.f_favail == 0));
}

// The key items below an item, each counted once.
int KeysBelow(const QStandardItem* item)
{
    int keys = 0;
    for (int row = 0; row < item->rowCount(); ++row) {
        const QStandardItem* child = item->child(row);
        // A key file counts one; any other item adds the keys of its own subtree.
        keys += KeyTree::IsKeyFileItem(child) ? 1 : KeysBelow(child);
    }
    return keys;
}

QStandardItem* NextSibling(const QStandardItemModel& model, QStandardItem* item)
{
    QStandardItem* parent = item->parent();
    const int row = item->row() + 1;
    return parent ? parent->child(row) : model.item(row);
}

} // namespace

QString SdBaseName(const QString& itemText)
{
    QString name = itemText;
    // Only the text before the first comma is kept: "XY 1[6], more" becomes "XY 1[6]", then "XY 1"
    // after the removals, and "XY1" once shortened.
    const qsizetype comma = name.indexOf(u',');
    if (comma >= 0)
        name.truncate(comma);
    for (const auto& [from, to] : kReplacements)
        name.replace(QString::fromUtf16(from), QString::fromUtf16(to));
    for (const char16_t* gone : kRemovals)
        name.remove(QString::fromUtf16(gone));
    return Shortened(name);
}

QString SdFolderName(const QString& itemText) { return Shortened(itemText); }

bool SdExtension(const CKey& key, QString& extension)
{
    const int cuts = key.m_nCutCount;
    switch (key.m_nType) {
    // Double-sided types repeat the last digit of the count, while the others write it in full: 12
    // cuts give "D22" but "S12".
    case CKey::TypeBitDouble: extension = QStringLiteral("D") + Twice(cuts); return true;
    case CKey::TypeBitSingle: extension = QStringLiteral("S") + QString::number(cuts); return true;
    case CKey::TypeLaserInside: extension = QStringLiteral("L") + Twice(cuts); return true;
    case CKey::TypeLaserSingle: extension = QStringLiteral("M") + QString::number(cuts); return true;
    case CKey::TypeLaserOutside: extension = QStringLiteral("N") + Twice(cuts); return true;
    case CKey::TypeLaserRoute: extension = QStringLiteral("H") + QString::number(cuts); return true;
    case CKey::TypeDimple:
        extension.clear();
        if (const auto* dimple = dynamic_cast<const CKeyDimple*>(&key)) {
            // At most three rows are written, each as the last digit of its clamped dimple count:
            // rows of 11 and 9 give "19".
            const int rows = std::clamp(dimple->m_nRowCount, 0, kMaxDimpleRowsInExtension);
            for (int r = 0; r < rows; ++r)
                extension += QString::number(
                    std::clamp(dimple->m_nDimpleCount[static_cast<size_t>(r)], 0, CKeyDimple::kMaxDimples) % 10);
        }
        return true;
    case CKey::TypeTibbe: extension = QStringLiteral("T") + QString::number(cuts); return true;
    case CKey::TypeTubular: extension = QStringLiteral("U") + QString::number(cuts); return true;
    case CKey::TypeLDV: extension = QStringLiteral("C") + QString::number(cuts); return true;
    // An unknown type gets an empty extension and false, so its file name ends in the dot.
    default: extension.clear(); return false;
    }
}

// Rotation and XOR are both reversible, so distinct bytes stay distinct.
unsigned char ScrambleSdByte(unsigned char byte)
{
    // Rotate left by three, then flip alternate bits.
    const auto rotated = static_cast<unsigned char>((byte << 3) | (byte >> 5));
    return static_cast<unsigned char>(rotated ^ 0x5A);
}

QByteArray SdProgramBytes(const QString& program, bool scramble)
{
    QByteArray bytes = AnsiCodec::Encode(program);
    // The terminating zero is appended before scrambling and is scrambled with the rest.
    bytes.append('\0');
    if (scramble)
        for (char& c : bytes)
            c = static_cast<char>(ScrambleSdByte(static_cast<unsigned char>(c)));
    return bytes;
}

bool IsSdEncrypted(const Profile& profile)
{
    return ReadSettingInt(profile, setting::EncryptedSD, ReadSite::MachinePrograms) != 0;
}

bool WriteSdProgramFile(const QString& path, const QByteArray& bytes, QString* errorText)
{
    QSaveFile file(path);
    // Without the fallback, QSaveFile never writes over the target in place; the old file stays
    // until commit.
    file.setDirectWriteFallback(false);
    // Unbuffered: a write the card refuses fails here, not in a flush whose
    // result nothing sees. The old file is replaced only once the card holds
    // every byte of the new one, durably.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
              && file.flush();
    const bool noRoom = file.error() == QFileDevice::ResourceError;
    struct stat st {};
    // The size is checked through the open descriptor, and fsync runs, before commit replaces the
    // old file; any failure leaves the old file in place.
    ok = ok && ::fstat(file.handle(), &st) == 0 && st.st_size == bytes.size() && ::fsync(file.handle()) == 0
         && file.commit();
    if (ok)
        return true;
    // Removes the partly written temporary file; the old file is left as it was.
    file.cancelWriting();
    if (errorText) {
        const QString folder = QFileInfo(path).absolutePath();
        // This is checked first: a read-only card gives the folder message even when the write
        // also reported no room.
        if (IsReadOnlyVolume(folder))
            *errorText = msg::Text(msg::kFolderReadOnly).arg(folder);
        else if (noRoom || IsFullVolume(folder))
            *errorText = msg::Text(msg::kNoRoomFor).arg(path);
        // The wording of the class library's file errors.
        else if (file.error() == QFileDevice::PermissionsError)
            *errorText = msg::Text(msg::kAccessDenied).arg(path);
        else
            *errorText = msg::Text(msg::kAccessFailed).arg(path);
    }
    return false;
}

SdFolderWriter::SdFolderWriter(const KeyTree& tree, const QString& root, bool scramble,
                               std::function<void(const QString&)> noExtension,
                               std::function<void(const QString&, char16_t)> unsafeLabel,
                               std::function<void(const QString&)> impossibleKey)
    : m_tree(tree),
      m_scramble(scramble),
      m_noExtension(std::move(noExtension)),
      m_unsafeLabel(std::move(unsafeLabel)),
      m_impossibleKey(std::move(impossibleKey))
{
    // canonicalFilePath is empty for a root that does not exist, which makes IsInsideRoot refuse
    // every folder.
    m_root = QFileInfo(root).canonicalFilePath();
    // The trailing slash makes the prefix test match whole names: root "/card/ab/" does not accept
    // "/card/abc/".
    if (!m_root.isEmpty() && !m_root.endsWith(u'/'))
        m_root += u'/';
}

QStandardItem* SdFolderWriter::FirstItem(const KeyTree& tree, QStandardItem* selected)
{
    QStandardItem* at = selected;
    // A selected key file stands for its folder; with no selection the first top-level item
    // starts, and otherwise the folder's first child does, which is null when the folder is empty.
    while (at && KeyTree::IsKeyFileItem(at))
        at = at->parent();
    if (!at)
        return tree.TopLevelItem(0);
    return at->child(0);
}

bool SdFolderWriter::IsInsideRoot(const QString& folder) const
{
    if (m_root.isEmpty())
        return false;
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    if (!canonical.endsWith(u'/'))
        canonical += u'/';
    return canonical.startsWith(m_root);
}

void SdFolderWriter::WriteFolder(QStandardItem* first, const QString& destination)
{
    // Each level is checked, so a folder reached through the tree never leaves the canonical root.
    if (!IsInsideRoot(destination))
        return;
    // A card that cannot be written is said once, not file by file.
    if (IsReadOnlyVolume(destination)) {
        m_readOnly = true;
        return;
    }
    const QStandardItemModel& model = m_tree.Model();
    for (QStandardItem* item = first; item; item = NextSibling(model, item)) {
        if (KeyTree::IsKeyFileItem(item)) {
            const std::unique_ptr<CKey> key = CKey::LoadFromFile(m_tree.GetItemPath(item));
            if (!key)
                continue;
            // A key still being described is written as it stands, as the
            // machine takes its program; so is a type this program does not
            // know: its file gets no extension, which the machine takes for
            // no program, and is told below.
            bool unfinished = false;
            const bool knownType = key->m_nType >= CKey::TypeBitDouble && key->m_nType <= CKey::TypeLDV;
            // Only a finished key of a known type is skipped for impossible numbers.
            if (const QString fault = ImpossibleKeyNumbers(*key, &unfinished);
                knownType && !fault.isEmpty() && !unfinished) {
                if (m_impossibleKey)
                    m_impossibleKey(fault);
                continue;
            }
            // A key with an unsafe depth label is reported by name and label and is not written.
            if (const std::optional<char16_t> label = FindUnsafeDepthLabel(*key)) {
                if (m_unsafeLabel)
                    m_unsafeLabel(key->m_strName, *label);
                continue;
            }
            QString extension;
            const bool known = SdExtension(*key, extension);
            const QString name = SdBaseName(item->text()) + u'.' + extension;
            const QString path = destination + name;
            if (!known && m_noExtension)
                m_noExtension(path);
            if (!IsSingleEntryName(name) || IsLink(path))
                continue;
            // Counts only attempted writes, so skipped keys never appear among the tried or
            // not-written files.
            ++m_tried;
            if (WriteSdProgramFile(path, SdProgramBytes(vm::BuildCutDataCommand(*key, 0, true), m_scramble)))
                ++m_written;
            else
                m_notWritten << path;
        } else {
            const QString name = SdFolderName(item->text());
            if (!IsSingleEntryName(name))
                continue;
            // A folder whose shortened name is empty, such as one named only with spaces, writes
            // its contents into the current destination.
            const QString folder = name.isEmpty() ? destination : destination + name + u'/';
            if (IsLink(folder))
                continue;
            // The keys of a folder that cannot be made are not written either.
            if (!QDir().mkpath(folder)) {
                // A folder holding no keys at any depth fails silently; otherwise its keys count
                // as tried and the folder as not written.
                if (const int keys = KeysBelow(item)) {
                    m_tried += keys;
                    m_notWritten << folder;
                }
                continue;
            }
            // Recursion starts at the first child, and that call re-checks the root and the
            // read-only state for the new folder.
            if (item->hasChildren())
                WriteFolder(item->child(0), folder);
        }
    }
}

} // namespace vm
