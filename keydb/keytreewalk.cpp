/*
 * Lists a key folder tree with POSIX calls and turns each folder into a sorted batch of folder and
 * key-file entries for a sink. Walker::Folder reads one folder, sorts its entries and numbers its
 * subfolders in shown order. It hands the batch over and only then descends into each subfolder,
 * so a folder's batch always comes before those of the folders inside it. Folders are filtered by
 * BlankMakerFilter; key files must hold the key extension, match the search text when searching
 * and load as a key. Links below the starting folder are never followed.
 */
#include "keydb/keytreewalk.h"

#include "framework/profile.h"
#include "machine/link/machinesettings.h"
#include "keydb/keytreeitem.h"
#include "keymodel/key.h"
#include "platform/filebytes.h"
#include "platform/filenames.h"

#include <QStringList>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

int ImageForKeyType(int type)
{
    switch (type) {
    case CKey::TypeBitDouble:
    case CKey::TypeBitSingle:
        return ImageFlatKey;
    case CKey::TypeTibbe:
        return ImageTibbe;
    case CKey::TypeDimple:
        return ImageDimple;
    case CKey::TypeTubular:
        return ImageTubular;
    default:
        return ImageOtherKey;
    }
}

// Indexes the handheld's own image list; both flat key types share one image, and any other type
// but Tibbe falls back to a common one.
int HandheldImageForKeyType(int type)
{
    switch (type) {
    case CKey::TypeBitDouble:
    case CKey::TypeBitSingle:
        return 2;
    case CKey::TypeTibbe:
        return 10;
    default:
        return 9;
    }
}

int HandheldImageForFolder(const QString& name)
{
    static const std::pair<const char*, int> kMakers[] = {{"CLOVER", 5}, {"FUKI", 6},  {"MINIT", 7}, {"SILCA", 8},
                                                          {"KEYLINE", 13}, {"JMA", 14}, {"ILCO", 15}};
    const QString upper = name.toUpper();
    for (const auto& [maker, image] : kMakers)
        if (upper == QLatin1String(maker))
            return image;
    return 1;
}

BlankMakerFilter BlankMakerFilter::FromProfile(const Profile& profile)
{
    constexpr ReadSite site = ReadSite::KeyDatabase;
    BlankMakerFilter f;
    f.silca = ReadSettingInt(profile, setting::FavoriteSilca, site) != 0;
    f.ilco = ReadSettingInt(profile, setting::FavoriteIlco, site) != 0;
    f.jma = ReadSettingInt(profile, setting::FavoriteJma, site) != 0;
    f.keyLine = ReadSettingInt(profile, setting::FavoriteKeyLine, site) != 0;
    return f;
}

// Compares the upper-cased name, so "silca" is left out like "SILCA" once its switch is off.
bool BlankMakerFilter::Excludes(const QString& folderName) const
{
    const QString upper = folderName.toUpper();
    return (!silca && upper == u"SILCA") || (!ilco && upper == u"ILCO") || (!jma && upper == u"JMA")
           || (!keyLine && upper == u"KEYLINE");
}

bool BlankMakerFilter::LetterExcludes(const QString& folderName) const
{
    static const QStringList kMakers{QStringLiteral("CLOVER"), QStringLiteral("FUKI"),    QStringLiteral("MINIT"),
                                     QStringLiteral("SILCA"),  QStringLiteral("KEYLINE"), QStringLiteral("JMA"),
                                     QStringLiteral("ILCO")};
    // An empty group, an empty name, or a name starting with a digit or sign never excludes.
    if (letters.isEmpty() || folderName.isEmpty() || !folderName.front().isLetter())
        return false;
    if (kMakers.contains(folderName.toUpper()))
        return false;
    // The first character is compared as written, so a group holding "A" lets "Axe" through but
    // not "axe".
    return !letters.contains(folderName.front());
}

namespace {

enum class Kind { Folder, File, Other };

// Links are neither folders nor files here: the walk never follows them.
Kind KindOf(int folderFd, const dirent* d)
{
    switch (d->d_type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::File;
    case DT_UNKNOWN:
        break;
    default:
        return Kind::Other;
    }
    // Some file systems do not fill in the type: ask without following links.
    struct stat st {};
    // With AT_SYMLINK_NOFOLLOW a link is reported as a link and so becomes Other; a failed stat
    // also drops the entry.
    if (::fstatat(folderFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Other;
    return S_ISDIR(st.st_mode) ? Kind::Folder : S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

bool IsDotEntry(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

// Sorted as the tree control sorts: by text without regard to case; the
// file name keeps the order fixed between equal texts.
bool ShownBefore(const KeyTreeEntry& a, const KeyTreeEntry& b)
{
    const QStringView ta = QStringView(a.name).left(a.textLength);
    const QStringView tb = QStringView(b.name).left(b.textLength);
    // For example, "abc" sorts before "ABD" by the case-blind step, and "Abc" before "abc" by the
    // case-sensitive one, as 'A' is below 'a'.
    if (const int c = ta.compare(tb, Qt::CaseInsensitive))
        return c < 0;
    if (const int c = ta.compare(tb))
        return c < 0;
    return a.name < b.name;
}

class Walker {
public:
    Walker(const KeyTreeWalk& walk, const std::function<bool(KeyTreeBatch&&)>& sink)
        : m_walk(walk), m_sink(sink), m_upperText(walk.text.toUpper())
    {
    }

    // Takes the descriptor (-1: a folder that could not be opened).
    bool Folder(int fd, std::int32_t id, int depth)
    {
        KeyTreeBatch batch;
        batch.folderId = id;
        std::vector<QByteArray> folderNames;  // on disk, by folder id
        // fdopendir takes over the descriptor, and closedir below closes it; when fdopendir fails,
        // the descriptor is closed here instead.
        DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!dir && fd >= 0)
            ::close(fd);
        if (dir) {
            while (const dirent* d = ::readdir(dir)) {
                if (IsDotEntry(d->d_name))
                    continue;
                const Kind kind = KindOf(::dirfd(dir), d);
                if (kind == Kind::Folder)
                    AddFolder(d->d_name, depth, batch, folderNames);
                else if (kind == Kind::File)
                    AddKeyFile(::dirfd(dir), d->d_name, batch);
            }
        }
        std::sort(batch.entries.begin(), batch.entries.end(), ShownBefore);
        // Folders in the order they are shown, numbered as they are met.
        std::vector<std::pair<std::int32_t, QByteArray>> below;
        for (KeyTreeEntry& e : batch.entries) {
            if (e.data != ItemFolder)
                continue;
            // Until now folderId held the entry's index into folderNames, which sorting does not
            // disturb; here it is swapped for the next walk-wide number.
            const std::int32_t local = e.folderId;
            // Numbers are taken in shown order before any subfolder is walked: a start folder
            // showing A then B gives A 1 and B 2, and A's own subfolders start at 3.
            e.folderId = m_nextId++;
            e.expanded = m_walk.search || (depth == 0 && m_walk.expandTopLevel);
            below.emplace_back(e.folderId, std::move(folderNames[std::size_t(local)]));
        }
        // The batch is handed over before descending, so its folder items exist when their
        // children's batches arrive; a false return stops the walk.
        bool go = m_sink(std::move(batch));
        for (auto& [subId, name] : below) {
            if (!go)
                break;
            // O_NOFOLLOW makes a link put in place of a listed folder fail to open; the -1 then
            // yields an empty batch.
            const int sub = dir ? ::openat(::dirfd(dir), name.constData(),
                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                : -1;
            go = Folder(sub, subId, depth + 1);
        }
        // The folder stays open while its subfolders are walked, so one descriptor is held per
        // level of depth.
        if (dir)
            ::closedir(dir);
        return go;
    }

private:
    void AddFolder(const char* raw, int depth, KeyTreeBatch& batch, std::vector<QByteArray>& folderNames)
    {
        QString name = FileNameFromBytes(raw);
        // Maker folders are excluded at any depth; the letter group applies only to folders inside
        // the top-level ones.
        if (m_walk.filter.Excludes(name) || (depth > 0 && m_walk.filter.LetterExcludes(name)))
            return;
        KeyTreeEntry e;
        e.textLength = std::int32_t(name.size());
        e.name = std::move(name);
        e.data = ItemFolder;
        e.image = std::int8_t(m_walk.handheld ? HandheldImageForFolder(e.name) : ImageFolder);
        e.folderId = std::int32_t(folderNames.size());  // until the folders are numbered
        folderNames.emplace_back(raw);
        batch.entries.push_back(std::move(e));
    }

    void AddKeyFile(int folderFd, const char* raw, KeyTreeBatch& batch)
    {
        QString name = FileNameFromBytes(raw);
        if (!name.contains(CKey::GetFileExtension()))
            return;
        const qsizetype dot = name.indexOf(u'.');
        // The shown text ends at the first dot: a name "ABC.x" shows "ABC", length 3.
        const qsizetype textLength = dot < 0 ? name.size() : dot;
        if (m_walk.search && !QStringView(name).left(textLength).toString().toUpper().contains(m_upperText))
            return;
        // Only the type is needed; the key is read whole so that a damaged
        // file is left out, and a file too large for a key is not read.
        if (ReadWholeFileAt(folderFd, raw, CKey::kMaxFileBytes, m_bytes) != FileRead::Ok)
            return;
        // A file whose bytes do not load as a key is left out, like one that could not be read.
        const std::unique_ptr<CKey> key = CKey::LoadFromBytes(m_bytes);
        if (!key)
            return;
        KeyTreeEntry e;
        e.name = std::move(name);
        e.textLength = std::int32_t(textLength);
        e.data = ItemKeyFile;
        e.image = std::int8_t(m_walk.handheld ? HandheldImageForKeyType(key->m_nType) : ImageForKeyType(key->m_nType));
        batch.entries.push_back(std::move(e));
        ++batch.keys;
    }

    const KeyTreeWalk& m_walk;
    const std::function<bool(KeyTreeBatch&&)>& m_sink;
    QString m_upperText;
    QByteArray m_bytes;  // one buffer for every file
    // Starts at 1 because id 0 is the starting folder's batch.
    std::int32_t m_nextId = 1;
};

} // namespace

void WalkKeyFolders(const KeyTreeWalk& walk, const std::function<bool(KeyTreeBatch&&)>& sink)
{
    // The folder itself may be reached through a link; nothing below it is.
    const int fd = ::open(FileNameToBytes(walk.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failed open gives -1, which still yields an empty batch 0.
    Walker(walk, sink).Folder(fd, 0, 0);
}

} // namespace vm
